// The text of a description's test suite, <machine>_test.cpp: the rows as
// tables, one named case per row, for GoogleTest or doctest.
#pragma once

#include <string>

#include "suite/suite_rows.h"

enum class Framework { kGtest, kDoctest };

// The name of the suite file of the model's machine.
std::string SuiteFileName();

// The suite of the model just read, with its rows.
std::string SuiteText(const SuiteRows& rows, Framework framework);
