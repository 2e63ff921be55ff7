// What a name of the description means to the C++ compilers that read the
// generated code, independent of where it is used.
#pragma once

#include <string_view>

enum class NameTrouble {
  kNone,
  kHoldsDot,          // a '.' splits it into two C++ tokens
  kKeyword,           // a keyword of every standard the code targets
  kAlternativeToken,  // and, or, not, ...: an operator
  kLaterKeyword,      // a keyword from C++11 or C++20 on
  kStddefMacro,       // NULL or offsetof, defined by <stddef.h>
};

// The trouble a name has wherever the generated code uses it as a C++
// identifier, apart from its clashes with the other names.
NameTrouble IdentifierTrouble(std::string_view name);

// Why the trouble makes the name unusable, as the end of a message:
// "holds '.', which no C++ name can".
const char* TroubleText(NameTrouble trouble);

// Whether the name is a type that <stddef.h> declares at namespace scope,
// where the machine and context classes are declared.
bool IsStddefType(std::string_view name);

// Whether the name is that of the namespace every compiler declares before
// the first line.
bool IsStandardNamespace(std::string_view name);
