#pragma once

#include <memory>
#include <optional>
#include <string>

#include "kit/Forward.h"
#include "kit/lists/TableViewCell.h"
#include "rongcloud/RCIMTypes.h"

class VZUserInfoItem;
class VZUserService;

// One conversation of the chat list: the other party's picture and nick (asked of the service by
// the row itself), the last message's preview and its time ("MM-dd HH:mm").
class VZChatCell : public kit::TableViewCell {
 public:
  static constexpr double kCreatedHeight = 44;

  void initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) override;
  void layoutSubviews() override;

  // Shows the conversation and asks for its party.
  virtual void fillChatData(const RCConversation& conversation);
  virtual void updateUserInfo();
  virtual void updateCell(const std::shared_ptr<VZUserInfoItem>& userInfo);
  virtual void updateTime();

  // The preview of a last message: its text, "图片" or, for any other kind, "语音".
  static std::string previewOf(const std::shared_ptr<RCMessageContent>& content);
  // A message time: above 10,000,000,000 milliseconds, else seconds since 1970.
  static double secondsOf(int64_t sentTime);

  const std::shared_ptr<VZUserInfoItem>& userInfo() const { return userInfo_; }
  const std::optional<RCConversation>& item() const { return item_; }
  const std::shared_ptr<kit::ImageView>& headerImage() const { return headerImage_; }
  const std::shared_ptr<kit::Label>& lblName() const { return lblName_; }
  const std::shared_ptr<kit::Label>& lblTime() const { return lblTime_; }
  const std::shared_ptr<kit::Label>& lblContent() const { return lblContent_; }
  const std::shared_ptr<VZUserService>& userService() const { return userService_; }

 private:
  std::shared_ptr<VZUserInfoItem> userInfo_;
  std::optional<RCConversation> item_;
  std::shared_ptr<kit::ImageView> headerImage_;
  std::shared_ptr<kit::Label> lblName_, lblTime_, lblContent_;
  std::shared_ptr<VZUserService> userService_;
  std::shared_ptr<kit::DateFormatter> formatter_;
  // Until the party is known the picture keeps the size it had when the row was made.
  bool squarePicture_ = false;
};
