// fsmgen-check --format=json: one document for the whole run, each file
// with its status and findings (severity, line, column, message, notes,
// fix-its); columns count bytes, as in the compilers' lines. The manual
// page gives the schema.
#pragma once

#include <memory>

#include "check/run_report.h"

std::unique_ptr<RunReport> MakeJsonReport(bool werror);
