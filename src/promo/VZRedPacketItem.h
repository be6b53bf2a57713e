#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "lq/Model.h"

// A red packet a shop hands out, as the packet lists send it (filled by name).
class VZRedPacketItem : public lq::Model {
 public:
  using Text = std::optional<std::string>;

  Text red_id;             // sent as "root_id" to take one
  Text red_remain_num;     // "0" when none is left
  Text red_value;          // yuan
  Text red_min_order_val;  // the order value from which it applies, yuan
  Text red_start_time;
  Text red_end_time;
  Text store_id;
  int64_t red_type = 0;  // 1 a platform packet, 0 a shop packet
  Text red_code;

  const lq::ModelSchema* schema() const override;

  // A validity time of a taken packet as the messages show it: a full time turned into local
  // time and cut to the day, "2026-12-18 08:00:00" reading "2026.12.18"; a text of 14 characters
  // or fewer as sent.
  static std::string validityDateText(const nlohmann::json& value);
};
