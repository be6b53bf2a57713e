#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "foundation/values/VZMoney.h"
#include "lq/data/Model.h"

namespace vzmoney {

// A price property of a mapped record, held in whole fen: a JSON number or decimal text is read
// into fen (by both modes of the mapper), null leaves nothing, anything else is ignored.
template <class M>
lq::PropertyBinding property(std::string name, std::string keyPath, std::optional<int64_t> M::*field) {
  return lq::property<M, std::shared_ptr<nlohmann::json>>(
      std::move(name), std::move(keyPath),
      std::function<void(M&, std::shared_ptr<nlohmann::json>)>([field](M& m, std::shared_ptr<nlohmann::json> v) {
        if (!v) {
          m.*field = std::nullopt;
        } else if (auto fen = fenOf(*v)) {
          m.*field = fen;
        }
      }));
}

template <class M>
lq::PropertyBinding property(const std::string& name, std::optional<int64_t> M::*field) {
  return property(name, name, field);
}

}  // namespace vzmoney
