// What both drawings of a machine show, in the terms of the generated code:
// the edges, each merging the transitions of one record to one target, and
// the labels of transitions and states. fsmgen-dot writes them as DOT or
// Mermaid; the simulator lays out the DOT.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "model/model.h"

struct DrawOptions {
  bool leftToRight = false;  // ranks from left to right, not top to bottom
  bool actions = true;       // entry, transition and exit actions shown
  // Each DOT node and cluster carries its record's drawing id as a class,
  // each edge the drawing ids of its transitions, so that the simulator's
  // script finds every state and transition in the picture.
  bool drawingIds = false;
};

// One transition on an edge: the transition, its number (records in
// pre-order, each record's transitions in list order) and its label.
struct DrawnTransition {
  const ModelNode* transition;
  size_t number;
  std::string label;
};

// The drawing ids, which the simulator's model gives each record and
// transition: "state-<name>" for a state or superstate (no name holds a
// '-', so it meets no class of Graphviz's or of the page's own), "t<N>"
// for the transition of number N.
std::string StateDrawingId(const Name* state);
std::string TransitionDrawingId(size_t number);

// Every transition of one record (a state or a superstate) to one target,
// in the order they are written.
struct DrawnEdge {
  const ModelNode* owner;
  const Name* target;
  std::vector<DrawnTransition> transitions;
};

// The edges of the model, in the order of their first transition.
std::vector<DrawnEdge> DrawnEdges(const DrawOptions& options);

// Calls draw with each edge of DrawnEdges, in the same order, made one
// record at a time: only the edges of one record stand in memory at once.
void ForEachDrawnEdge(const DrawOptions& options,
                      const std::function<void(DrawnEdge&)>& draw);

// How many edges DrawnEdges makes, counted without making them.
size_t CountDrawnEdges();

// The most edges a drawing may have to be laid out in ranks, the states
// ordered along the transitions, in the frames of their superstates
// (Graphviz's dot). Graphviz takes a second for machines of this size and
// minutes, or forever, for a few times more (docs/diagrams.md has the
// figures); a larger drawing is laid out as a spring model without frames,
// and the simulator page shows it a neighbourhood at a time.
constexpr size_t kMaxRankedEdges = 200;

// "Event / Action1, Action2; exit Exit1": what the transition runs after the
// target's entry actions. The owning record's exit action runs on each of
// its own transitions (also those that stay) and on no other, so it belongs
// to the transition, not to the state's border. The event alone without
// actions or when options hide them.
std::string TransitionLabel(const ModelNode* owner, const ModelNode* transition,
                            const DrawOptions& options);

// "entry / Action1, Action2" for a record with entry actions, else empty.
// A plain state's run when a transition of another record enters it; a
// superstate's never run, as no transition can enter a superstate.
std::string EntryLabel(const Name* record);
