// The names the generated code gives its classes, objects, macro and
// members, built from the machine's and the states' names: the one table
// that the writer's templates, the checker's tests and the simulator page
// (through its model) take them from.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// What the state base class, each state class and each static state
// instance end in, and what the include guard ends in. Macros as well, so
// that the writer's templates hold them in their literal text, where
// writing them costs nothing.
#define FSMGEN_STATE_SUFFIX "State"
constexpr std::string_view kStateSuffix = FSMGEN_STATE_SUFFIX;
#define FSMGEN_GUARD_SUFFIX "_H"
constexpr std::string_view kGuardSuffix = FSMGEN_GUARD_SUFFIX;

// The members of the machine class besides its events, and the function
// every state class declares.
#define FSMGEN_SET_STATE "SetState"
#define FSMGEN_GET_STATE "GetState"
#define FSMGEN_STATE_POINTER "itsState"
#define FSMGEN_STATE_NAME "StateName"
constexpr std::string_view kSetStateMember = FSMGEN_SET_STATE;
constexpr std::string_view kGetStateMember = FSMGEN_GET_STATE;
constexpr std::string_view kStatePointerMember = FSMGEN_STATE_POINTER;
constexpr std::string_view kStateNameMember = FSMGEN_STATE_NAME;

// A generated name: names of the description followed by a fixed suffix,
// kept as its pieces so that writing it copies no string (the suffix's
// size is known to the compiler) and testing a text against it makes none.
template <const std::string_view& Suffix, size_t Names>
struct GeneratedName {
  static constexpr std::string_view suffix = Suffix;
  std::string_view names[Names];

  size_t size() const {
    size_t size = suffix.size();
    for (std::string_view name : names) size += name.size();
    return size;
  }
  // Whether text is this name.
  bool Is(std::string_view text) const {
    if (text.size() != size()) return false;
    for (std::string_view name : names) {
      if (text.substr(0, name.size()) != name) return false;
      text.remove_prefix(name.size());
    }
    return text == suffix;
  }
  std::string Text() const {
    std::string text;
    for (std::string_view name : names) text += name;
    return text += suffix;
  }
};

// <machine>State, the abstract base of every state class.
inline GeneratedName<kStateSuffix, 1> BaseClassName(std::string_view machine) {
  return {{machine}};
}
// <machine><state>State, the class of a state or superstate.
inline GeneratedName<kStateSuffix, 2> StateClassName(std::string_view machine,
                                                     std::string_view state) {
  return {{machine, state}};
}
// <state>State, the machine class's static instance of a plain state.
inline GeneratedName<kStateSuffix, 1> StaticInstanceName(
    std::string_view state) {
  return {{state}};
}
// <machine>_H, the header's include guard macro.
inline GeneratedName<kGuardSuffix, 1> IncludeGuardName(
    std::string_view machine) {
  return {{machine}};
}

// Whether text ends in kStateSuffix; the name before it is then text less
// the suffix.
inline bool EndsInStateSuffix(std::string_view text) {
  return text.size() >= kStateSuffix.size() &&
         text.substr(text.size() - kStateSuffix.size()) == kStateSuffix;
}
