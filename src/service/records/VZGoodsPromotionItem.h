#pragma once

#include <optional>
#include <string>

#include "service/records/VZModelItem.h"

// A goods promotion flag of a city: its id (which the goods lists send as a key with "1") and
// the name shown.
class VZGoodsPromotionItem : public VZModelItem {
 public:
  std::optional<std::string> flg_name;
  std::optional<std::string> show_name;

  const lq::ModelSchema* schema() const override;
};
