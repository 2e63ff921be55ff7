/*
 * Declares a class Panel whose one method, Log, does nothing.
 */
#ifndef CONTEXT_H
#define CONTEXT_H
class Panel {
public:
  void Log() {}
};
#endif
