/*
 * Reads the JSON coverage document into a CoverageFile and checks that it belongs to the
 * description read last. ReadCoverageFile reads the file's text and passes it to ReadCoverageText,
 * which parses it and runs ReadState on each entry of "states". It then compares the document's
 * "machine" and "digest" with the model's name and DescriptionDigest(). States, owners and events
 * that the model does not know are passed over rather than refused.
 */
#include "traces/coverage_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "base/input_file.h"
#include "base/run.h"
#include "traces/description_digest.h"

namespace {

using Json = nlohmann::ordered_json;

// The string member of object, or empty when it is missing or no string.
std::string TextOf(const Json& object, const char* member) {
  const auto found = object.find(member);
  return found != object.end() && found->is_string() ? found->get<std::string>()
                                                     : std::string();
}

// True only for a member holding a non-negative integer, so a negative or fractional count fails
// the shape check.
bool IsCount(const Json& object, const char* member) {
  const auto found = object.find(member);
  return found != object.end() && found->is_number_unsigned();
}

// The record named text, or nullptr.
const ModelNode* RecordNamed(const std::string& text) {
  const Name* name = FindName(text);
  return name == nullptr ? nullptr : FindState(name);
}

// The transition on the event named event that record owner declares.
const ModelNode* TransitionOf(const ModelNode* owner,
                              const std::string& event) {
  const ModelNode* found = nullptr;
  // The first transition of owner with that event wins; the walk goes on, but later matches are
  // ignored.
  ForEachTransition(owner, [&](const ModelNode* t) {
    if (found == nullptr && NameText(EventOf(t)) == event) found = t;
  });
  return found;
}

// One state of the document's "states" into coverage; false when it is
// not shaped as fsmgen-cov writes it.
bool ReadState(const Json& state, CoverageFile& coverage) {
  if (!state.is_object() || !state.contains("name") ||
      !state["name"].is_string() || !IsCount(state, "entered") ||
      !state.contains("transitions") || !state["transitions"].is_array())
    return false;
  const ModelNode* record = RecordNamed(TextOf(state, "name"));
  // Only a state the model knows is recorded; a count of zero marks it never entered, and any
  // other count is dropped here.
  if (record != nullptr && state["entered"].get<uint64_t>() == 0)
    coverage.neverEntered.insert(record);
  for (const Json& t : state["transitions"]) {
    // One malformed transition fails the whole state, but an unknown owner or event is skipped
    // silently.
    if (!t.is_object() || !IsCount(t, "count")) return false;
    const ModelNode* owner = RecordNamed(TextOf(t, "owner"));
    const ModelNode* transition =
        owner == nullptr ? nullptr : TransitionOf(owner, TextOf(t, "event"));
    if (transition != nullptr)
      coverage.counts[transition] += t["count"].get<uint64_t>();
  }
  return true;
}

}  // namespace

int ReadCoverageText(const std::string& text, const char* name,
                     const char* tool, CoverageFile& coverage) {
  // Parsing without exceptions yields a discarded value on bad JSON, which is not an object and so
  // fails the shape check below.
  coverage.document = Json::parse(text, nullptr, false);
  const Json& document = coverage.document;
  bool shaped = document.is_object() && document.contains("states") &&
                document["states"].is_array();
  if (shaped)
    for (const Json& state : document["states"])
      shaped = shaped && ReadState(state, coverage);
  if (!shaped) {
    std::fprintf(ErrorOut,
                 "%s: %s: not the coverage of fsmgen-cov "
                 "--format=json\n",
                 tool, name);
    return 1;
  }
  // Shape is checked first, so a well-shaped document of another machine has already filled counts
  // before 1 is returned.
  const std::string digest = DescriptionDigest();
  if (TextOf(document, "machine") != Model.FsmName ||
      TextOf(document, "digest") != digest) {
    std::fprintf(ErrorOut,
                 "%s: %s: the coverage of %s with digest %s, not of "
                 "this description's %s with digest %s\n",
                 tool, name, TextOf(document, "machine").c_str(),
                 TextOf(document, "digest").c_str(), Model.FsmName.c_str(),
                 digest.c_str());
    return 1;
  }
  return 0;
}

int ReadCoverageFile(const char* path, const char* tool,
                     CoverageFile& coverage) {
  FILE* in = OpenInput(path, tool);
  if (in == nullptr) return 2;
  std::string text;
  const bool read = ReadAll(in, text);
  CloseInput(in);
  if (!read) {
    std::fprintf(ErrorOut, "%s: %s: %s\n", tool, path, std::strerror(errno));
    return 2;
  }
  return ReadCoverageText(text, path, tool, coverage);
}
