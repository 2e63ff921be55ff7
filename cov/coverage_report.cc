/*
 * Renders a CoverageCount as a text table, Markdown, JSON, LCOV, or a list of never-taken
 * transitions. Every form walks states() in stored order and takes its figures from TotalOf per
 * state and Total overall. Shared helpers build transition names and the lists of missing and
 * ignored events.
 */
#include "cov/coverage_report.h"

#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

namespace {

std::string Text(const Name* name) { return std::string(NameText(name)); }

// "Tick", "PowerFail (of Powered)": an inherited transition names its
// owner.
std::string TransitionName(const StateCoverage& state,
                           const TransitionCount& t) {
  std::string name = Text(EventOf(t.taken.transition));
  // An owner other than the row's state marks the transition as inherited.
  if (t.taken.owner != state.state)
    name += " (of " + Text(StateName(t.taken.owner)) + ")";
  return name;
}

// Joins the names of zero-count transitions with separator, and yields an empty string when all
// were taken.
std::string Missing(const StateCoverage& state, const char* separator) {
  std::string missing;
  for (const TransitionCount& t : state.transitions)
    if (t.count == 0)
      missing.append(missing.empty() ? "" : separator)
          .append(TransitionName(state, t));
  return missing;
}

// Produces, for example, "Tick x3, Reset x1", in first-fired order.
std::string Ignored(const StateCoverage& state) {
  std::string ignored;
  for (const IgnoredCount& i : state.ignored)
    ignored.append(ignored.empty() ? "" : ", ")
        .append(Text(i.event) + " x" + std::to_string(i.count));
  return ignored;
}

// Longer text is returned whole, never cut, so its row's later columns shift right.
std::string Padded(std::string text, size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

int LineOf(const ModelNode* transition) { return PosOf(transition).line; }

}  // namespace

// Two taken of three prints "66.7 %". The widest case, "100.0 %", fits the buffer.
std::string PercentText(const CoverageTotal& total) {
  char text[16];
  std::snprintf(text, sizeof text, "%.1f %%", total.Percent());
  return text;
}

std::string CoverageTable(const CoverageCount& count) {
  // The name column is as wide as the longest state name, or as "Total" if that is longer.
  size_t width = 5;  // "Total"
  for (const StateCoverage& s : count.states())
    width = std::max(width, NameText(StateName(s.state)).size());
  std::string table =
      Padded("State", width) + "  Transitions       Entered  Never taken\n";
  for (const StateCoverage& s : count.states()) {
    const CoverageTotal own = TotalOf(s);
    // The transitions cell is padded to 16. Trailing spaces are then stripped, so a row whose
    // Never taken list is empty ends at its Entered column.
    table += Padded(Text(StateName(s.state)), width) + "  " +
             Padded(std::to_string(own.taken) + "/" +
                        std::to_string(own.takeable) + " " + PercentText(own),
                    16) +
             "  " + Padded(std::to_string(s.entered), 7) + "  " +
             Missing(s, ", ");
    while (!table.empty() && table.back() == ' ') table.pop_back();
    table += "\n";
  }
  const CoverageTotal total = Total(count.states());
  table += Padded("Total", width) + "  " + std::to_string(total.taken) + "/" +
           std::to_string(total.takeable) + " " + PercentText(total) + "\n";
  // Ignored lines follow the total, only for states that have any.
  for (const StateCoverage& s : count.states())
    if (!s.ignored.empty())
      table +=
          "Ignored in " + Text(StateName(s.state)) + ": " + Ignored(s) + "\n";
  return table;
}

std::string CoverageMarkdown(const CoverageCount& count) {
  const CoverageTotal total = Total(count.states());
  std::string text = "**Transition coverage: " + std::to_string(total.taken) +
                     "/" + std::to_string(total.takeable) + " (" +
                     PercentText(total) + ")**\n\n" +
                     "| State | Transitions | Entered | Never taken | "
                     "Ignored events fired |\n|---|---|---|---|---|\n";
  for (const StateCoverage& s : count.states()) {
    const CoverageTotal own = TotalOf(s);
    text += "| " + Text(StateName(s.state)) + " | " +
            std::to_string(own.taken) + "/" + std::to_string(own.takeable) +
            " (" + PercentText(own) + ") | " + std::to_string(s.entered) +
            " | " + Missing(s, ", ") + " | " + Ignored(s) + " |\n";
  }
  return text;
}

// ordered_json keeps keys in insertion order. Percent is 100.0 when nothing is takeable.
std::string CoverageJson(const CoverageCount& count, std::string_view digest) {
  using Json = nlohmann::ordered_json;
  const CoverageTotal total = Total(count.states());
  Json states = Json::array();
  for (const StateCoverage& s : count.states()) {
    Json transitions = Json::array();
    for (const TransitionCount& t : s.transitions)
      transitions.push_back({{"event", Text(EventOf(t.taken.transition))},
                             {"owner", Text(StateName(t.taken.owner))},
                             {"target", Text(t.taken.stateAfter)},
                             {"line", LineOf(t.taken.transition)},
                             {"count", t.count}});
    Json ignored = Json::array();
    for (const IgnoredCount& i : s.ignored)
      ignored.push_back({{"event", Text(i.event)}, {"count", i.count}});
    states.push_back({{"name", Text(StateName(s.state))},
                      {"entered", s.entered},
                      {"transitions", std::move(transitions)},
                      {"ignored", std::move(ignored)}});
  }
  const Json document = {
      {"machine", Model.FsmName},   {"digest", digest},
      {"events", count.events()},   {"taken", total.taken},
      {"takeable", total.takeable}, {"percent", total.Percent()},
      {"states", std::move(states)}};
  return document.dump(2) + "\n";
}

std::string CoverageLcov(const CoverageCount& count, std::string_view path) {
  struct Line {
    uint64_t hits = 0;
    std::vector<std::pair<size_t, uint64_t>> branches;  // state's place, count
  };
  std::map<int, Line> lines;
  for (size_t place = 0; place < count.states().size(); ++place)
    for (const TransitionCount& t : count.states()[place].transitions) {
      Line& line = lines[LineOf(t.taken.transition)];
      line.hits += t.count;
      line.branches.emplace_back(place, t.count);
    }
  std::string text = "TN:\nSF:" + std::string(path) + "\n";
  size_t branches = 0, branchesHit = 0, hit = 0;
  for (const auto& [number, line] : lines)
    for (const auto& [place, taken] : line.branches) {
      text += "BRDA:" + std::to_string(number) + ",0," + std::to_string(place) +
              "," + (taken == 0 ? std::string("-") : std::to_string(taken)) +
              "\n";
      ++branches;
      if (taken > 0) ++branchesHit;
    }
  // LF counts distinct lines, and LH counts those with a nonzero hit sum.
  for (const auto& [number, line] : lines) {
    text +=
        "DA:" + std::to_string(number) + "," + std::to_string(line.hits) + "\n";
    if (line.hits > 0) ++hit;
  }
  text += "BRF:" + std::to_string(branches) +
          "\nBRH:" + std::to_string(branchesHit) +
          "\nLF:" + std::to_string(lines.size()) +
          "\nLH:" + std::to_string(hit) + "\nend_of_record\n";
  return text;
}

// Writes one line per zero-count transition, such as "Off: Tick -> On", with inherited ones
// showing their owner.
std::string MissingTransitions(const CoverageCount& count) {
  std::string text;
  for (const StateCoverage& s : count.states())
    for (const TransitionCount& t : s.transitions)
      if (t.count == 0)
        text += Text(StateName(s.state)) + ": " + TransitionName(s, t) +
                " -> " + Text(t.taken.stateAfter) + "\n";
  return text;
}
