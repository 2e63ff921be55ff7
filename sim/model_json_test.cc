// The simulator's model as the page reads it: every transition found in the
// drawing by the id the model gives it, and a version line of any bytes
// written whole and script-safe.
#include "sim/model_json.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "dot/dot_graph.h"
#include "model/model.h"
#include "reader/reader.h"
#include "sim/page_escape.h"

namespace {

PageJson ModelOf(const std::string& description) {
  FILE* in =
      fmemopen(const_cast<char*>(description.data()), description.size(), "r");
  RunSettings settings;
  settings.messages = settings.errors = nullptr;
  EXPECT_EQ(RunDescription(in, settings), 0) << description;
  std::fclose(in);
  const std::string json = SimulatorModelJson();
  EXPECT_EQ(json.find('<'), std::string::npos) << json;
  return PageJson::parse(json);
}

// The classes of the DOT edge from tail to head, one string each.
std::vector<std::string> EdgeClasses(const std::string& dot,
                                     const std::string& tail,
                                     const std::string& head) {
  const size_t edge = dot.find("  " + tail + " -> \"" + head + "\" [");
  const size_t at = dot.find("class=\"", edge);
  if (edge == std::string::npos || at > dot.find('\n', edge)) return {};
  std::istringstream classes(
      dot.substr(at + 7, dot.find('"', at + 7) - at - 7));
  return {std::istream_iterator<std::string>(classes), {}};
}

// Each transition's drawing id is a class of its own edge, and of no other
// edge; each record's is the class of its node or cluster.
TEST(SimulatorModelJson, GivesEachTransitionAndStateItsDrawingId) {
  const PageJson model = ModelOf(
      "FSMName M\nInitial A\n{\n"
      "  (S) { Halt C {} Tick A {} }\n"
      "  A : S { Go B {} Back B {} Go C {} }\n"
      "  B : S { Back A {} }\n"
      "  C { Go A {} }\n"
      "}\n");
  DrawOptions options;
  options.drawingIds = true;
  const std::string dot = DotGraph(options);
  std::set<std::string> ids;
  for (const PageJson& state : model["states"]) {
    const std::string name = state["name"];
    const std::string id = state["drawing"];
    EXPECT_NE(dot.find("class=\"" + id + "\""), std::string::npos) << id;
    const std::string tail =
        state["superstate"] ? "\"(" + name + ")\"" : "\"" + name + "\"";
    for (const PageJson& t : state["transitions"]) {
      const std::string drawing = t["drawing"];
      const auto classes = EdgeClasses(dot, tail, t["target"]);
      EXPECT_EQ(std::count(classes.begin(), classes.end(), drawing), 1)
          << drawing << " from " << tail << "\n"
          << dot;
      EXPECT_EQ(drawing, "t" + std::to_string(t["number"].get<size_t>()));
      EXPECT_TRUE(ids.insert(drawing).second) << drawing;
    }
  }
  EXPECT_EQ(ids.size(), 7u);
  EXPECT_EQ(model["members"],
            PageJson({{"getState", "GetState"}, {"setState", "SetState"}}));
}

// The version line may hold any bytes: each that is no UTF-8 is the
// character of its value, and the model is still one valid document.
// The steps the page runs are the writer's: a superstate's transition
// exits the superstate and enters its target; and a plain state takes its
// own transition on an event before its superstate's, each event once.
TEST(SimulatorModelJson, GivesTheStepsAndWhatEachStateTakes) {
  const PageJson model = ModelOf(
      "FSMName M\nInitial A\n{\n"
      "  (S) > Out { Halt B Stop Go B {} }\n"
      "  A : S < In { Go A Again Back B {} }\n"
      "  B < Enter { Back A {} }\n"
      "}\n");
  std::map<std::string, PageJson> records;
  for (const PageJson& record : model["states"])
    records[record["name"]] = record;
  // Each record's transitions, newest first.
  const PageJson& halt = records["S"]["transitions"][1];
  ASSERT_EQ(halt["event"], "Halt");
  EXPECT_EQ(halt["steps"], PageJson::parse(R"([
      {"kind": "switch", "name": "B"}, {"kind": "entry", "name": "Enter"},
      {"kind": "action", "name": "Stop"}, {"kind": "exit", "name": "Out"}])"));
  EXPECT_EQ(records["S"].count("takes"), 0u);
  const PageJson& a = records["A"];
  EXPECT_EQ(a["transitions"][1]["steps"],
            PageJson::parse(R"([{"kind": "action", "name": "Again"}])"));
  const auto taken = [](const std::string& event, const PageJson& t) {
    return PageJson({{"event", event}, {"number", t["number"]}});
  };
  const PageJson takes = {taken("Back", a["transitions"][0]),
                          taken("Go", a["transitions"][1]),
                          taken("Halt", halt)};
  EXPECT_EQ(a["takes"], takes);
}

TEST(SimulatorModelJson, WritesAVersionLineOfAnyBytes) {
  const PageJson model =
      ModelOf("FSMName M\nVersion \xff\xc3 </script> \xc3\xa9\n{\n  A {}\n}\n");
  EXPECT_EQ(model["version"], "Version \xc3\xbf\xc3\x83 </script> \xc3\xa9");
  EXPECT_EQ(model["initial"], nullptr);
}

}  // namespace
