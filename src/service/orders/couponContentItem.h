#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <vector>

#include "kit/core/Make.h"

class VZCouponsItem;

// One page of a group-deal list: `content_type` 1 holds the deals grouped per shop (from
// "store_list", each a section with its shop and deals), 2 single deals (from "coupons_list");
// any other type holds no deals.
class couponContentItem : public kit::Object {
 public:
  std::optional<int64_t> content_type;
  std::vector<std::shared_ptr<VZCouponsItem>> coupons;

  // From a reply's "content"; never null.
  static std::shared_ptr<couponContentItem> fromContent(const nlohmann::json& content);
};
