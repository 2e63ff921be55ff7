#include "suite/suite_rows.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

#include "model/transition_steps.h"
#include "suite/name_numbers.h"
#include "suite/tour.h"

std::string_view KeptText::Keep(std::string_view name) {
  if (room_ - used_ < name.size()) {
    room_ = std::max(name.size(), size_t{1} << 20);
    blocks_.emplace_back(new char[room_]);  // left unset: written next
    used_ = 0;
  }
  char* at = blocks_.back().get() + used_;
  std::memcpy(at, name.data(), name.size());
  used_ += name.size();
  return {at, name.size()};
}

namespace {

// A hash of a name, eight bytes at a time.
size_t HashOf(std::string_view name) {
  uint64_t hash = 0x9E3779B97F4A7C15u ^ name.size();
  while (!name.empty()) {
    uint64_t word = 0;
    const size_t size = std::min(name.size(), sizeof word);
    std::memcpy(&word, name.data(), size);
    name.remove_prefix(size);
    hash = (hash ^ word) * 0xFF51AFD7ED558CCDu;
    hash ^= hash >> 32;
  }
  return size_t(hash);
}

// Makes each row name unique, a later repeat getting _2, _3, ...; the
// names stay the same for the same description. The names taken are an
// open-addressed set of the kept names.
class UniqueNames {
 public:
  explicit UniqueNames(KeptText& kept) : kept_(kept) {}

  // name kept, or the first of name_2, name_3, ... not taken (name then
  // holds it).
  std::string_view Take(std::string& name) {
    std::string_view taken = Add(name);
    const size_t size = name.size();
    for (int n = 2; taken.data() == nullptr; ++n) {
      name.resize(size);
      name += '_';
      name += std::to_string(n);
      taken = Add(name);
    }
    return taken;
  }

 private:
  struct Slot {
    std::string_view name;  // none (null) in a free slot
    size_t hash;
  };

  // name kept, or none (a null view) when it is taken already.
  std::string_view Add(std::string_view name) {
    if (2 * (count_ + 1) > slots_.size()) Grow();
    const size_t hash = HashOf(name);
    Slot& slot = SlotOf(name, hash);
    if (slot.name.data() != nullptr) return {};
    ++count_;
    slot = {kept_.Keep(name), hash};
    return slot.name;
  }

  Slot& SlotOf(std::string_view name, size_t hash) {
    const size_t mask = slots_.size() - 1;
    size_t at = hash & mask;
    while (slots_[at].name.data() != nullptr &&
           (slots_[at].hash != hash || slots_[at].name != name))
      at = (at + 1) & mask;
    return slots_[at];
  }

  void Grow() {
    std::vector<Slot> old(slots_.empty() ? 1024 : 2 * slots_.size());
    old.swap(slots_);
    for (const Slot& slot : old)
      if (slot.name.data() != nullptr) SlotOf(slot.name, slot.hash) = slot;
  }

  KeptText& kept_;
  std::vector<Slot> slots_;
  size_t count_ = 0;
};

// The events in the order of their first mention in the text.
std::vector<const Name*> EventsInTextOrder() {
  std::vector<const Name*> events;
  ForEachEvent([&](const Name* event) { events.push_back(event); });
  std::reverse(events.begin(), events.end());
  return events;
}

// Adds the rows of each plain state in turn to rows.
class RowMaker {
 public:
  explicit RowMaker(SuiteRows& rows) : rows_(rows), names_(rows.names) {
    for (const Name* event : rows.events) eventNumber_.Of(event);
  }

  // The rows of a plain state: each transition it takes, by event in the
  // order of rows.events, then the one of the events it ignores.
  void AddRowsOf(const ModelNode* state) {
    taken_.clear();
    for (const TakenTransition& t : TransitionsTaken(state))
      taken_.emplace_back(eventNumber_.Find(EventOf(t.transition)), t);
    std::sort(taken_.begin(), taken_.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [event, t] : taken_) AddRow(state, t, event);
    name_.assign(NameText(StateName(state)));
    name_ += "_ignores_other_events";
    rows_.ignoring.push_back({names_.Take(name_), StateName(state)});
  }

 private:
  void AddRow(const ModelNode* state, const TakenTransition& taken,
              size_t event) {
    TransitionRow row{
        {}, StateName(state), event, taken.stateAfter, rows_.calls.size(), 0};
    bool switches = false;
    ForEachStep(taken.owner, taken.transition, [&](const TransitionStep& step) {
      if (step.kind == StepKind::kSwitch)
        switches = true;
      else
        rows_.calls.push_back(step.name);
    });
    row.endCall = rows_.calls.size();
    name_.assign(NameText(StateName(state)));
    name_ += '_';
    name_ += NameText(EventOf(taken.transition));
    if (switches) {
      name_ += "_goes_to_";
      name_ += NameText(row.target);
    } else {
      name_ += "_stays";
    }
    row.name = names_.Take(name_);
    rows_.transitions.push_back(row);
  }

  SuiteRows& rows_;
  UniqueNames names_;
  NameNumbers eventNumber_;
  std::vector<std::pair<size_t, TakenTransition>> taken_;
  std::string name_;
};

}  // namespace

SuiteRows BuildSuiteRows() {
  SuiteRows rows;
  rows.events = EventsInTextOrder();
  {
    RowMaker maker(rows);
    ForEachState([&](const ModelNode* state) {
      if (IsPlainState(state)) maker.AddRowsOf(state);
    });
  }
  if (HasInitialState()) {
    rows.initial = InitialStateName();
    Tour tour = GreedyTour(rows.transitions, rows.initial);
    rows.tour = std::move(tour.steps);
    rows.unreached = std::move(tour.unreached);
  }
  return rows;
}
