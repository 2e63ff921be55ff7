// The grammar of the description language on its own: the parse that
// fsmgen runs, its actions building a syntax tree in place of the model
// (ReadTokens).
#pragma once

#include <cstdio>
#include <vector>

#include "reader/reader.h"

struct TokenStream;

// While tree is set, the actions of ParseSyntax give tree's tokens (which
// tokenRead records there) their roles and, when nodes is set, add its
// nodes; FinishTree adds those the parse stopped in, after status 1.
// Without a tree they do nothing.
void StartTree(TokenStream* tree, bool nodes);
void FinishTree(int status);

// Parses the tokens NextToken returns with fsmgen's grammar, building the
// tree (see StartTree) and printing nothing; calls tokenRead with each token's
// code (0 for the end of input) as soon as NextToken has returned it.
// Returns 0 when the text parses, 1 at the first token out of place (the
// last one tokenRead received), with, when expected is given, the tokens
// the grammar would have taken there in *expected (codes as NextToken
// returns them, 0 for the end of input). A fatal scanner condition ends
// the run through ScannerFatal, as in fsmgen.
int ParseSyntax(void (*tokenRead)(int token),
                std::vector<int>* expected = nullptr);

// One run over in, as RunDescription makes one, of the grammar alone
// (ParseSyntax) or, without parse, of the scanner alone up to the end of
// input; under the settings' streams and stray recorder (no completion, no
// places, no model). Returns 0, 1 after a syntax error (no message; none
// in *refused either), or 2 after a fatal scanner condition or memory run
// out, whose record goes to *refused when given.
// After a syntax error, *expected (when given) holds the tokens the grammar
// would have taken (see ParseSyntax).
int RunSyntax(FILE* in, const RunSettings& settings, bool parse,
              void (*tokenRead)(int token), Refusal* refused = nullptr,
              std::vector<int>* expected = nullptr);
