/*
 * Fills a model through its schema's bindings and stops at the first value a binding refuses.
 */
#include "service/parsing/VZStrictModel.h"

#include <nlohmann/json.hpp>

namespace vzstrict {

bool mapInto(lq::Model& model, const nlohmann::json& object) {
  if (!object.is_object()) return false;
  const lq::ModelSchema* schema = model.schema();
  if (!schema) return true;
  for (const auto& binding : schema->bindings()) {
    auto it = object.find(binding.keyPath);
    // Fields assigned before a refusal stay changed, so modelOfClass drops the whole model. The
    // key path is looked up as one plain key, so dots in it are not followed.
    if (it != object.end() && !binding.assign(model, *it)) return false;
  }
  return true;
}

}  // namespace vzstrict
