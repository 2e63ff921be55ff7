/*
 * Builds a one-item-per-line text of the model read last and hashes it, so only the items written
 * here can change the digest. CanonicalDescription writes the machine, context and initial lines,
 * then for each state in ForEachState order its state line followed by its entry, exit and
 * transition lines.
 */
#include "traces/description_digest.h"

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string_view>

#include "model/model.h"

namespace {

const char* KindName(const ModelNode* state) {
  switch (state->kind) {
    case NODE_SUBSTATE:
      return "substate";
    case NODE_SUPERSTATE:
      return "superstate";
    case NODE_SUBSUPERSTATE:
      return "subsuperstate";
    default:
      return "state";
  }
}

}  // namespace

std::string CanonicalDescription() {
  std::string text;
  // One line: its words, separated by spaces.
  const auto line = [&text](std::initializer_list<std::string_view> words) {
    // An empty word still takes its separator, so {"state","Off","state",""} gives "state Off
    // state " with a trailing space.
    const char* space = "";
    for (std::string_view word : words) {
      text.append(space).append(word);
      space = " ";
    }
    text += '\n';
  };
  const Name* initial = InitialStateName();
  line({"machine", Model.FsmName});
  line({"context", Model.ContextName});
  line({"initial", initial ? NameText(initial) : ""});
  ForEachState([&text, &line](const ModelNode* state) {
    const Name* superstate = SuperstateOf(state);
    line({"state", NameText(StateName(state)), KindName(state),
          superstate ? NameText(superstate) : ""});
    ForEachEntryAction(StateName(state), [&line](const EntryActionItem* item) {
      line({"entry", NameText(EntryActionName(item))});
    });
    ForEachExitAction(state, [&line](const ModelNode* action) {
      line({"exit", NameText(ActionName(action))});
    });
    // Written directly rather than through line, since the number of actions varies; their order
    // is kept, so reordering actions changes the digest.
    ForEachTransition(state, [&text](const ModelNode* transition) {
      text.append("on ").append(NameText(EventOf(transition)));
      text.append(" ").append(NameText(TargetOf(transition)));
      ForEachAction(transition, [&text](const ModelNode* action) {
        text.append(" ").append(NameText(ActionName(action)));
      });
      text += '\n';
    });
  });
  return text;
}

std::string DescriptionDigest() {
  // The 64-bit FNV-1a offset basis and prime; the multiply wraps modulo 2^64.
  uint64_t hash = 14695981039346656037u;
  for (const unsigned char c : CanonicalDescription()) {
    hash ^= c;
    hash *= 1099511628211u;
  }
  char digits[17];
  std::snprintf(digits, sizeof digits, "%016llx",
                static_cast<unsigned long long>(hash));
  return digits;
}
