#include "service/VZAnswer.h"

#include <nlohmann/json.hpp>

namespace vzanswer {

const nlohmann::json* contentObject(const nlohmann::json& response) {
  if (!response.is_object()) return nullptr;
  auto it = response.find("content");
  return it != response.end() && it->is_object() ? &*it : nullptr;
}

}  // namespace vzanswer
