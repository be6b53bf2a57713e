#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "lq/Model.h"

// The summary of a group-deal order (its "extinfo"): title, validity, the deal it comes from and
// its picture.
class listOrderItem : public lq::Model {
 public:
  std::optional<std::string> order_title;
  std::optional<std::string> valid_period_begin;
  std::optional<std::string> valid_period_end;
  std::optional<int64_t> item_root_id;
  std::optional<int64_t> item_root_type;
  std::optional<std::string> order_image;

  const lq::ModelSchema* schema() const override;
};
