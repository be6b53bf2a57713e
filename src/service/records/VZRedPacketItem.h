#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "service/records/VZModelItem.h"

class VZShopProfileItem;

// One red packet: a shop's (or the platform's) root packet in a shop's list, with the counts of its
// copies, or a copy that the user holds, with its own id, exchange code and state. Amounts are yuan
// as the service sends them (a number is kept as its decimal text).
//
// The mapper reads every field but `isSelectRed` from the key of its own name (a number into a text
// field as its decimal text). The pay service's hand-written readings fill texts as "%@" prints
// them, so a missing value can read "(null)" or "<null>": screens test texts with
// VZStringUtil::isNONil before they show them.
class VZRedPacketItem : public VZModelItem {
 public:
  using Text = std::optional<std::string>;
  using Number = std::optional<int64_t>;

  Text red_code;         // exchange code of a user's copy; an order sends it with `red_id`
  Text red_value_type;   // carried as read
  int64_t red_type = 0;  // 1 a platform packet; any other value a shop packet
  Text red_statement;    // where and how it can be used
  Text red_store_id;     // carried as read
  Text red_value;        // yuan, a decimal text
  Text red_name;
  Text red_start;    // server time text
  Text create_time;  // server time text
  Text red_end;      // server time text
  Text red_total_num;
  Text red_id;        // a shop's list: the root packet (taken as "root_id"); a user's list: her copy
  Text red_root_id;   // the root packet of a user's copy
  Number red_status;  // a user's copy: 1 usable, 2 used, 3 expired
  Text display;       // a user's list for one order: "1" usable for it, "0" not
  Number show_red;    // a shop's list: non-zero while the user may still take a copy
  std::shared_ptr<VZShopProfileItem> store_info;  // the shop of a shop packet
  Text red_min_order_val;                         // yuan
  Number red_max_get_num;
  Text red_channel;
  Text red_obtained_num;
  Text red_cumu_value;
  Text red_used_num;
  Text red_remain_num;  // copies left, a decimal text; "0" none
  Number has_obtained;
  bool isSelectRed = false;  // local only, never read from JSON

  const lq::ModelSchema* schema() const override;

  // A validity time of a taken packet as the messages show it: a full time turned into local
  // time and cut to the day, "2026-12-18 08:00:00" reading "2026.12.18"; a text of 14 characters
  // or fewer as sent.
  static std::string validityDateText(const nlohmann::json& value);
};
