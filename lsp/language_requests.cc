/*
 * Answers the language-feature requests of the server's method table. Each handler turns the
 * request's document into a reading with Find, passes the reading's index and a TextPoint to one
 * query of lsp/language.h, and converts the UTF-8 byte spans it gets back into the negotiated
 * encoding through the reading's LineIndex. A document that is not open is answered with null, and
 * malformed parameters and refusals with a RequestError. Rename and range formatting work on the
 * current reading under ReaderLock, while completion takes that lock only for a nonzero index
 * status. The semantic token handlers keep the data last sent in the document, so a delta request
 * can send only what changed.
 */
#include "lsp/language_requests.h"

#include <algorithm>
#include <string>
#include <utility>

#include "lsp/document_symbols.h"
#include "lsp/documents.h"
#include "lsp/file_uris.h"
#include "lsp/header_definitions.h"
#include "lsp/language.h"
#include "lsp/protocol_values.h"
#include "lsp/range_formatting.h"
#include "lsp/workspace_symbols.h"

namespace {

// The protocol's DocumentHighlightKind numbers for Read and Write: a use is sent as 2 and a head
// (Highlight::write) as 3.
constexpr int kReadHighlight = 2, kWriteHighlight = 3;  // DocumentHighlightKind

// The reading of the request's document, its index, and its position as a
// TextPoint; false when the document is not open. The latest reading
// answers, except where the answer edits the text (current).
struct At {
  // Owns the index that index points into, so both stay valid as long as this At lives.
  std::shared_ptr<const Reading> reading;
  const DocumentIndex* index = nullptr;
  // Set only when Find is asked for a position.
  TextPoint point;
};

// The document is looked up before the position is read, so a closed document is answered with
// null even when its position is malformed. With position false, params need no position at all.
// current is passed on to RequestedReading.
bool Find(Server& server, const Json& params, At& at, bool position = true,
          bool current = false) {
  at.reading = server.RequestedReading(params, current);
  if (at.reading == nullptr) return false;
  at.index = at.reading->index.get();
  if (!position) return true;
  LinePosition where;
  if (!params.contains("position") ||
      !ReadPosition(params.at("position"), where))
    throw RequestError{rpc::kInvalidParams, "position is not a position"};
  const LineIndex& lines = at.reading->lines;
  // The client's line and character, counted in the negotiated encoding, become a byte offset and
  // then a line and byte in that line, which is the form the index's queries take.
  at.point = lines.Point(lines.Offset(where, server.encoding()));
  return true;
}

Json Span(Server& server, const At& at, TextSpan span) {
  return SpanJson(at.reading->lines, span, server.encoding());
}

Json Locations(Server& server, const At& at,
               const std::vector<TextSpan>& spans) {
  Json locations = Json::array();
  for (const TextSpan& span : spans) {
    // Cancellation is consulted once per 4096 locations, first when 4095 are already in the array,
    // so a short list costs no check.
    if (locations.size() % 4096 == 4095) server.CheckCancelled();
    locations.push_back(
        {{"uri", at.reading->uri}, {"range", Span(server, at, span)}});
  }
  return locations;
}

// Answers with JSON text built by DocumentSymbolsText rather than with a Json value, so a closed
// document gives the text null; cancellation is consulted both before and after the outline is
// built.
std::string DocumentSymbols(Server& server, const Json& params) {
  At at;
  if (!Find(server, params, at, false)) return "null";
  server.CheckCancelled();
  const std::vector<OutlineItem> items = Outline(*at.index);
  server.CheckCancelled();
  return DocumentSymbolsText(items, at.reading->lines, server.encoding());
}

// A state's definition is its heads; an action's and an event's are in
// the headers beside the description.
Json Definitions(Server& server, const Json& params) {
  At at;
  if (!Find(server, params, at)) return nullptr;
  // Heads found in the description win; the headers beside it are searched only when there are
  // none.
  const std::vector<TextSpan> heads = Definition(*at.index, at.point);
  if (!heads.empty()) return Locations(server, at, heads);
  return HeaderDefinitions(*at.index, at.point, at.reading->uri,
                           server.encoding());
}

Json ReferencesOf(Server& server, const Json& params) {
  At at;
  if (!Find(server, params, at)) return nullptr;
  // When the member is absent it reads as false; when it is present with another type, the library
  // throws instead of falling back to false.
  const bool declaration =
      params.value("/context/includeDeclaration"_json_pointer, false);
  server.CheckCancelled();
  return Locations(server, at, References(*at.index, at.point, declaration));
}

Json DocumentHighlights(Server& server, const Json& params) {
  At at;
  if (!Find(server, params, at)) return nullptr;
  Json highlights = Json::array();
  for (const Highlight& highlight : Highlights(*at.index, at.point))
    highlights.push_back(
        {{"range", Span(server, at, highlight.span)},
         {"kind", highlight.write ? kWriteHighlight : kReadHighlight}});
  return highlights;
}

Json PrepareRenameAt(Server& server, const Json& params) {
  At at;
  if (!Find(server, params, at)) return nullptr;
  TextSpan span;
  std::string refusal;
  if (!PrepareRename(*at.index, at.point, span, refusal)) {
    // An empty refusal means there is no name at the place (as on the '{' line), and it is
    // answered with null. Any other refusal reaches the user as a failed request.
    if (refusal.empty()) return nullptr;
    throw RequestError{rpc::kRequestFailed, refusal};
  }
  const LineIndex& lines = at.reading->lines;
  const size_t begin = lines.PointOffset(span.start),
               end = lines.PointOffset(span.end);
  return {{"range", Span(server, at, span)},
          {"placeholder", at.reading->text.substr(begin, end - begin)}};
}

// The edits must fit the current text; the check of the renamed text runs
// the reader.
Json RenameAt(Server& server, const Json& params) {
  At at;
  if (!Find(server, params, at, true, true)) return nullptr;
  // Taken before newName is read and held across Rename. The mutex is recursive, so code under it
  // that takes the lock again does not block.
  std::lock_guard<std::recursive_mutex> reader(ReaderLock());
  const std::string* newName = StringMember(params, "newName");
  if (newName == nullptr)
    throw RequestError{rpc::kInvalidParams, "newName is not a string"};
  std::vector<TextEdit> edits;
  std::string refusal;
  // A refusal, such as a keyword or a clash, reaches the user as kRequestFailed with its message.
  if (!Rename(*at.index, at.point, *newName, edits, refusal))
    throw RequestError{rpc::kRequestFailed, refusal};
  Json changes = Json::array();
  for (const TextEdit& edit : edits)
    changes.push_back(
        {{"range", Span(server, at, edit.span)}, {"newText", edit.newText}});
  // A WorkspaceEdit whose changes map this one document's uri to its edits.
  return {{"changes", {{at.reading->uri, std::move(changes)}}}};
}

Json HoverAt(Server& server, const Json& params) {
  At at;
  if (!Find(server, params, at)) return nullptr;
  std::string markdown;
  TextSpan span;
  // When nothing is known at the place, the answer is null rather than an empty hover.
  if (!Hover(*at.index, at.point, markdown, span)) return nullptr;
  return {{"contents", {{"kind", "markdown"}, {"value", markdown}}},
          {"range", Span(server, at, span)}};
}

// Completion reads a text fsmgen refuses again, without the line being
// typed.
Json CompletionsAt(Server& server, const Json& params) {
  At at;
  if (!Find(server, params, at)) return nullptr;
  std::unique_lock<std::recursive_mutex> reader(ReaderLock(), std::defer_lock);
  // The lock is taken only when the index's status is not 0, the case where completion reads the
  // text again; an index with status 0 is answered without waiting on the reader.
  if (at.index->status != 0) reader.lock();
  Json items = Json::array();
  for (const CompletionEntry& entry : Completions(*at.index, at.point)) {
    Json item = {{"label", entry.label}, {"kind", entry.kind}};
    // detail is left out rather than sent empty.
    if (!entry.detail.empty()) item["detail"] = entry.detail;
    items.push_back(std::move(item));
  }
  return items;
}

Json FoldingRangesOf(Server& server, const Json& params) {
  At at;
  if (!Find(server, params, at, false)) return nullptr;
  const LineIndex& lines = at.reading->lines;
  // Maps a line of the index to the client's line, by way of the offset of that line's first byte.
  const auto line = [&](int point) {
    return lines.Position(lines.PointOffset({point, 0}), server.encoding())
        .line;
  };
  Json ranges = Json::array();
  for (const FoldRange& range : FoldingRanges(*at.index))
    ranges.push_back({{"startLine", line(range.startLine)},
                      {"endLine", line(range.endLine)}});
  return ranges;
}

// The semantic tokens of the reading whose bytes meet [first, last), in
// the protocol's relative form: five numbers a token, each token's line
// and character counted from the one before it (from the start of the text
// for the first).
std::vector<uint32_t> TokenData(Server& server, const At& at, size_t first,
                                size_t last) {
  const LineIndex& lines = at.reading->lines;
  std::vector<SemanticToken> tokens = SemanticTokens(*at.index);
  // The relative form needs the tokens in text order, so they are sorted by start line and then by
  // start byte. The sort is stable, so tokens that start at one place keep the order
  // SemanticTokens gave them.
  std::stable_sort(tokens.begin(), tokens.end(),
                   [](const SemanticToken& a, const SemanticToken& b) {
                     return a.span.start.line != b.span.start.line
                                ? a.span.start.line < b.span.start.line
                                : a.span.start.byte < b.span.start.byte;
                   });
  std::vector<uint32_t> data;
  LinePosition previous;
  for (const SemanticToken& token : tokens) {
    const size_t begin = lines.PointOffset(token.span.start),
                 end = lines.PointOffset(token.span.end);
    // Only tokens that meet [first, last) are kept: a token ending at first, or starting at last,
    // is left out.
    if (end <= first || begin >= last) continue;
    const LinePosition start = lines.Position(begin, server.encoding());
    const size_t length = lines.Units(begin, end, server.encoding());
    // A token that spans no units in the negotiated encoding is not sent.
    if (length == 0) continue;
    data.push_back(start.line - previous.line);
    data.push_back(start.line == previous.line
                       ? start.character - previous.character
                       : start.character);
    data.push_back(length);
    data.push_back(token.type);
    data.push_back(token.modifiers);
    // previous moves only past tokens that are actually sent, so skipped tokens do not shift the
    // deltas.
    previous = start;
  }
  return data;
}

// The whole document's tokens, kept with their resultId (the reading's
// revision: one text, one set of tokens) for a later delta.
Json SemanticTokensOf(Server& server, const Json& params) {
  At at;
  if (!Find(server, params, at, false)) return nullptr;
  // The answer is kept in the document as well as sent, so a later delta compares against exactly
  // these numbers.
  Document::SentTokens& sent = server.RequestedDocument(params)->sentTokens();
  sent.resultId = std::to_string(at.reading->revision);
  // last is one past the text's size, so the range test leaves out no token of the text.
  sent.data = TokenData(server, at, 0, at.reading->text.size() + 1);
  return {{"resultId", sent.resultId}, {"data", sent.data}};
}

// The edit that turns the tokens sent last into those of the latest
// reading: the numbers between their common head and tail, both whole
// tokens; the whole tokens when previousResultId is not the last sent.
Json SemanticTokensDelta(Server& server, const Json& params) {
  At at;
  if (!Find(server, params, at, false)) return nullptr;
  const std::string* previous = StringMember(params, "previousResultId");
  Document::SentTokens& sent = server.RequestedDocument(params)->sentTokens();
  // A missing or stale previousResultId, or nothing sent yet, is answered with the whole tokens in
  // full form (data, not edits).
  if (previous == nullptr || *previous != sent.resultId ||
      sent.resultId.empty())
    return SemanticTokensOf(server, params);
  std::vector<uint32_t> data =
      TokenData(server, at, 0, at.reading->text.size() + 1);
  const std::vector<uint32_t>& old = sent.data;
  constexpr size_t kToken = 5;
  size_t head = 0;
  // head counts the equal leading numbers and then drops back to a token boundary. If old and new
  // first differ at number 7, head is 7 and then 5, so the edit starts at the second token.
  while (head < old.size() && head < data.size() && old[head] == data[head])
    ++head;
  head -= head % kToken;
  size_t tail = 0;
  // tail is bounded by what head left of each array, so the common head and tail never overlap;
  // tail too drops back to whole tokens.
  while (tail < old.size() - head && tail < data.size() - head &&
         old[old.size() - 1 - tail] == data[data.size() - 1 - tail])
    ++tail;
  tail -= tail % kToken;
  Json edits = Json::array();
  // When nothing lies between head and tail in either array, edits stays empty; otherwise one edit
  // replaces old's middle numbers with data's. Example: old has 15 numbers and data has 20; head 5
  // and tail 10 give start 5, deleteCount 0 and five inserted numbers.
  if (head + tail != old.size() || head + tail != data.size())
    edits.push_back({{"start", head},
                     {"deleteCount", old.size() - head - tail},
                     {"data", std::vector<uint32_t>(data.begin() + head,
                                                    data.end() - tail)}});
  // The new numbers become the last sent, under the reading's revision.
  sent.resultId = std::to_string(at.reading->revision);
  sent.data = std::move(data);
  return {{"resultId", sent.resultId}, {"edits", std::move(edits)}};
}

// The tokens that meet params.range.
Json SemanticTokensInRange(Server& server, const Json& params) {
  At at;
  if (!Find(server, params, at, false)) return nullptr;
  LinePosition start, end;
  if (!params.contains("range") || !ReadRange(params.at("range"), start, end))
    throw RequestError{rpc::kInvalidParams, "range is not a range"};
  const LineIndex& lines = at.reading->lines;
  // params.range becomes byte offsets in the reading's text. The data still counts its first token
  // from the start of the text.
  return {{"data", TokenData(server, at, lines.Offset(start, server.encoding()),
                             lines.Offset(end, server.encoding()))}};
}

Json CodeLensesOf(Server& server, const Json& params) {
  At at;
  if (!Find(server, params, at, false)) return nullptr;
  Json lenses = Json::array();
  for (const Lens& lens : CodeLenses(*at.index))
    lenses.push_back({{"range", Span(server, at, lens.span)},
                      {"command", {{"title", lens.title}, {"command", ""}}}});
  return lenses;
}

// The hints whose place lies in params.range (all when it has none).
Json InlayHintsOf(Server& server, const Json& params) {
  At at;
  if (!Find(server, params, at, false)) return nullptr;
  const LineIndex& lines = at.reading->lines;
  // Without params.range, every hint in the text is a candidate.
  size_t first = 0, last = lines.text().size();
  LinePosition start, end;
  if (params.contains("range")) {
    if (!ReadRange(params.at("range"), start, end))
      throw RequestError{rpc::kInvalidParams, "range is not a range"};
    first = lines.Offset(start, server.encoding());
    last = lines.Offset(end, server.encoding());
  }
  Json hints = Json::array();
  for (const InlayHint& hint : InlayHints(*at.index)) {
    const size_t offset = lines.PointOffset(hint.at);
    // Both ends are kept, so a hint exactly at the range's end is sent.
    if (offset < first || offset > last) continue;
    hints.push_back(
        {{"position", PositionJson(lines.Position(offset, server.encoding()))},
         {"label", hint.label},
         {"paddingLeft", true}});
  }
  return hints;
}

// The protocol's SymbolKind numbers: a superstate is shown as Module (2) and any other state as
// Class (5).
constexpr int kClassSymbol = 5, kModuleSymbol = 2;  // SymbolKind

Json StateItemJson(Server& server, const At& at, const StateItem& item) {
  return {{"name", item.name},
          {"kind", item.superstate ? kModuleSymbol : kClassSymbol},
          {"detail", item.superstate ? "superstate" : "state"},
          {"uri", at.reading->uri},
          {"range", Span(server, at, item.range)},
          {"selectionRange", Span(server, at, item.selection)},
          {"data", {{"name", item.name}}}};
}

Json PrepareCallHierarchyAt(Server& server, const Json& params) {
  At at;
  if (!Find(server, params, at)) return nullptr;
  StateItem item;
  if (!StateItemAt(*at.index, at.point, item)) return nullptr;
  return Json::array({StateItemJson(server, at, item)});
}

// The calls of params.item's state, in its document's latest reading;
// null when the document is closed or the state is gone.
Json CallsOf(Server& server, const Json& params, bool incoming) {
  // uri and name must both be strings of an item object. Any other shape is kInvalidParams, as is
  // a params with no item.
  const std::string* uri = params.contains("item")
                               ? StringMember(params.at("item"), "uri")
                               : nullptr;
  const std::string* name =
      uri == nullptr ? nullptr : StringMember(params.at("item"), "name");
  if (name == nullptr)
    throw RequestError{rpc::kInvalidParams,
                       "item is not a call hierarchy item"};
  At at;
  // The item's uri is looked up as if it were a textDocument. A closed document, or a state no
  // longer named in its latest reading, gives null.
  if (!Find(server, {{"textDocument", {{"uri", *uri}}}}, at, false))
    return nullptr;
  StateItem item;
  if (!StateItemNamed(*at.index, *name, item)) return nullptr;
  Json calls = Json::array();
  for (const StateCall& call : incoming ? IncomingStates(*at.index, *name)
                                        : OutgoingStates(*at.index, *name)) {
    Json ranges = Json::array();
    for (const TextSpan& span : call.transitions)
      ranges.push_back(Span(server, at, span));
    calls.push_back(
        {{incoming ? "from" : "to", StateItemJson(server, at, call.state)},
         {"fromRanges", std::move(ranges)}});
  }
  return calls;
}

Json IncomingCallsOf(Server& server, const Json& params) {
  return CallsOf(server, params, true);
}

Json OutgoingCallsOf(Server& server, const Json& params) {
  return CallsOf(server, params, false);
}

// A link on each Header item's name whose file stands beside the
// description; a name that is no plain file name links nowhere.
Json DocumentLinksOf(Server& server, const Json& params) {
  At at;
  if (!Find(server, params, at, false)) return nullptr;
  const std::string folder = FolderOf(at.reading->uri);
  Json links = Json::array();
  // A uri with no folder links nothing, and the answer is an empty array rather than null.
  if (folder.empty()) return links;
  for (const HeaderName& name : HeaderNames(*at.index)) {
    // A name holding '/', or a name that is . or .., is skipped, so folder + name is always a name
    // directly in the folder. A name with no regular file there is skipped too.
    if (name.file.find('/') != std::string::npos || name.file == "." ||
        name.file == ".." || !IsRegularFile(folder + name.file))
      continue;
    links.push_back({{"range", Span(server, at, name.span)},
                     {"target", FileUri(folder + name.file)}});
  }
  return links;
}

// For each of params.positions, its selection ranges nested as the
// protocol nests them, the outermost last.
Json SelectionRangesOf(Server& server, const Json& params) {
  At at;
  if (!Find(server, params, at, false)) return nullptr;
  const auto positions = params.find("positions");
  if (positions == params.end() || !positions->is_array())
    throw RequestError{rpc::kInvalidParams, "positions is not an array"};
  const LineIndex& lines = at.reading->lines;
  Json answer = Json::array();
  for (const Json& position : *positions) {
    LinePosition where;
    // One unreadable position fails the whole request, including the positions before it.
    if (!ReadPosition(position, where))
      throw RequestError{rpc::kInvalidParams, "a position is not a position"};
    const TextPoint point = lines.Point(lines.Offset(where, server.encoding()));
    const std::vector<TextSpan> spans = SelectionSpans(*at.index, point);
    Json range;
    // spans run innermost first. Walking them from the outermost, each new range takes the one
    // built so far as its parent, so the answer is the innermost range with its chain of parents.
    // An empty list would push null for that position.
    for (auto span = spans.rbegin(); span != spans.rend(); ++span) {
      Json inner = {{"range", Span(server, at, *span)}};
      if (!range.is_null()) inner["parent"] = std::move(range);
      range = std::move(inner);
    }
    answer.push_back(std::move(range));
  }
  return answer;
}

// The edits must fit the current text; the formatter runs the reader. A
// text it cannot read is refused with the checker's first error about how
// it reads, as fsmgen-fmt refuses it.
Json RangeFormatting(Server& server, const Json& params) {
  At at;
  if (!Find(server, params, at, false, true)) return nullptr;
  LinePosition start, end;
  if (!params.contains("range") || !ReadRange(params.at("range"), start, end))
    throw RequestError{rpc::kInvalidParams, "range is not a range"};
  const LineIndex& lines = at.reading->lines;
  Json edits;
  std::string error;
  // The lock is taken after the range is read, so a malformed range is refused without waiting on
  // the reader.
  std::lock_guard<std::recursive_mutex> reader(ReaderLock());
  if (!RangeFormattingEdits(lines, *at.index,
                            lines.Offset(start, server.encoding()),
                            lines.Offset(end, server.encoding()),
                            server.encoding(), edits, error)) {
    // The formatter's own error is replaced by the first finding that IsError counts and that is
    // not about meaning, written as line:column: text. When there is no such finding, the error
    // stays as the formatter left it.
    for (const Finding& finding : at.reading->findings)
      if (IsError(finding, false) && !IsAboutMeaning(finding.kind)) {
        error = std::to_string(finding.pos.line) + ":" +
                std::to_string(finding.pos.column) + ": " + finding.text;
        break;
      }
    throw RequestError{rpc::kRequestFailed,
                       "the description does not parse: " + error};
  }
  return edits;
}

// A capability that is simply true, such as hoverProvider: true.
Json Provides(const char* capability) { return {{capability, true}}; }

}  // namespace

// Rows with nullptr after their handler carry no capability of their own. prepareRename is
// announced by rename's prepareProvider, both call hierarchy requests by callHierarchyProvider,
// and the delta and range token requests by semanticTokensProvider. documentSymbol alone puts its
// handler after its capability, in the slot for handlers that answer with JSON text.
std::vector<Method> LanguageMethods() {
  return {
      {"textDocument/documentSymbol", true, nullptr,
       [] { return Provides("documentSymbolProvider"); }, DocumentSymbols},
      {"textDocument/definition", true, Definitions,
       [] { return Provides("definitionProvider"); }},
      {"textDocument/declaration", true, Definitions,
       [] { return Provides("declarationProvider"); }},
      {"textDocument/references", true, ReferencesOf,
       [] { return Provides("referencesProvider"); }},
      {"textDocument/documentHighlight", true, DocumentHighlights,
       [] { return Provides("documentHighlightProvider"); }},
      {"textDocument/prepareRename", true, PrepareRenameAt, nullptr},
      {"textDocument/rename", true, RenameAt,
       [] {
         return Json{{"renameProvider", {{"prepareProvider", true}}}};
       }},
      {"textDocument/hover", true, HoverAt,
       [] { return Provides("hoverProvider"); }},
      {"textDocument/completion", true, CompletionsAt,
       [] {
         return Json{{"completionProvider", Json::object()}};
       }},
      {"textDocument/codeLens", true, CodeLensesOf,
       [] {
         return Json{{"codeLensProvider", {{"resolveProvider", false}}}};
       }},
      {"textDocument/inlayHint", true, InlayHintsOf,
       [] { return Provides("inlayHintProvider"); }},
      {"textDocument/prepareCallHierarchy", true, PrepareCallHierarchyAt,
       [] { return Provides("callHierarchyProvider"); }},
      {"callHierarchy/incomingCalls", true, IncomingCallsOf, nullptr},
      {"callHierarchy/outgoingCalls", true, OutgoingCallsOf, nullptr},
      {"workspace/symbol", true, WorkspaceSymbols,
       [] { return Provides("workspaceSymbolProvider"); }},
      {"textDocument/documentLink", true, DocumentLinksOf,
       [] {
         return Json{{"documentLinkProvider", {{"resolveProvider", false}}}};
       }},
      {"textDocument/selectionRange", true, SelectionRangesOf,
       [] { return Provides("selectionRangeProvider"); }},
      {"textDocument/rangeFormatting", true, RangeFormatting,
       [] { return Provides("documentRangeFormattingProvider"); }},
      {"textDocument/foldingRange", true, FoldingRangesOf,
       [] { return Provides("foldingRangeProvider"); }},
      {"textDocument/semanticTokens/full", true, SemanticTokensOf,
       [] {
         // The legend lists the names that SemanticToken's type and modifiers index. full.delta
         // and range announce the two rows below, which have no capability of their own.
         return Json{{"semanticTokensProvider",
                      {{"legend",
                        {{"tokenTypes", SemanticTokenTypes()},
                         {"tokenModifiers", SemanticTokenModifiers()}}},
                       {"full", {{"delta", true}}},
                       {"range", true}}}};
       }},
      {"textDocument/semanticTokens/full/delta", true, SemanticTokensDelta,
       nullptr},
      {"textDocument/semanticTokens/range", true, SemanticTokensInRange,
       nullptr},
  };
}
