#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "service/records/VZModelItem.h"

// One item of an order; for a booking, `item_id` is the booking's id. Every field is read from the
// JSON key of its own name.
class ListItem : public VZModelItem {
 public:
  std::optional<std::string> buy_num_limit;
  std::optional<std::string> coupons_stock;
  std::optional<int64_t> item_id;
  std::optional<int64_t> item_root_id;
  std::optional<int64_t> item_status;
  std::optional<std::string> item_type;
  std::optional<int64_t> support_red_packet;

  const lq::ModelSchema* schema() const override;
};

// A booking order as the service creates it ("api/add_to_order") and the pay pages read it. "mode"
// fills `mode_status`; every other field is read from the JSON key of its own name. Amounts are
// whole fen. A present value of the wrong type (a text where a number is declared) makes no record.
class VZSubscribeOrderPayInfo : public VZModelItem {
 public:
  using Fen = std::optional<int64_t>;
  using Text = std::optional<std::string>;

  int64_t buy_num_limit = 0;
  Text child_order_id;
  Text create_time;
  bool evalution = false;
  Fen first_pay;
  Fen first_price;
  Text goods_title;
  Text mobilephone;
  int64_t mode_status = 0;
  Text order_id;
  Fen order_price;
  Text order_title;
  Text pay_party;
  Text pay_party_str;
  Fen pay_price;
  Fen payed_price;
  bool payed_twice = false;
  Fen paying_price;
  Fen red_price;
  Fen save_pay;
  Fen second_pay;
  Fen second_price;
  int64_t status = 0;
  Fen total_pay;
  Fen total_price;
  std::optional<int64_t> user_id;
  Text valid_period_begin;
  Text valid_period_end;
  std::vector<std::shared_ptr<ListItem>> items_list;
  std::optional<int64_t> pay_time_left;  // seconds left to pay
  std::shared_ptr<nlohmann::json> reds;  // the red packets taken, as sent

  // The record of an answer's object; nothing for anything else or a value of the wrong type.
  static std::shared_ptr<VZSubscribeOrderPayInfo> fromJSON(const nlohmann::json& object);

  const lq::ModelSchema* schema() const override;
};
