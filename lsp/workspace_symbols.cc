/*
 * Answers workspace/symbol. First, each open document's latest reading adds its matching states,
 * and the document's path is recorded as open. Then the .fsm files found under the workspace
 * folders, minus those open paths, are read from disk and indexed under the reader lock. Those
 * files add their states too, so an open document is reported from its edited text rather than its
 * copy on disk. The entry count and the path list are shared across all folders, so both bounds
 * apply to the request as a whole.
 */
#include "lsp/workspace_symbols.h"

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "lsp/file_uris.h"
#include "lsp/language.h"
#include "lsp/protocol_values.h"
#include "lsp/reading.h"

namespace {

namespace fs = std::filesystem;

// Superstates are reported with the module kind and every other state with the class kind.
constexpr int kClassSymbol = 5, kModuleSymbol = 2;  // SymbolKind
// The entries of the folders looked at in one request, files or not.
constexpr size_t kMostEntries = 100000;

// Appends the matching states of one text's index.
void AddSymbols(Json& symbols, const DocumentIndex& index,
                const LineIndex& lines, const std::string& uri,
                const std::string& query, Encoding encoding) {
  for (const StateItem& item : StatesMatching(index, query))
    symbols.push_back(
        {{"name", item.name},
         {"kind", item.superstate ? kModuleSymbol : kClassSymbol},
         {"location",
          {{"uri", uri}, {"range", SpanJson(lines, item.range, encoding)}}},
         {"containerName", index.machineName}});
}

// The paths of the descriptions under folder that are regular files,
// reached without a symbolic link, not in skip; at most room of them.
void FindDescriptions(const std::string& folder,
                      const std::set<std::string>& skip, size_t room,
                      size_t& entries, std::vector<std::string>& paths) {
  std::error_code error;
  fs::recursive_directory_iterator it(
      folder, fs::directory_options::skip_permission_denied, error);
  for (; !error && it != fs::recursive_directory_iterator();
       it.increment(error)) {
    // Checked before each entry is looked at. Directories count toward kMostEntries as files do,
    // and paths holds every folder's finds so far, so a later folder gets only the room the
    // earlier ones left.
    if (paths.size() >= room || ++entries > kMostEntries) return;
    const fs::directory_entry& entry = *it;
    // With the error_code overloads, an entry whose status cannot be read tests as neither a link
    // nor a regular file, so it is skipped rather than ending the walk.
    std::error_code ignored;
    if (entry.is_symlink(ignored) || !entry.is_regular_file(ignored) ||
        entry.path().extension() != ".fsm")
      continue;
    const std::string path = entry.path().string();
    if (skip.count(path) == 0) paths.push_back(path);
  }
}

}  // namespace

Json WorkspaceSymbols(Server& server, const Json& params) {
  const std::string* given = StringMember(params, "query");
  // An absent or non-string query becomes empty, and every name matches an empty query.
  const std::string query = given == nullptr ? "" : *given;
  Json symbols = Json::array();
  std::set<std::string> open;
  for (const std::string& uri : server.documents().Uris()) {
    const auto reading =
        server.RequestedReading({{"textDocument", {{"uri", uri}}}}, false);
    if (reading == nullptr) continue;
    AddSymbols(symbols, *reading->index, reading->lines, uri, query,
               server.encoding());
    open.insert(PathOf(uri));
  }
  std::vector<std::string> paths;
  size_t entries = 0;
  for (const std::string& folder : server.workspaceFolders())
    FindDescriptions(folder, open, kMostFiles, entries, paths);
  std::sort(paths.begin(), paths.end());
  // Overlapping folders can find one file twice; sorting and removing duplicates reports each path
  // once, in path order.
  paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
  for (const std::string& path : paths) {
    std::string text;
    // A file that ReadSmallFile cannot read within kLargestDescription bytes adds nothing and does
    // not stop the search.
    if (!ReadSmallFile(path, kLargestDescription, text)) continue;
    std::shared_ptr<const DocumentIndex> index;
    {
      // Indexing takes the same reader lock that the readings of documents take, so a file is
      // never indexed while the reader is in use for anything else.
      std::lock_guard<std::recursive_mutex> reader(ReaderLock());
      index = IndexDocument(text);
    }
    AddSymbols(symbols, *index, LineIndex(text), FileUri(path), query,
               server.encoding());
  }
  return symbols;
}
