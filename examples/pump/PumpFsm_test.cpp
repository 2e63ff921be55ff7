// The test suite of the machine PumpFsm, written by fsmgen-test from its
// description: what each event does in each state. Keep it beside
// the description and review its changes: when an edit changes the
// machine on purpose, write it again (fsmgen-test, or the build's
// <test>_update target).
//
// The tour from Idle takes every transition.

#include <ostream>
#include <set>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "pumpFsm.h"

namespace fsmgen_suite_PumpFsm {

typedef PumpFsm Machine;
typedef PumpFsmState State;

#ifdef FSMGEN_TEST_UPDATE
const char kUpdate[] =
    "if the description changed this on purpose, write the suite "
    "again: cmake --build <build folder> --target " FSMGEN_TEST_UPDATE;
#else
const char kUpdate[] =
    "if the description changed this on purpose, write the suite "
    "again with fsmgen-test";
#endif

struct Event {
  void (Machine::*fire)();
  const char* name;
};

// One transition: the machine put in state, event fired, then target
// is its state and calls the member calls it made, in order.
struct Row {
  const char* name;
  State* state;
  int event;  // in kEvents
  const char* target;
  const char* calls;
};

// The events a plain state ignores: every event it has no row of.
struct Ignoring {
  const char* name;
  State* state;
};

const Event kEvents[] = {
    {&Machine::PowerFail, "PowerFail"},
    {&Machine::Start, "Start"},
    {&Machine::Tick, "Tick"},
    {&Machine::Stop, "Stop"},
    {&Machine::PowerOn, "PowerOn"},
};

const Row kTransitions[] = {
    {"Off_PowerOn_goes_to_Idle", &Machine::OffState, 4, "Idle", "ResetTimer"},
    {"Running_PowerFail_goes_to_Off", &Machine::RunningState, 0, "Off", ""},
    {"Running_Tick_stays", &Machine::RunningState, 2, "Running", "CountRun StopMotor"},
    {"Running_Stop_goes_to_Idle", &Machine::RunningState, 3, "Idle", "ResetTimer CloseValve StopMotor"},
    {"Idle_PowerFail_goes_to_Off", &Machine::IdleState, 0, "Off", ""},
    {"Idle_Start_goes_to_Running", &Machine::IdleState, 1, "Running", "OpenValve StartMotor"},
    {"Idle_Tick_stays", &Machine::IdleState, 2, "Idle", ""},
};

const Ignoring kIgnoring[] = {
    {"Off_ignores_other_events", &Machine::OffState},
    {"Running_ignores_other_events", &Machine::RunningState},
    {"Idle_ignores_other_events", &Machine::IdleState},
};

// The tour from Idle: the transitions in kTransitions it takes.
const int kTour[] = {
    4,  // Idle_PowerFail_goes_to_Off
    0,  // Off_PowerOn_goes_to_Idle
    5,  // Idle_Start_goes_to_Running
    2,  // Running_Tick_stays
    3,  // Running_Stop_goes_to_Idle
    6,  // Idle_Tick_stays
    5,  // Idle_Start_goes_to_Running
    1,  // Running_PowerFail_goes_to_Off
};

std::string CallsOf(const Machine& machine) {
  std::string calls;
  for (size_t i = 0; i < machine._fsmgenCalls.size(); ++i)
    calls += (i == 0 ? "" : " ") + machine._fsmgenCalls[i];
  return calls;
}

#define CHECK_EQUAL(expected, actual, what) \
  EXPECT_EQ(expected, actual) << (what) << "; " << kUpdate
#define REQUIRE_EQUAL(expected, actual, what) \
  ASSERT_EQ(expected, actual) << (what) << "; " << kUpdate

// SetState to the row's state, the event fired: the row's target
// and calls.
void CheckTransition(const Row& row) {
  Machine machine;
  machine.SetState(*row.state);
  (machine.*kEvents[row.event].fire)();
  CHECK_EQUAL(std::string(row.target),
              std::string(machine.GetState().StateName()), "the state");
  CHECK_EQUAL(std::string(row.calls), CallsOf(machine), "the calls");
}

// Every event the state has no row of leaves the state as it is and
// calls nothing.
void CheckIgnoring(const Ignoring& ignoring) {
  std::set<int> taken;
  for (size_t i = 0; i < sizeof kTransitions / sizeof kTransitions[0]; ++i)
    if (kTransitions[i].state == ignoring.state)
      taken.insert(kTransitions[i].event);
  for (int e = 0; e < int(sizeof kEvents / sizeof kEvents[0]); ++e) {
    if (taken.count(e) != 0) continue;
    Machine machine;
    machine.SetState(*ignoring.state);
    (machine.*kEvents[e].fire)();
    const std::string what = std::string("event ") + kEvents[e].name;
    CHECK_EQUAL(std::string(ignoring.state->StateName()),
                std::string(machine.GetState().StateName()), what);
    CHECK_EQUAL(std::string(), CallsOf(machine), what);
  }
}

// The tour from the constructed machine: each step's state before
// the event, then its target and calls.
void CheckTour() {
  Machine machine;
  for (size_t i = 0; i < sizeof kTour / sizeof kTour[0]; ++i) {
    const Row& row = kTransitions[kTour[i]];
    const std::string what = "tour step " + std::to_string(i + 1) + ", " + row.name;
    REQUIRE_EQUAL(std::string(row.state->StateName()),
                  std::string(machine.GetState().StateName()), what);
    machine._fsmgenCalls.clear();
    (machine.*kEvents[row.event].fire)();
    REQUIRE_EQUAL(std::string(row.target),
                  std::string(machine.GetState().StateName()), what);
    CHECK_EQUAL(std::string(row.calls), CallsOf(machine), what);
  }
}

template <typename Rows>
std::string NameOf(const ::testing::TestParamInfo<Rows>& info) {
  return info.param.name;
}
// A failing case shows its row by name.
void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }
void PrintTo(const Ignoring& row, std::ostream* out) {
  *out << row.name;
}

class PumpFsmTransition : public ::testing::TestWithParam<Row> {};
TEST_P(PumpFsmTransition, Runs) { CheckTransition(GetParam()); }
INSTANTIATE_TEST_SUITE_P(PumpFsm, PumpFsmTransition,
                         ::testing::ValuesIn(kTransitions), NameOf<Row>);

class PumpFsmIgnoring : public ::testing::TestWithParam<Ignoring> {};
TEST_P(PumpFsmIgnoring, OtherEvents) { CheckIgnoring(GetParam()); }
INSTANTIATE_TEST_SUITE_P(PumpFsm, PumpFsmIgnoring, ::testing::ValuesIn(kIgnoring),
                         NameOf<Ignoring>);

TEST(PumpFsmTour, FromIdle) { CheckTour(); }

#undef CHECK_EQUAL
#undef REQUIRE_EQUAL

}  // namespace fsmgen_suite_PumpFsm
