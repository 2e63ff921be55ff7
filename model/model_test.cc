// The model's lists as the writers walk them, after descriptions whose
// orders only show from inside: repeated definitions, forward references.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "base/run.h"
#include "model/model.h"
#include "model/storage.h"
#include "reader/reader.h"

namespace {

int Read(const std::string& description) {
  FILE* in =
      fmemopen(const_cast<char*>(description.data()), description.size(), "r");
  RunSettings settings;
  settings.messages = nullptr;
  settings.complete = [] {};
  const int status = RunDescription(in, settings);
  std::fclose(in);
  return status;
}

std::string Names(const NameTable& table) {
  std::string names;
  for (const NameEntry* e = table.head; e != nullptr; e = e->next)
    names += std::string(NameText(e->name)) + (e->node != nullptr ? " " : "? ");
  return names;
}

std::string Siblings(const ModelNode* first) {
  std::string names;
  for (const ModelNode* n = first; n != nullptr; n = n->next)
    names += std::string(NameText(n->name)) + " ";
  return names;
}

std::string Transitions(const ModelNode* state) {
  std::string text;
  for (const ModelNode* t = state->transitions; t != nullptr; t = t->next) {
    text +=
        std::string(NameText(t->event)) + ">" + std::string(NameText(t->name));
    for (const ModelNode* a = t->actions; a != nullptr; a = a->next)
      text += "," + std::string(NameText(a->action));
    text += " ";
  }
  return text;
}

std::string EntryActions(const char* state) {
  const EntryActionOwner* owner = FindEntryActions(InternName(state));
  std::string text;
  for (const EntryActionItem* i = owner ? owner->entryActions : nullptr; i;
       i = i->next)
    text += std::string(NameText(i->name)) + " ";
  return text;
}

const ModelNode* State(const char* name) { return FindState(InternName(name)); }

TEST(ModelLists, TopStatesAndStateTableNewestFirst) {
  ASSERT_EQ(Read("{ A * B * C * }"), 0);
  EXPECT_EQ(Siblings(Model.TopStates), "C B A ");
  EXPECT_EQ(Names(Model.StateTable), "C B A ");
}

TEST(ModelLists, AForwardTargetKeepsThePlaceOfItsFirstMention) {
  ASSERT_EQ(Read("Initial Z { A Go B {} C * B * Z * }"), 0);
  EXPECT_EQ(Names(Model.StateTable), "C B A Z ");
  EXPECT_EQ(Siblings(Model.TopStates), "Z B C A ");
}

TEST(ModelLists, RepeatedDefinitionsMergeIntoOneRecord) {
  ASSERT_EQ(Read("{ (S) * "
                 "A : S < In1 > Out1 { Go B X1 Stay * {} } "
                 "B : S { Back A {} } "
                 "A < In2 { Later B { X2 X3 } } "
                 "A : Elsewhere < In1 > Out2 * "
                 "A * }"),
            0);
  const ModelNode* a = State("A");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->kind, NODE_SUBSTATE);
  EXPECT_EQ(NameText(a->parent), "S");
  EXPECT_EQ(Siblings(State("S")->children), "B A ");
  EXPECT_EQ(Transitions(a), "Later>B,X2,X3 Stay>A Go>B,X1 ");
  EXPECT_EQ(EntryActions("A"), "In1 In2 In1 ");
  ASSERT_NE(a->exitActions, nullptr);
  EXPECT_EQ(NameText(a->exitActions->action), "Out2");
  EXPECT_EQ(a->exitActions->next, nullptr);
  EXPECT_EQ(Names(Model.EventTable), "Later Back Stay Go ");
}

TEST(ModelLists, ALaterHeadKeepsKindAndPlace) {
  ASSERT_EQ(Read("{ (S) * A * A : S * (T) : S * T * }"), 1);
  // "T" as a plain head after a superstate is refused; the earlier heads
  // stand: A stayed top-level, T nested in S.
  EXPECT_EQ(State("A")->kind, NODE_STATE);
  EXPECT_EQ(Siblings(Model.TopStates), "A S ");
  EXPECT_EQ(Siblings(State("S")->children), "T ");
}

TEST(ModelLists, HeadersAndEventsOnceEach) {
  ASSERT_EQ(Read("Header a.h Header b.h Header a.h "
                 "{ A { E A {} F A {} E B {} } B {} }"),
            0);
  EXPECT_EQ(Names(Model.HeaderTable), "b.h? a.h? ");
  EXPECT_EQ(Names(Model.EventTable), "F E ");
  EXPECT_EQ(Transitions(State("A")), "E>B F>A E>A ");
  // An event's entry links to the first transition read on it.
  const NameEntry* e = Model.EventTable.head->next;
  EXPECT_EQ(NameText(e->node->name), "A");
  EXPECT_EQ(NameText(e->node->event), "E");
}

TEST(ModelLists, LaterInitialStateWinsBothStayRegistered) {
  ASSERT_EQ(Read("Initial A Initial B { A * B * }"), 0);
  EXPECT_EQ(NameText(InitialStateName()), "B");
  EXPECT_TRUE(HasInitialState());
  EXPECT_EQ(Names(Model.StateTable), "B A ");
}

// Enough names of every length a token can have to grow the name index
// several times and to fill more than one block of name records: each must
// still be found as the one Name it was, with its exact text.
TEST(ModelNames, EveryNameFoundAgainWithItsText) {
  ResetModel();
  std::vector<std::string> texts;
  for (int i = 0; i < 60000; ++i)
    texts.push_back(std::to_string(i) + std::string(size_t(i % 255), 'x'));
  texts.push_back("");
  std::vector<const Name*> names;
  for (const std::string& text : texts) names.push_back(InternName(text));
  for (size_t i = 0; i < texts.size(); ++i) {
    const std::string text = texts[i];  // a copy: no pointer is shared
    ASSERT_EQ(InternName(text), names[i]) << text;
    ASSERT_EQ(NameText(names[i]), text);
    ASSERT_EQ(NameText(names[i]).data()[text.size()], '\0');
  }
  ResetModel();
  EXPECT_EQ(NameText(InternName("again")), "again");
}

// FindName answers for the names there are and makes none of the others.
TEST(ModelNames, FindNameCreatesNothing) {
  ResetModel();
  const Name* door = InternName("door");
  EXPECT_EQ(FindName("door"), door);
  EXPECT_EQ(FindName("doors"), nullptr);
  EXPECT_EQ(FindName("doo"), nullptr);
  EXPECT_EQ(FindName("doors"), nullptr);
  EXPECT_NE(InternName("doors"), door);
  EXPECT_EQ(FindName("doors"), InternName("doors"));
}

// Positions of more records than one block of positions holds, set out of
// record order as a forward reference sets its state's place late: each
// record reads back its own, the records never set none, and a new model
// starts without the old positions.
TEST(ModelPositions, EachRecordKeepsItsOwnAcrossBlocks) {
  ResetModel();
  KeepSourcePositions = true;
  std::vector<ModelNode*> nodes;
  for (int i = 0; i < 700000; ++i) nodes.push_back(NewNode(NODE_ACTION));
  EntryActionItem* item = NewEntryActionItem();
  for (size_t i = 0; i < nodes.size(); ++i)
    if (i % 3 == 1) SetPos(nodes[i], {int(i) + 1, int(i % 1000) + 2});
  for (size_t i = nodes.size(); i-- > 0;)
    if (i % 3 == 2) SetPos(nodes[i], {int(i) + 1, int(i % 1000) + 2});
  SetPos(item, {7, 9});
  for (size_t i = 0; i < nodes.size(); ++i) {
    const SourcePos pos = PosOf(nodes[i]);
    const SourcePos want =
        i % 3 != 0 ? SourcePos{int(i) + 1, int(i % 1000) + 2} : SourcePos{};
    ASSERT_EQ(pos.line, want.line) << i;
    ASSERT_EQ(pos.column, want.column) << i;
  }
  EXPECT_EQ(PosOf(item).line, 7);
  EXPECT_EQ(PosOf(item).column, 9);
  ResetModel();
  ModelNode* fresh = NewNode(NODE_ACTION);
  EXPECT_EQ(PosOf(fresh).line, 0);
  EXPECT_EQ(PosOf(NewEntryActionItem()).column, 0);
  SetPos(fresh, {3, 4});
  EXPECT_EQ(PosOf(fresh).line, 3);
  KeepSourcePositions = false;
}

// A transition's own line is fsmgen's and stays as it was; its event's
// place reads back whether it lies on that line, lines before it, or so far
// away that the record's bits cannot hold it.
TEST(ModelPositions, TransitionsKeepTheirLineAndFarPlacesReadBack) {
  ResetModel();
  KeepSourcePositions = true;
  struct Case {
    int line;
    SourcePos at;
  } cases[] = {
      {5, {5, 3}},       {40, {9, 2}},      {41, {9, 2}},
      {90, {9, 7}},      {3, {4, 1}},       {1, {1, (1 << 24) - 2}},
      {1, {1, 1 << 24}}, {2, {2, 1 << 30}},
  };
  std::vector<ModelNode*> nodes;
  for (const Case& c : cases) {
    nodes.push_back(NewNode(NODE_TRANSITION));
    nodes.back()->line = c.line;
    SetPos(nodes.back(), c.at);
  }
  for (size_t i = 0; i < nodes.size(); ++i) {
    EXPECT_EQ(nodes[i]->line, cases[i].line) << i;
    EXPECT_EQ(PosOf(nodes[i]).line, cases[i].at.line) << i;
    EXPECT_EQ(PosOf(nodes[i]).column, cases[i].at.column) << i;
  }
  ModelNode* state = NewNode(NODE_STATE);
  SetPos(state, {7, 1 << 25});
  EXPECT_EQ(PosOf(state).line, 7);
  EXPECT_EQ(PosOf(state).column, 1 << 25);
  KeepSourcePositions = false;
  ResetModel();
}

}  // namespace
