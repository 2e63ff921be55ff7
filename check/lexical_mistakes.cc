#include "check/lexical_mistakes.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <set>

#include "base/utf8.h"
#include "check/report.h"
#include "reader/grammar.hh"
#include "reader/keywords.h"
#include "reader/token_stream.h"

namespace {

bool IsWide(char c) { return (static_cast<unsigned char>(c) & 0x80) != 0; }

// The advice every comment finding ends with.
constexpr const char* kUseLineComment =
    ": a block comment ends on the line it begins on; write the comment "
    "after '//'";

class Mistakes {
 public:
  explicit Mistakes(RepairedText& text)
      : text_(text),
        all_(text.Text()),
        stream_(ReadTokens(all_, false)),
        strays_(stream_.strays.begin(), stream_.strays.end()) {}

  LexicalMistakes Find() {
    BrokenComments();
    HiddenCode();
    Names();
    for (const auto& [begin, end] : blanks_) text_.Blank(begin, end);
    for (const auto& [at, name] : overwrites_) text_.Overwrite(at, name);
    SortInTextOrder(found_.findings);
    std::sort(found_.told.begin(), found_.told.end());
    return std::move(found_);
  }

 private:
  bool IsStray(size_t at) const { return strays_.count(uint32_t(at)) != 0; }
  // Whether a '*' token begins at offset.
  bool IsStar(size_t at) const {
    const auto token = std::lower_bound(
        stream_.tokens.begin(), stream_.tokens.end(), at,
        [](const TextToken& t, size_t offset) { return t.begin < offset; });
    return token != stream_.tokens.end() && token->begin == at &&
           token->code == '*';
  }
  size_t LineEnd(size_t at) const {
    return std::min(all_.find('\n', at), all_.size());
  }
  int LineOf(size_t at) const { return text_.PosAt(at).line; }

  Finding& Error(size_t at, size_t end, std::string message) {
    Finding finding{text_.PosAt(at), Severity::kError, std::move(message), {}};
    finding.kind = FindingKind::kBlockComment;
    finding.length = int(std::min(end, LineEnd(at)) - at);
    found_.findings.push_back(std::move(finding));
    found_.told.push_back({at, end});
    return found_.findings.back();
  }

  // A '/*' the scanner read as a stray '/' and a '*' (no '*/' behind it on
  // its line), or a '*/' read as a '*' and a stray '/' (no '/*' before
  // it): a comment that a later line continues when one of each follows
  // the other, else one of them alone.
  void BrokenComments() {
    std::vector<size_t> opens, closes;
    for (uint32_t at : stream_.strays) {
      if (all_[at] != '/') continue;
      if (at + 1 < all_.size() && all_[at + 1] == '*' && IsStar(at + 1))
        opens.push_back(at);
      else if (at > 0 && all_[at - 1] == '*' && IsStar(at - 1) &&
               !(at > 1 && IsStray(at - 2) && all_[at - 2] == '/'))
        closes.push_back(at - 1);
    }
    size_t next = 0;  // of closes
    for (size_t i = 0; i < opens.size(); ++i) {
      const size_t open = opens[i];
      while (next < closes.size() && closes[next] < open)
        LoneClose(closes[next++]);
      const bool continued =
          next < closes.size() &&
          (i + 1 == opens.size() || closes[next] < opens[i + 1]) &&
          !BraceBetween(LineEnd(open), closes[next]);
      if (continued)
        Continued(open, closes[next++]);
      else
        Unclosed(open);
    }
    while (next < closes.size()) LoneClose(closes[next++]);
  }

  // Whether a '{' or '}' stands in [begin, end): lines that hold one are
  // code, not the text of a comment.
  bool BraceBetween(size_t begin, size_t end) const {
    auto token = std::lower_bound(
        stream_.tokens.begin(), stream_.tokens.end(), begin,
        [](const TextToken& t, size_t offset) { return t.begin < offset; });
    for (; token != stream_.tokens.end() && token->begin < end; ++token)
      if (token->code == '{' || token->code == '}') return true;
    return false;
  }

  void Unclosed(size_t open) {
    const size_t end = LineEnd(open);
    Error(
        open, end,
        std::string("'/*' has no '*/' behind it on its line") + kUseLineComment)
        .fixIts.push_back({text_.PosAt(open), 2, "//"});
    blanks_.push_back({open, end});
  }

  void LoneClose(size_t close) {
    Error(close, close + 2,
          std::string("'*/' closes no comment") + kUseLineComment);
    blanks_.push_back({close, close + 2});
  }

  // A comment from the '/*' at open to the '*/' at close on a later line:
  // '//' at the start of each of its lines instead.
  void Continued(size_t open, size_t close) {
    Finding& finding =
        Error(open, close + 2,
              std::string("block comment continued on a later line") +
                  kUseLineComment + " on each of its lines");
    finding.notes.push_back(
        {text_.PosAt(close), "the '*/' on this line closes nothing"});
    finding.fixIts.push_back({text_.PosAt(open), 2, "//"});
    for (size_t line = all_.find('\n', open); line < close;
         line = all_.find('\n', line + 1)) {
      const size_t first = all_.find_first_not_of(" \t", line + 1);
      if (first < LineEnd(line + 1) && first != close)
        finding.fixIts.push_back({text_.PosAt(first), 0, "// "});
    }
    finding.fixIts.push_back({text_.PosAt(close), 2, ""});
    blanks_.push_back({open, close + 2});
  }

  // The stretches of text between the tokens and stray characters, where
  // the comments are.
  template <typename Visit>
  void ForEachGap(Visit visit) const {
    size_t from = 0;
    size_t stray = 0;
    const auto upTo = [&](size_t begin, size_t end) {
      for (; stray < stream_.strays.size() && stream_.strays[stray] < begin;
           ++stray) {
        visit(from, stream_.strays[stray]);
        from = stream_.strays[stray] + 1;
      }
      visit(from, begin);
      from = end;
    };
    for (const TextToken& token : stream_.tokens) upTo(token.begin, token.end);
    upTo(all_.size(), all_.size());
  }

  // A block comment runs to the last '*/' of its line: where a '*/' closes
  // it earlier and text follows, that text is hidden in it.
  void HiddenCode() {
    if (all_.find("*/") == std::string::npos) return;
    ForEachGap([this](size_t begin, size_t end) {
      for (size_t at = begin; at + 1 < end; ++at) {
        if (all_.compare(at, 2, "//") == 0) {
          at = LineEnd(at);
          continue;
        }
        if (all_.compare(at, 2, "/*") != 0) continue;
        const size_t stop = std::min(LineEnd(at), end);
        const size_t last = all_.rfind("*/", stop - 2);
        if (last == std::string::npos || last < at + 2) return;
        Hidden(at, last);
        at = last + 1;
      }
    });
  }

  void Hidden(size_t open, size_t last) {
    const size_t first = all_.find("*/", open + 2);
    if (first >= last) return;
    size_t lastOpen = all_.rfind("/*", last - 1);
    if (lastOpen < first + 2) lastOpen = last;
    const size_t begin = all_.find_first_not_of(" \t", first + 2);
    if (begin >= lastOpen) return;
    size_t end = lastOpen;
    while (end > begin && (all_[end - 1] == ' ' || all_[end - 1] == '\t'))
      --end;
    Error(open, last + 2,
          "the block comment runs to the last '*/' of its line and hides '" +
              ShownBytes(std::string_view(all_).substr(begin, end - begin)) +
              "'; end the line with one comment, after '//'")
        .notes.push_back(
            {text_.PosAt(first), "the comment does not end at this '*/'"});
    blanks_.push_back({open, first + 2});
    blanks_.push_back({lastOpen, last + 2});
  }

  // Whether the bytes [begin, end) lie within a NAME token or outside
  // every token.
  bool OnlyNames(size_t begin, size_t end) const {
    auto token = std::lower_bound(
        stream_.tokens.begin(), stream_.tokens.end(), begin,
        [](const TextToken& t, size_t offset) { return t.end <= offset; });
    for (; token != stream_.tokens.end() && token->begin < end; ++token)
      if (token->code != NAME) return false;
    return true;
  }

  // Each name that holds a byte outside ASCII, read whole: one error, and
  // a made-up name of its length in its place (the same for every use).
  void Names() {
    LexicalMistakes comments;  // the bytes the comments' findings tell of
    comments.told = found_.told;
    std::sort(comments.told.begin(), comments.told.end());
    std::map<std::string, std::string> names;  // the text's, to each its own
    std::set<std::string> taken;
    for (const TextToken& token : stream_.tokens)
      if (token.code == NAME)
        taken.insert(all_.substr(token.begin, token.end - token.begin));
    size_t done = 0;
    for (uint32_t at : stream_.strays) {
      if (at < done || !IsWide(all_[at]) || comments.Told(at)) continue;
      size_t begin = at, end = at;
      const auto inName = [this](size_t i) {
        return IsNameCharacter(all_[i]) || IsWide(all_[i]);
      };
      while (begin > 0 && inName(begin - 1)) --begin;
      while (end < all_.size() && inName(end)) ++end;
      done = end;
      const std::string word = all_.substr(begin, end - begin);
      if (std::none_of(word.begin(), word.end(), IsNameStart) ||
          !OnlyNames(begin, end))
        continue;
      std::string& madeUp = names[word];
      if (madeUp.empty()) madeUp = MadeUp(word.size(), taken);
      found_.madeUp[madeUp] = ShownBytes(word);
      Finding finding{text_.PosAt(begin),
                      Severity::kError,
                      "name '" + ShownBytes(word) + "' holds " +
                          Characters(word) +
                          ": names are ASCII letters, digits and '_'",
                      {}};
      finding.kind = FindingKind::kNameCharacter;
      finding.length = int(word.size());
      found_.findings.push_back(std::move(finding));
      found_.told.push_back({begin, end});
      overwrites_.push_back({begin, madeUp});
    }
  }

  // The characters of word outside ASCII, each once, in words: "'ü'",
  // "'ö' and 'ß'".
  static std::string Characters(const std::string& word) {
    std::vector<std::string> shown;
    for (size_t at = 0; at < word.size();) {
      if (!IsWide(word[at])) {
        ++at;
        continue;
      }
      uint32_t point = 0;
      size_t length = DecodeUtf8(word, at, point);
      if (length == 0) length = 1;
      const std::string one = "'" + ShownBytes(word.substr(at, length)) + "'";
      if (std::find(shown.begin(), shown.end(), one) == shown.end())
        shown.push_back(one);
      at += length;
    }
    std::string joined;
    for (size_t i = 0; i < shown.size(); ++i)
      joined += (i == 0                  ? ""
                 : i + 1 == shown.size() ? " and "
                                         : ", ") +
                shown[i];
    return joined;
  }

  // A name of length bytes that the text does not hold: 'Q', then letters
  // that count, then 'x'.
  static std::string MadeUp(size_t length, std::set<std::string>& taken) {
    for (size_t count = 0;; ++count) {
      std::string name(length, 'x');
      name[0] = 'Q';
      size_t i = 1;
      for (size_t n = count; n != 0 && i < length; n /= 26)
        name[i++] = char('a' + n % 26);
      // Past the names of its length, one that may be taken.
      if (taken.insert(name).second || count > 100000) return name;
    }
  }

  RepairedText& text_;
  const std::string all_;
  const TokenStream stream_;
  const std::set<uint32_t> strays_;
  LexicalMistakes found_;
  std::vector<std::pair<size_t, size_t>> blanks_;
  std::vector<std::pair<size_t, std::string>> overwrites_;
};

}  // namespace

bool LexicalMistakes::Told(size_t offset) const {
  const auto after =
      std::upper_bound(told.begin(), told.end(), offset,
                       [](size_t at, const std::pair<size_t, size_t>& range) {
                         return at < range.first;
                       });
  return after != told.begin() && offset < std::prev(after)->second;
}

bool MayHoldLexicalMistakes(std::string_view text) {
  return text.find("/*") != std::string_view::npos ||
         text.find("*/") != std::string_view::npos ||
         std::any_of(text.begin(), text.end(), IsWide);
}

LexicalMistakes FindLexicalMistakes(RepairedText& text) {
  return Mistakes(text).Find();
}
