#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "service/records/VZModelItem.h"

// The friend of an award record.
class User_info : public VZModelItem {
 public:
  std::optional<std::string> user_image;  // image id of the portrait
  std::optional<std::string> user_mobile;
  std::optional<std::string> user_nick;

  const lq::ModelSchema* schema() const override;
};

// One friend who received a red packet through the user's link, read by the mapper.
class VZShareRedListItem : public VZModelItem {
 public:
  bool used = false;  // whether the friend has used the packet
  int64_t value = 0;  // what the user earned for this friend, fen (sent in yuan)
  std::shared_ptr<User_info> user_info;

  const lq::ModelSchema* schema() const override;
};
