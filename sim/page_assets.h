// The simulator page's template, style and script, compiled in from
// sim/page/ so that fsmgen-sim needs no file at run time.
#pragma once

extern const char kSimPageHtml[];
extern const char kSimPageCss[];
extern const char kSimPageJs[];
