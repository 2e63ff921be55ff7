/*
 * Opens both output files under names from OutputFileName, writes and closes the header, then
 * writes the implementation into a file-scope OutputFile that stays open until CloseOutputFiles
 * flushes and closes it.
 */
#include "writer/generate_output.h"

#include "base/run.h"
#include "model/model.h"
#include "model/output_file_name.h"
#include "writer/header_writer.h"
#include "writer/implementation_writer.h"
#include "writer/output_file.h"

namespace {
OutputFile ImplementationFile;
}

void GenerateOutput() {
  const std::string implementationFileName = OutputFileName("cpp");
  const std::string headerFileName = OutputFileName("h");
  ImplementationFile.Open(implementationFileName);
  OutputFile header;
  header.Open(headerFileName);
  WriteHeader(header);
  // The header is closed and checked before any implementation text is written.
  if (!header.Close()) EndRun(1);
  WriteImplementation(ImplementationFile, headerFileName);
}

int CloseOutputFiles(int status) {
  if (ImplementationFile.Close()) return status;
  return status == 0 ? 1 : status;  // the first failure keeps its status
}
