// The simulator page's template, style and scripts (the machine, the view
// around it, the neighbourhood drawing and the replay of traces), compiled
// in from sim/page/ so that fsmgen-sim needs no file at run time.
#pragma once

extern const char kSimPageHtml[];
extern const char kSimPageCss[];
extern const char kSimPageMachineJs[];
extern const char kSimPageJs[];
extern const char kSimPageNeighbourhoodJs[];
extern const char kSimPageReplayJs[];
extern const char kSimPageCoverageJs[];
