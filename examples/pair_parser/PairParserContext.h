// The context of the PairParser machine: the pair being read and what the
// parser does with it. The driver sets the character and its position
// before each event.
#pragma once

#include <string>

class PairParserContext {
 public:
  void BeginPair();
  void AppendName();
  void BeginValue();
  void AppendValue();
  void EmitPair();
  void EndLine();
  void ReportError();
  void Resynchronise();

  char character = 0;
  int line = 1;
  int column = 0;

 private:
  std::string name;
  std::string value;
  int pairsOnLine = 0;
};
