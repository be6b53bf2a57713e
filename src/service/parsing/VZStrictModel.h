#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>

#include "kit/core/Make.h"
#include "lq/data/Model.h"

// Mapping that refuses a record instead of leaving a field out: a listed key whose value has the
// wrong type for its property (a text where a number is declared) yields no record at all. A
// missing key leaves the property as it is, a null follows the null rule, unknown keys are ignored.
namespace vzstrict {

bool mapInto(lq::Model& model, const nlohmann::json& object);

template <class M>
std::shared_ptr<M> modelOfClass(const nlohmann::json& object) {
  if (!lq::detail::isObject(object)) return nullptr;
  auto model = kit::make<M>();
  if (!vzstrict::mapInto(*model, object)) return nullptr;
  return model;
}

// A nested record property mapped strictly: the outer record fails with it.
template <class M, class Sub>
lq::PropertyBinding record(std::string name, std::string keyPath, std::shared_ptr<Sub> M::*field) {
  lq::PropertyBinding b = lq::property(std::move(name), std::move(keyPath), field);
  b.assign = [field](lq::Model& model, const nlohmann::json& v) {
    auto& m = static_cast<M&>(model);
    if (lq::detail::isNull(v)) {
      m.*field = nullptr;
      return true;
    }
    auto sub = modelOfClass<Sub>(v);
    if (!sub) return false;
    m.*field = std::move(sub);
    return true;
  };
  return b;
}

}  // namespace vzstrict
