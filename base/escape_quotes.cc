/*
 * Copies text, putting a backslash before each backslash and double quote.
 */
#include "base/escape_quotes.h"

std::string EscapeQuotes(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (char c : text) {
    if (c == '\\' || c == '"') escaped += '\\';
    escaped += c;
  }
  return escaped;
}
