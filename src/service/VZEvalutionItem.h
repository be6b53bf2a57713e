#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "kit/core/Make.h"

class VZImageItem;

// An evaluation of an order, as a share-order post carries it.
class VZEvalutionItem : public kit::Object {
 public:
  std::optional<int64_t> store_id;
  std::optional<std::string> store_name;
  std::optional<std::string> title;
  std::optional<std::string> price;  // the decimal as the service sends it
  std::optional<std::string> type;   // "goods" for goods, anything else a group deal
  std::optional<int64_t> bound_id;   // the goods or group-deal id
  std::shared_ptr<VZImageItem> goodsImage;
  std::optional<int64_t> image_grade, server_grade, effect_grade, punctual_grade;
};
