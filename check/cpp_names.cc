#include "check/cpp_names.h"

#include <algorithm>
#include <array>
#include <cstdint>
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

// A list, looked up first by the length and the first character of a name:
// each name of a large description is looked up in every list, and hardly
// any name passes that filter.
template <size_t N>
class NameList {
 public:
  explicit NameList(const std::string_view (&list)[N]) : list_(list) {
    for (std::string_view name : list) starts_.at(name.size()) |= Bit(name[0]);
  }
  bool Holds(std::string_view name) const {
    if (name.empty() || name.size() > kMaxLength ||
        (starts_[name.size()] & Bit(name[0])) == 0)
      return false;
    return std::find(std::begin(list_), std::end(list_), name) !=
           std::end(list_);
  }

 private:
  static constexpr size_t kMaxLength = 16;  // reinterpret_cast
  // Characters that share a bit only make the filter let more names by.
  static uint64_t Bit(char c) { return uint64_t{1} << (c & 63); }

  const std::string_view (&list_)[N];
  std::array<uint64_t, kMaxLength + 1> starts_{};
};

const NameList kKeywordSet(kKeywords);
const NameList kAlternativeTokenSet(kAlternativeTokens);
const NameList kLaterKeywordSet(kLaterKeywords);
const NameList kStddefMacroSet(kStddefMacros);
const NameList kStddefTypeSet(kStddefTypes);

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
