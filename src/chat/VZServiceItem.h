#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "service/records/VZModelItem.h"

// A customer-service ticket as the help desk describes it, each property read from the JSON key
// of its own name.
class VZServiceItem : public VZModelItem {
 public:
  std::optional<std::string> description;
  std::optional<std::string> assignee_id;
  std::optional<std::string> created_at;
  std::optional<std::string> due_date;
  std::optional<std::string> group_id;
  std::optional<std::string> organization_id;
  std::optional<std::string> priority;
  std::optional<std::string> status;
  std::optional<std::string> title;
  std::optional<std::string> type;
  std::optional<std::string> updated_at;
  std::optional<int64_t> requester_id;

  const lq::ModelSchema* schema() const override;
};
