#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "service/records/VZModelItem.h"

// The details of one booking ("mapi/get_subscribe_info"), read only. Amounts are whole fen. "id"
// fills `subscribe_id`; every other field is read from the JSON key of its own name.
class VZSubscribeDetailItem : public VZModelItem {
 public:
  using Text = std::optional<std::string>;

  std::shared_ptr<nlohmann::json> button_list;  // plain JSON values, carried only
  Text create_time;
  Text consume_secret;
  Text consume_time;
  double cost_time = 0;
  Text goods_description;
  Text goods_image;
  std::optional<int64_t> goods_price;
  Text goods_title;
  Text guest_mobilephone;
  Text guest_username;
  int64_t last_confirm_time = 0;
  int64_t last_pay_time = 0;
  // 0 at the shop unpaid, 2 at home paid online, any other value at the shop paid online.
  int64_t mode = 0;
  Text order_id;
  std::optional<int64_t> payed_price;
  Text refuse_reason;
  std::optional<int64_t> save_pay;
  std::optional<int64_t> settle_price;
  Text store_address;
  Text store_id;
  Text store_logo;
  Text store_name;
  Text subscribe_address;
  Text subscribe_time;
  Text user_description;
  Text username;
  Text mobile_phone;
  Text status;
  int64_t user_id = 0;
  int64_t subscribe_id = 0;
  Text pay_party_str;

  // The address the booking is served at: the user's for a booking at home, else the shop's.
  const Text& serviceAddress() const;
  // The person served: the guest when a guest number is given, else the user who booked.
  const Text& servedName() const;
  const Text& servedMobile() const;

  const lq::ModelSchema* schema() const override;
};
