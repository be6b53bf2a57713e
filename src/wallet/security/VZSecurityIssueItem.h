#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "service/records/VZModelItem.h"

// One security question the service offers: its number, sent back when the user chooses it, and
// its text without a question mark.
class VZSecurityIssueItem : public VZModelItem {
 public:
  std::optional<int64_t> issue_no;
  std::optional<std::string> issue_content;

  const lq::ModelSchema* schema() const override;
};
