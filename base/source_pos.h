// A place in the description text: the line and the column (1-based, in
// bytes, carriage returns not counted) of a token's first character. The
// reader records it beside each name it hands to the model; fsmgen itself
// never reads it, the checker reports its findings there.
#pragma once

struct SourcePos {
  int line = 0;
  int column = 0;
};
