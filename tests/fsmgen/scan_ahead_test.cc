// The scanner's run ahead of the parser changes nothing fsmgen does: a
// refusal of each kind planted at each place of the queue, with side
// effects close behind it that must not happen, gives the same messages,
// status and files as the same text read one token at a time.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/types.h>
#include <unistd.h>

#include <dirent.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "reader/reader.h"
#include "reader/scan_ahead.h"
#include "writer/generate_output.h"

namespace {

// What a run leaves: its status, both message streams and its files.
struct Outcome {
  int status = -1;
  std::string messages;
  std::string errors;
  std::map<std::string, std::string> files;

  bool operator==(const Outcome& o) const {
    return status == o.status && messages == o.messages && errors == o.errors &&
           files == o.files;
  }
};

std::string Slurp(FILE* f) {
  std::string text;
  std::rewind(f);
  char block[4096];
  for (size_t got; (got = std::fread(block, 1, sizeof block, f)) != 0;)
    text.append(block, got);
  std::fclose(f);
  return text;
}

std::string ReadFile(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "rb");
  return f == nullptr ? "<unreadable>" : Slurp(f);
}

// A stream over text that fails with a read error at byte failAt (never
// when failAt is npos), handing out a few bytes a read so that the error
// comes when the scanner asks for more.
struct FailingText {
  std::string text;
  size_t at = 0;
  size_t failAt = std::string::npos;
};

ssize_t ReadFailing(void* cookie, char* buf, size_t size) {
  auto* input = static_cast<FailingText*>(cookie);
  if (input->at == input->failAt) {
    errno = EIO;
    return -1;
  }
  size_t n = std::min({size, size_t{97}, input->text.size() - input->at});
  if (input->failAt != std::string::npos)
    n = std::min(n, input->failAt - input->at);
  std::memcpy(buf, input->text.data() + input->at, n);
  input->at += n;
  return ssize_t(n);
}

// fsmgen's run, as its main makes it, in a folder of its own.
Outcome RunFsmgen(const std::string& text, size_t failAt, bool ahead) {
  char folder[] = "/tmp/scan_ahead_XXXXXX";
  EXPECT_NE(mkdtemp(folder), nullptr);
  const int home = open(".", O_RDONLY);
  EXPECT_EQ(chdir(folder), 0);
  FailingText input{text, 0, failAt};
  FILE* in = fopencookie(&input, "r", {ReadFailing, nullptr, nullptr, nullptr});
  FILE* messages = std::tmpfile();
  FILE* errors = std::tmpfile();
  RunSettings settings;
  settings.messages = messages;
  settings.errors = errors;
  settings.complete = GenerateOutput;
  settings.scanAhead = ahead;
  Outcome outcome;
  outcome.status = CloseOutputFiles(RunDescription(in, settings));
  std::fclose(in);
  outcome.messages = Slurp(messages);
  outcome.errors = Slurp(errors);
  DIR* dir = opendir(".");
  std::vector<std::string> names;
  while (const dirent* entry = readdir(dir))
    if (entry->d_name[0] != '.') names.push_back(entry->d_name);
  closedir(dir);
  for (const std::string& name : names) {
    outcome.files[name] = ReadFile(name);
    unlink(name.c_str());
  }
  EXPECT_EQ(fchdir(home), 0);
  close(home);
  rmdir(folder);
  return outcome;
}

// What follows each plant: side effects that a run refused before them
// must never show (stray characters, line ends, a comment, a name after the
// closing brace), each within the queue's reach, then a name too long for
// the scanner.
const std::string kBehind =
    "# On {\n Flip Off ~ Blink\n /* c */ }\n% Off Stop * {}\n" +
    std::string(255, 'n') + "\n}\n";

// A plant: the text put at the place, the status it ends the run with and
// the end of the message it ends it with, and whether it stands behind the
// closing brace.
struct Plant {
  const char* kind;
  std::string text;
  int status;
  std::string says;
  bool afterBrace;
};

const std::string kTooLong = "name too long, exceeds 254 characters\n";
const Plant kPlants[] = {
    {"model refusal", "On : Nowhere { Flip Off Blink }\n", 1,
     "'Nowhere' not defined\n", false},
    {"model refusal at a lone head", "Group Go Off {}\n", 1,
     "'Group' can't be a super state\n", false},
    {"parse error", "On ) { }\n", 1, ":parse error\n", false},
    {"stray characters filling the queue", std::string(40, '@') + "\n", 2,
     kTooLong, false},
    {"name too long", std::string(255, 'x') + "\n", 2, kTooLong, false},
    {"token too large", "/*" + std::string(8200, '.') + "*/\n", 2,
     "token too large, exceeds YYLMAX\n", false},
    {"token after the brace", "Late\n", 1, ":parse error\n", true},
    {"fatal after the brace", std::string(300, 'y') + "\n", 2, kTooLong, true},
    {"strays after the brace", std::string(20, '$') + "\n", 1, ":parse error\n",
     true},
};

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() &&
         text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Before the plant: "before" action names, on lines of their own, every
// third followed by a stray character, so that the plant stands at every
// place of the queue as the parser reaches it, once while the queue first
// fills and once in its steady state.
std::string Description(const Plant& plant, int before) {
  std::string text =
      "FsmName Lamp\nInitial Off\n{\n(Group) {}\nOff { Go Off { ";
  for (int i = 0; i < before; ++i)
    text += "a" + std::to_string(i) + (i % 3 == 2 ? " -\n" : "\n");
  text += "} }\n";
  if (plant.afterBrace) return text + "}\n" + plant.text + kBehind;
  return text + plant.text + kBehind;
}

constexpr int kPlaces = 2 * kScanAhead + 4;

TEST(ScanAhead, PlantedRefusalsReadAsWithout) {
  for (const Plant& plant : kPlants) {
    for (int before = 0; before < kPlaces; ++before) {
      const std::string text = Description(plant, before);
      const Outcome plain = RunFsmgen(text, std::string::npos, false);
      const Outcome ahead = RunFsmgen(text, std::string::npos, true);
      EXPECT_EQ(plain.status, plant.status) << plant.kind << " " << before;
      EXPECT_TRUE(EndsWith(plain.messages + plain.errors, plant.says))
          << plant.kind << " " << before << ": " << plain.messages
          << plain.errors;
      // Behind the brace the files are written before the plant is read.
      EXPECT_EQ(plain.files.size(), plant.afterBrace ? 2u : 0u) << plant.kind;
      EXPECT_TRUE(ahead == plain)
          << plant.kind << ", " << before << " names before it:\n"
          << plain.messages << plain.errors << "\nwith the scan ahead:\n"
          << ahead.messages << ahead.errors;
    }
  }
}

// A read that fails, at each place of the queue: the text before it is
// read and acted on, then the run ends with the scanner's message.
TEST(ScanAhead, ReadFailureReadsAsWithout) {
  const Plant accepted{"none", "", 0, "", false};
  const std::string text = Description(accepted, kPlaces);
  const size_t first = text.find("a0");
  for (int place = 0; place < kPlaces; ++place) {
    const std::string name = "a" + std::to_string(place);
    const size_t failAt =
        text.find(name + (place % 3 == 2 ? " -" : "\n"), first);
    const Outcome plain = RunFsmgen(text, failAt, false);
    const Outcome ahead = RunFsmgen(text, failAt, true);
    EXPECT_EQ(plain.status, 2) << place;
    EXPECT_EQ(plain.errors, "input in flex scanner failed\n") << place;
    EXPECT_TRUE(ahead == plain)
        << place << ": " << ahead.messages << " / " << plain.messages;
  }
}

}  // namespace
