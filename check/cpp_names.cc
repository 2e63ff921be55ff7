#include "check/cpp_names.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace {

// The keywords that C++98 already has.
constexpr std::string_view kKeywords[] = {
    "asm",          "auto",      "bool",
    "break",        "case",      "catch",
    "char",         "class",     "const",
    "const_cast",   "continue",  "default",
    "delete",       "do",        "double",
    "dynamic_cast", "else",      "enum",
    "explicit",     "export",    "extern",
    "false",        "float",     "for",
    "friend",       "goto",      "if",
    "inline",       "int",       "long",
    "mutable",      "namespace", "new",
    "operator",     "private",   "protected",
    "public",       "register",  "reinterpret_cast",
    "return",       "short",     "signed",
    "sizeof",       "static",    "static_cast",
    "struct",       "switch",    "template",
    "this",         "throw",     "true",
    "try",          "typedef",   "typeid",
    "typename",     "union",     "unsigned",
    "using",        "virtual",   "void",
    "volatile",     "wchar_t",   "while"};

constexpr std::string_view kAlternativeTokens[] = {
    "and",    "and_eq", "bitand", "bitor", "compl", "not",
    "not_eq", "or",     "or_eq",  "xor",   "xor_eq"};

// Keywords of C++11 and C++20: the code must compile in both C++98 and
// C++20, so these are as unusable as the others.
constexpr std::string_view kLaterKeywords[] = {
    "alignas",   "alignof",  "char16_t",  "char32_t",      "constexpr",
    "decltype",  "noexcept", "nullptr",   "static_assert", "thread_local",
    "char8_t",   "concept",  "consteval", "constinit",     "co_await",
    "co_return", "co_yield", "requires"};

constexpr std::string_view kStddefMacros[] = {"NULL", "offsetof"};

constexpr std::string_view kStddefTypes[] = {"size_t", "ptrdiff_t",
                                             "max_align_t", "nullptr_t"};

// A list as a sorted array, searched by halves: each name of a large
// description is looked up in every list.
template <size_t N>
class SortedNames {
 public:
  explicit SortedNames(const std::string_view (&list)[N]) {
    std::copy(std::begin(list), std::end(list), names_.begin());
    std::sort(names_.begin(), names_.end());
  }
  bool Holds(std::string_view name) const {
    return std::binary_search(names_.begin(), names_.end(), name);
  }

 private:
  std::array<std::string_view, N> names_;
};

const SortedNames kKeywordSet(kKeywords);
const SortedNames kAlternativeTokenSet(kAlternativeTokens);
const SortedNames kLaterKeywordSet(kLaterKeywords);
const SortedNames kStddefMacroSet(kStddefMacros);
const SortedNames kStddefTypeSet(kStddefTypes);

}  // namespace

NameTrouble IdentifierTrouble(std::string_view name) {
  if (name.find('.') != std::string_view::npos) return NameTrouble::kHoldsDot;
  if (kKeywordSet.Holds(name)) return NameTrouble::kKeyword;
  if (kAlternativeTokenSet.Holds(name)) return NameTrouble::kAlternativeToken;
  if (kLaterKeywordSet.Holds(name)) return NameTrouble::kLaterKeyword;
  if (kStddefMacroSet.Holds(name)) return NameTrouble::kStddefMacro;
  return NameTrouble::kNone;
}

const char* TroubleText(NameTrouble trouble) {
  switch (trouble) {
    case NameTrouble::kHoldsDot:
      return "holds '.', which no C++ name can";
    case NameTrouble::kKeyword:
      return "is a C++ keyword";
    case NameTrouble::kAlternativeToken:
      return "is a C++ operator (an alternative token)";
    case NameTrouble::kLaterKeyword:
      return "is a keyword of C++11 and later";
    case NameTrouble::kStddefMacro:
      return "is a macro of <stddef.h>, which the generated header includes";
    case NameTrouble::kNone:
      break;
  }
  return "";
}

bool IsStddefType(std::string_view name) { return kStddefTypeSet.Holds(name); }

bool IsStandardNamespace(std::string_view name) { return name == "std"; }
