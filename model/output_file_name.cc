/*
 * Builds output file names from the model's machine name and an extension.
 */
#include "model/output_file_name.h"

#include "model/model.h"

std::string OutputFileName(const char* extension) {
  std::string name = Model.FsmName + "." + extension;
  // Only A to Z is lowered, so Door with h gives door.h.
  if (name[0] >= 'A' && name[0] <= 'Z') name[0] = name[0] - 'A' + 'a';
  return name;
}
