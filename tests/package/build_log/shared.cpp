// Compiled into two targets that each generate a machine.
int SharedAnswer() { return 42; }
