/*
 * Takes single parts out of a parsed answer without throwing on an unexpected shape, by testing
 * for an object before each lookup and falling back to a null value or a text.
 */
#include "service/VZAnswer.h"

#include <nlohmann/json.hpp>

#include "foundation/values/NSString+NSStringEx.h"
#include "lq/Convert.h"

namespace vzanswer {

const nlohmann::json* contentObject(const nlohmann::json& response) {
  if (!response.is_object()) return nullptr;
  auto it = response.find("content");
  return it != response.end() && it->is_object() ? &*it : nullptr;
}

const nlohmann::json& member(const nlohmann::json& object, const char* key) {
  // One static null serves all misses; a hit refers into `object` and lives only as long as that
  // does.
  static const nlohmann::json none;
  if (!object.is_object()) return none;
  auto it = object.find(key);
  return it == object.end() ? none : *it;
}

std::string textForm(const nlohmann::json& object, const char* key) {
  if (!object.is_object() || !object.contains(key)) return "(null)";
  return describeValue(object[key]);
}

std::optional<std::string> memberText(const nlohmann::json& object, const char* key) {
  return lq::convert::textOf(member(object, key));
}

}  // namespace vzanswer
