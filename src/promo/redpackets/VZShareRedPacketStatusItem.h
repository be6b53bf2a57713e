#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "service/records/VZModelItem.h"

// Title and content of the message the user shares in the recommendation programme.
class Share_msg : public VZModelItem {
 public:
  std::optional<std::string> title;
  std::optional<std::string> content;

  const lq::ModelSchema* schema() const override;
};

// The user's statistics in the recommendation programme, read by the mapper. Amounts arrive in
// yuan and are kept in whole fen (a JSON null or a missing amount reads 0).
class VZShareRedPacketStatusItem : public VZModelItem {
 public:
  std::optional<std::string> msg;            // the programme's rules, under the award records
  std::optional<std::string> recommend_tip;  // the message of the recommend-by-phone popup
  std::optional<std::string> shared_tip;     // the tip line of the award page
  int64_t total = 0;                         // earned so far, fen
  std::shared_ptr<Share_msg> share_msg;
  std::optional<std::string> share_url;  // the link "复制链接" copies
  int64_t money = 0;                     // the packet a friend receives, fen

  const lq::ModelSchema* schema() const override;
};
