/*
 * Reads JSON text in two passes: a character scan bounds how deep arrays and objects nest, and the
 * library parses only text that passed it. Both readers share one template, so a failure in either
 * pass comes back as a discarded value.
 */
#include "kit/core/Json.h"

#include <nlohmann/json.hpp>

namespace kit {
namespace {

template <class J>
J parseLimited(std::string_view text, int maxDepth, std::string* error) {
  if (!jsonNestingWithin(text, maxDepth)) {
    if (error) *error = "the JSON nests deeper than " + std::to_string(maxDepth) + " levels";
    return J(J::value_t::discarded);
  }
  try {
    return J::parse(text);
  } catch (const nlohmann::json::exception& e) {
    if (error) *error = e.what();
    return J(J::value_t::discarded);
  }
}

}  // namespace

bool jsonNestingWithin(std::string_view text, int maxDepth) {
  int depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      // The character after a backslash is skipped with it, so an escaped quote does not end the
      // string and brackets after it stay uncounted.
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      // With maxDepth 2, "[[1]]" passes and "[[[" stops at its third bracket.
      if (++depth > maxDepth) return false;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return true;
}

nlohmann::json parseJsonLimited(std::string_view text, int maxDepth, std::string* error) {
  return parseLimited<nlohmann::json>(text, maxDepth, error);
}

nlohmann::ordered_json parseOrderedJsonLimited(std::string_view text, int maxDepth, std::string* error) {
  return parseLimited<nlohmann::ordered_json>(text, maxDepth, error);
}

std::optional<std::string> jsonText(const nlohmann::json& value) {
  try {
    return value.dump();
  } catch (const nlohmann::json::type_error&) {
    return std::nullopt;
  }
}

}  // namespace kit
