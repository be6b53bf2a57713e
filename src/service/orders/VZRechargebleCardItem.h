#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "service/records/VZModelItem.h"

// A recharge (gift) card: its id (JSON "id"), name, denomination and value (whole fen), kind,
// state, validity and statement.
class VZRechargebleCardItem : public VZModelItem {
 public:
  std::optional<int64_t> gcard_id;
  std::optional<std::string> gcard_name;
  std::optional<int64_t> gcard_deno;
  std::optional<int64_t> gcard_value;
  std::optional<int64_t> gcard_type;
  std::optional<int64_t> gcard_status;
  std::optional<int64_t> gcard_validity_period;
  std::optional<std::string> gcard_statement;

  const lq::ModelSchema* schema() const override;
};
