/*
 * Declares Printer, whose four methods each print one fixed word on its own line.
 */
#ifndef PRINTER_H
#define PRINTER_H
#include <cstdio>
class Printer {
public:
  void Hello() { std::puts("hello"); }
  void Lit() { std::puts("lit"); }
  void Unlit() { std::puts("unlit"); }
  void Hum() { std::puts("hum"); }
};
#endif
