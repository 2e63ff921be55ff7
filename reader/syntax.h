// The grammar of the description language on its own: the parse that
// fsmgen runs, with no action, for a program that needs to know only
// whether a text parses (the formatter).
#pragma once

// Parses the tokens NextToken returns with fsmgen's grammar, running none
// of its actions and printing nothing; calls tokenRead with each token's
// code (0 for the end of input) as soon as NextToken has returned it.
// Returns 0 when the text parses, 1 at the first token out of place (the
// last one tokenRead received). A fatal scanner condition ends the run
// through ScannerFatal, as in fsmgen.
int ParseSyntax(void (*tokenRead)(int token));
