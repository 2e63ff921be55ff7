/*
 * Compares a kept suite with a fresh one by their table rows. Rows picks each line that starts
 * with four spaces and `{"` and keys it by its first quoted field, the row's name.
 * SuiteDifferences matches the names between the two texts and reports each new, differing or gone
 * row. When the texts differ but every row matches, it reports a single line about the surrounding
 * text.
 */
#include "suite/suite_check.h"

#include <unordered_map>
#include <utility>

namespace {

// The rows of a suite's tables, by name: each line "    {\"<name>\", ...".
std::vector<std::pair<std::string_view, std::string_view>> Rows(
    std::string_view text) {
  std::vector<std::pair<std::string_view, std::string_view>> rows;
  static constexpr std::string_view kRow = "    {\"";
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find('\n', at);
    // A last line without a newline runs to the end of the text, and `at = end + 1` then passes
    // size(), which ends the loop.
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(at, end - at);
    if (line.substr(0, kRow.size()) == kRow) {
      const size_t close = line.find('"', kRow.size());
      // A line that starts like a row but has no closing quote is not treated as a row.
      if (close != std::string_view::npos)
        rows.emplace_back(line.substr(kRow.size(), close - kRow.size()), line);
    }
    at = end + 1;
  }
  return rows;
}

}  // namespace

std::vector<std::string> SuiteDifferences(std::string_view kept,
                                          std::string_view fresh) {
  std::vector<std::string> differences;
  // Equal texts return at once, so an empty result always means the two suites are identical.
  if (kept == fresh) return differences;
  const auto keptRows = Rows(kept), freshRows = Rows(fresh);
  // If a name repeats, the map keeps the first line given for it.
  std::unordered_map<std::string_view, std::string_view> keptByName(
      keptRows.begin(), keptRows.end());
  std::unordered_map<std::string_view, std::string_view> freshByName(
      freshRows.begin(), freshRows.end());
  for (const auto& [name, line] : freshRows) {
    const auto found = keptByName.find(name);
    if (found == keptByName.end())
      differences.push_back("row " + std::string(name) + " is new");
    else if (found->second != line)
      differences.push_back("row " + std::string(name) + " differs");
  }
  for (const auto& [name, line] : keptRows)
    if (freshByName.count(name) == 0)
      differences.push_back("row " + std::string(name) + " is gone");
  // Reached when the texts differ but no row does, for example when only the head comment has
  // changed.
  if (differences.empty())
    differences.push_back(
        "the text around the rows differs (the tour or "
        "the head)");
  return differences;
}
