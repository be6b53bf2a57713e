#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "service/records/VZModelItem.h"

// One entry of the balance log: its id (JSON "id"), shop, user and serial number, the kind and
// source of the operation, income, expenditure and the balance after it (whole fen, as the service sends them), its
// texts.
class VZBalanceDetailsItem : public VZModelItem {
 public:
  std::optional<int64_t> financeLog_id;
  std::optional<int64_t> store_id;
  std::optional<int64_t> user_id;
  std::optional<int64_t> serial_number;
  int64_t operate_type = 0;
  int64_t log_source = 0;
  std::optional<int64_t> income;
  std::optional<int64_t> expenditure;
  std::optional<int64_t> balance;
  std::optional<std::string> title;
  std::optional<std::string> remark;
  std::optional<std::string> create_time;

  const lq::ModelSchema* schema() const override;
};
