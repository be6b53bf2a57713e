#pragma once

#include <optional>
#include <string>

#include "service/VZModelItem.h"

// A goods promotion flag of the selected city: `flg_name` is the flag the goods lists send as a
// request key (with the value "1"), `show_name` the name shown for it.
class VZGoodsPromotionItem : public VZModelItem {
 public:
  std::optional<std::string> flg_name;
  std::optional<std::string> show_name;

  const lq::ModelSchema* schema() const override;
};
