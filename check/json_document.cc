/*
 * Dumps the document as indented JSON text and writes it, returning 2 on failure.
 */
#include "check/json_document.h"

#include <string>

#include "base/write_product.h"

int WriteJsonDocument(const JsonDocument& document) {
  const std::string text =
      document.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) +
      "\n";
  return WriteProduct(text, "fsmgen-check") != 0 ? 2 : 0;
}
