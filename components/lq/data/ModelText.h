#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "lq/Convert.h"
#include "lq/data/Model.h"

namespace lq {

// A text property that also takes a JSON number (or flag) as its decimal text, in both modes of
// the mapper: ids and codes that a service sends as either keep the form they came in (a text's
// leading zero stays). A list or an object leaves it empty; a null empties it.
template <class M>
PropertyBinding textOrNumber(const std::string& name, std::optional<std::string> M::*field) {
  return property<M, std::shared_ptr<nlohmann::json>>(
      name, name,
      std::function<void(M&, std::shared_ptr<nlohmann::json>)>(
          [field](M& m, std::shared_ptr<nlohmann::json> v) { m.*field = v ? convert::textOf(*v) : std::nullopt; }));
}

}  // namespace lq
