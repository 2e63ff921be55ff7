#include "check/version_check.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>

#include "base/utf8.h"
#include "check/report.h"

namespace {

constexpr std::string_view kTrigraphEnds = "=/'()!<>-";
constexpr std::string_view kTrigraphMeans = "#\\^[]|{}~";

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// How many bytes the lead byte at the start of text announces, as far as
// continuation bytes follow it: the sequence a finding shows.
size_t AnnouncedLength(std::string_view text) {
  const unsigned char lead = static_cast<unsigned char>(text[0]);
  const size_t announced = (lead & 0xE0) == 0xC0   ? 2
                           : (lead & 0xF0) == 0xE0 ? 3
                           : (lead & 0xF8) == 0xF0 ? 4
                                                   : 1;
  size_t length = 1;
  while (length < announced && length < text.size() &&
         IsContinuation(static_cast<unsigned char>(text[length])))
    ++length;
  return length;
}

// The bidirectional controls g++ pairs: the embeddings and overrides, which
// PDF closes, and the isolates, which PDI closes.
enum class Bidi { kNone, kEmbedding, kIsolate, kPdf, kPdi };

// Every one of them is E2 80 xx or E2 81 xx in UTF-8.
Bidi BidiAt(std::string_view text, size_t i) {
  if (i + 2 >= text.size() || static_cast<unsigned char>(text[i]) != 0xE2)
    return Bidi::kNone;
  const unsigned char second = static_cast<unsigned char>(text[i + 1]);
  const unsigned char third = static_cast<unsigned char>(text[i + 2]);
  if (second == 0x80) {
    if (third == 0xAA || third == 0xAB || third == 0xAD || third == 0xAE)
      return Bidi::kEmbedding;  // U+202A LRE, U+202B RLE, U+202D LRO, RLO
    if (third == 0xAC) return Bidi::kPdf;  // U+202C
  } else if (second == 0x81) {
    if (third >= 0xA6 && third <= 0xA8)
      return Bidi::kIsolate;               // U+2066 LRI, U+2067 RLI, U+2068 FSI
    if (third == 0xA9) return Bidi::kPdi;  // U+2069
  }
  return Bidi::kNone;
}

std::string CodePoint(std::string_view utf8) {
  uint32_t value = 0;
  DecodeUtf8(utf8, 0, value);
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(value));
  return text;
}

}  // namespace

size_t FindTrigraph(std::string_view text) {
  for (size_t i = text.find("??"); i != std::string_view::npos;
       i = text.find("??", i + 1))
    if (i + 2 < text.size() &&
        kTrigraphEnds.find(text[i + 2]) != std::string_view::npos)
      return i;
  return std::string_view::npos;
}

size_t FindNonUtf8(std::string_view text, size_t* length) {
  for (size_t i = 0; i < text.size();) {
    uint32_t point;
    const size_t character = static_cast<unsigned char>(text[i]) < 0x80
                                 ? 1
                                 : DecodeUtf8(text, i, point);
    if (character == 0) {
      *length = AnnouncedLength(text.substr(i));
      return i;
    }
    i += character;
  }
  return std::string_view::npos;
}

// A PDF closes the innermost open control when that is an embedding or an
// override; a PDI closes the innermost open isolate and everything opened
// inside it; any other PDF or PDI closes nothing. What g++ warns of is a
// control still open at the end of the literal.
size_t FindUnclosedBidi(std::string_view text) {
  struct Open {
    Bidi kind;
    size_t at;
  };
  std::vector<Open> open;
  for (size_t i = 0; i < text.size(); ++i) {
    switch (const Bidi kind = BidiAt(text, i)) {
      case Bidi::kEmbedding:
      case Bidi::kIsolate:
        open.push_back({kind, i});
        break;
      case Bidi::kPdf:
        if (!open.empty() && open.back().kind == Bidi::kEmbedding)
          open.pop_back();
        break;
      case Bidi::kPdi:
        for (size_t j = open.size(); j-- > 0;)
          if (open[j].kind == Bidi::kIsolate) {
            open.resize(j);
            break;
          }
        break;
      case Bidi::kNone:
        break;
    }
  }
  return open.empty() ? std::string_view::npos : open.front().at;
}

void CheckVersionText(std::string_view text, SourcePos at, bool cutAtNul,
                      std::vector<Finding>& findings) {
  const auto add = [&](Severity severity, std::string message) {
    Finding finding{at, severity, "version line " + message, {}};
    finding.kind = FindingKind::kVersionLine;
    findings.push_back(std::move(finding));
  };
  if (const size_t i = FindTrigraph(text); i != std::string_view::npos) {
    const size_t end = kTrigraphEnds.find(text[i + 2]);
    add(Severity::kError, "holds the trigraph '" +
                              ShownBytes(text.substr(i, 3)) +
                              "', which C++98 reads as '" +
                              ShownBytes(kTrigraphMeans.substr(end, 1)) +
                              "': -Wtrigraphs refuses it in every standard");
  }
  size_t length = 0;
  if (const size_t i = FindNonUtf8(text, &length); i != std::string_view::npos)
    add(Severity::kError,
        "holds '" + ShownBytes(text.substr(i, length)) +
            "', which is not UTF-8: clang refuses it in the generated "
            "string (-Winvalid-source-encoding)");
  if (const size_t i = FindUnclosedBidi(text); i != std::string_view::npos)
    add(Severity::kError,
        "leaves the bidirectional control character " +
            CodePoint(text.substr(i, 3)) +
            " unclosed: g++ refuses it in the generated string "
            "(-Wbidi-chars)");
  if (cutAtNul)
    add(Severity::kWarning,
        "holds a NUL byte, which ends the generated version string: it "
        "keeps only '" +
            ShownBytes(text) + "'");
}
