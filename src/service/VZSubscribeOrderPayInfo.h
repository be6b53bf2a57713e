#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "service/VZModelItem.h"

// One booked entry of a booking order: its id is the booking's id.
class ListItem : public VZModelItem {
 public:
  std::optional<int64_t> item_id;

  const lq::ModelSchema* schema() const override;
};

// A booking order as the service creates it ("api/add_to_order") and the pay pages read it. Every
// field is read from the JSON key of its own name; amounts are whole fen.
class VZSubscribeOrderPayInfo : public VZModelItem {
 public:
  using Fen = std::optional<int64_t>;

  std::optional<std::string> order_id;
  std::optional<std::string> order_title;
  Fen order_price;
  std::optional<int64_t> pay_time_left;  // seconds left to pay
  bool payed_twice = false;
  Fen total_price;
  Fen save_pay;
  Fen first_pay;
  Fen paying_price;
  Fen red_price;
  std::shared_ptr<nlohmann::json> reds;  // as sent
  std::vector<std::shared_ptr<ListItem>> items_list;

  const lq::ModelSchema* schema() const override;
};
