/*
 * Tests the trace reader against a shared table of lines, a line past the length limit, the edges
 * where the writers' form meets full JSON, and a write-then-read round trip. Each test builds a
 * fresh TraceReader. It feeds the reader either through ReadTraceFile on a FILE from OpenText or
 * line by line through Read.
 */
#include "traces/trace_reader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "base/input_file.h"

namespace {

// The table that the page's reader is tested on too (replay.test.js).
nlohmann::json TraceLineCases() {
  // FSMGEN_TRACE_LINES names the table file; parse throws if the file is missing or malformed,
  // which fails the test.
  std::ifstream in(FSMGEN_TRACE_LINES);
  return nlohmann::json::parse(in);
}

TEST(TraceReader, ReadsTheTableOfLinesAsThePageDoes) {
  for (const auto& c : TraceLineCases()) {
    SCOPED_TRACE(c["name"].get<std::string>());
    const std::string text = c["text"];
    FILE* in = OpenText(text);
    TraceReader reader;
    nlohmann::json steps = nlohmann::json::array();
    nlohmann::json problems = nlohmann::json::array();
    ReadTraceFile(
        in, reader,
        [&](const TraceStep& s) {
          // Steps are compared as [line, event, from, to]; seq and time are not checked against
          // the table.
          steps.push_back({s.line, s.event, s.from, s.to});
        },
        [&](const TraceProblem& p) {
          problems.push_back({p.line, p.what});
        });
    std::fclose(in);
    EXPECT_EQ(steps, c["steps"]);
    EXPECT_EQ(problems, c["problems"]);
    if (c["head"].is_null()) {
      EXPECT_FALSE(reader.head());
    } else {
      ASSERT_TRUE(reader.head());
      EXPECT_EQ(reader.head()->machine, c["head"]["machine"]);
      EXPECT_EQ(reader.head()->digest, c["head"]["digest"]);
    }
  }
}

TEST(TraceReader, SkipsALineBeyondTheLimitAndReadsTheNext) {
  const std::string text =
      "{\"fsmgen-trace\":1,\"machine\":\"M\",\"digest\":"
      "\"d\"}\n" +
      std::string(kTraceLineLimit + 10, 'x') +
      "\n{\"event\":\"E\",\"from\":\"A\",\"to\":\"B\"}\n";
  FILE* in = OpenText(text);
  TraceReader reader;
  std::vector<size_t> steps;
  std::vector<std::string> problems;
  ReadTraceFile(
      in, reader, [&](const TraceStep& s) { steps.push_back(s.line); },
      [&](const TraceProblem& p) {
        problems.push_back(TraceProblemMessage("t", p));
      });
  std::fclose(in);
  EXPECT_EQ(reader.lines(), 3u);  // the line skipped counted too
  EXPECT_EQ(steps, std::vector<size_t>{3});
  EXPECT_EQ(problems, std::vector<std::string>{"t:2: longer than 65536 bytes"});
}

// The writers' form is read without a JSON document; at its edges the
// reader must still read what JSON reads.
TEST(TraceReader, ReadsTheWrittenFormAsJsonDoes) {
  // Edges: 19 nines fit the fast path, 2^64 needs 20 digits and JSON reports it, 01 and trailing
  // text are invalid JSON, and escapes send the line to the JSON reader.
  const struct {
    const char* line;
    const char* read;  // event/from/to/seq/time, or the problem
  } cases[] = {
      {R"({"seq":0,"event":"E","from":"A","to":"B","time":7})", "E/A/B/0/7"},
      {R"({"seq":9999999999999999999,"event":"E","from":"A","to":"B"})",
       "E/A/B/9999999999999999999/-"},
      {R"({"seq":18446744073709551616,"event":"E","from":"A","to":"B"})",
       "\"seq\" is not an integer from 0"},
      {R"({"seq":01,"event":"E","from":"A","to":"B"})", "not a JSON object"},
      {R"({"event":"A\"B","from":"A","to":"\u00e9"})", "A\"B/A/\xc3\xa9/-/-"},
      {R"({"event":"E","from":"A","to":"B"} )", "E/A/B/-/-"},
      {R"({"event":"E","from":"A","to":"B"}x)", "not a JSON object"},
      {R"({"event":"E","from":"A","to":""})",
       "\"to\" is not a non-empty string"},
      {R"({"event":"E","from":"A","to":"B","time":-1})",
       "\"time\" is not an integer from 0"},
  };
  for (const auto& c : cases) {
    TraceReader reader;
    reader.Read(TraceHeadLine("M", "d"));
    const TraceReader::Line line = reader.Read(c.line);
    // Absent seq or time shows as "-", so a missing value differs from 0.
    const auto number = [](const std::optional<uint64_t>& n) {
      return n ? std::to_string(*n) : std::string("-");
    };
    const std::string read =
        line.kind == TraceReader::Kind::kStep
            ? line.step.event + "/" + line.step.from + "/" + line.step.to +
                  "/" + number(line.step.seq) + "/" + number(line.step.time)
            : line.problem->what;
    EXPECT_EQ(read, c.read) << c.line;
  }
}

TEST(TraceReader, ReadsWhatItsWritersWrite) {
  TraceStep step;
  step.seq = 3;
  step.event = "Go";
  step.from = "A";
  step.to = "B";
  step.time = 12;
  TraceReader reader;
  EXPECT_EQ(reader.Read(TraceHeadLine("M", "00ff")).kind,
            TraceReader::Kind::kHead);
  std::string line = TraceStepLine(step);
  EXPECT_EQ(line,
            "{\"seq\":3,\"event\":\"Go\",\"from\":\"A\",\"to\":\"B\","
            "\"time\":12}\n");
  // The newline is removed, since Read takes one line without it.
  line.pop_back();
  const TraceReader::Line read = reader.Read(line);
  ASSERT_EQ(read.kind, TraceReader::Kind::kStep);
  EXPECT_EQ(read.step.seq, step.seq);
  EXPECT_EQ(read.step.time, step.time);
  EXPECT_EQ(read.step.event + read.step.from + read.step.to, "GoAB");
  EXPECT_EQ(TraceHeadMismatch(reader.head(), "M", "00ff"), "");
  // A head with another digest names both sides.
  EXPECT_EQ(TraceHeadMismatch(reader.head(), "M", "11aa"),
            "a trace of M with digest 00ff, not of this description's M with "
            "digest 11aa");
}

}  // namespace
