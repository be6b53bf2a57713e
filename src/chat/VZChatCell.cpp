/*
 * Shows one conversation as portrait, name, time and message preview. fillChatData stores the
 * conversation and fills time and preview at once, then asks the user service for the other party;
 * the answer reaches updateCell, which sets name and portrait. Rows are reused, so each answer is
 * checked against the target id it was asked for.
 */
#include "chat/VZChatCell.h"

#include <nlohmann/json.hpp>

#include "foundation/images/UIImage+Extend.h"
#include "foundation/images/UIImageView+WebImage.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZLabel.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/core/DateFormatter.h"
#include "kit/core/Guard.h"
#include "kit/views/Layer.h"
#include "service/VZInterface.h"
#include "service/records/VZUserInfoItem.h"
#include "service/users/VZUserService.h"

namespace {
constexpr double kPictureLeft = 15;
constexpr double kPictureTop = 8;
constexpr double kRightMargin = 15;
// Tells milliseconds from seconds by size: 1,700,000,000 is below it and taken as seconds,
// 1,700,000,000,000 is above it and divided by 1000 to the same moment.
constexpr int64_t kMillisecondsFrom = 10'000'000'000;

kit::ImagePtr defaultPortrait() {
  return resourceImage("3tagBaseHeader@2x", "png");
}

}  // namespace

void VZChatCell::initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) {
  kit::TableViewCell::initWithStyle(style, reuseIdentifier);
  userService_ = kit::make<VZUserService>();
  userService_->init();
  formatter_ = std::make_shared<kit::DateFormatter>("MM-dd HH:mm");
  headerImage_ = kit::make<kit::ImageView>();
  headerImage_->initWithFrame({});
  lblName_ = vzlabel::make({}, kit::Font::system(13), colorWithHex(0x333333));
  lblTime_ = vzlabel::make({}, kit::Font::system(12), colorWithHex(0x666666));
  lblTime_->setTextAlignment(kit::TextAlignment::Right);
  lblContent_ = vzlabel::make({}, kit::Font::system(12), colorWithHex(0x666666));
  for (const auto& v :
       {std::static_pointer_cast<kit::View>(headerImage_), std::static_pointer_cast<kit::View>(lblName_),
        std::static_pointer_cast<kit::View>(lblTime_), std::static_pointer_cast<kit::View>(lblContent_)})
    contentView()->addSubview(v);
}

void VZChatCell::layoutSubviews() {
  kit::TableViewCell::layoutSubviews();
  const kit::Size size = bounds().size;
  // Until the first user answer the picture's size comes from kCreatedHeight and is 6 points wider
  // than high. Afterwards it is a square following the row: 60 points high gives 60 - 16 = 44, and
  // the text starts at 15 + 44 + 5 = 64.
  const kit::Size picture = squarePicture_ ? kit::Size{size.height - 16, size.height - 16}
                                           : kit::Size{kCreatedHeight - 10, kCreatedHeight - 16};
  headerImage_->setFrame({kPictureLeft, kPictureTop, picture.width, picture.height});
  const double textLeft = kPictureLeft + picture.width + 5;
  lblName_->setFrame({textLeft, 10, 200, 14});
  lblTime_->setFrame({size.width - kRightMargin - 150, 11, 150, 12});
  lblContent_->setFrame({textLeft, size.height - 10 - 14, size.width - kRightMargin - textLeft, 14});
}

void VZChatCell::fillChatData(const RCConversation& conversation) {
  // A row that now shows another party forgets the one before: its name must not stand for the
  // new conversation, nor title the chat a tap would open.
  if (!item_ || item_->targetId != conversation.targetId) {
    // Refilling the row for the same party skips this, so its name stays while the user is asked
    // for again.
    userInfo_.reset();
    lblName_->setText("");
  }
  item_ = conversation;
  updateUserInfo();
}

std::string VZChatCell::previewOf(const std::shared_ptr<RCMessageContent>& content) {
  // Content that is neither text nor image, a null pointer included, falls through to the voice
  // caption.
  if (auto text = std::dynamic_pointer_cast<RCTextMessage>(content)) return text->content;
  if (std::dynamic_pointer_cast<RCImageMessage>(content)) return "图片";
  return "语音";
}

double VZChatCell::secondsOf(int64_t sentTime) {
  return sentTime > kMillisecondsFrom ? static_cast<double>(sentTime) / 1000.0 : static_cast<double>(sentTime);
}

void VZChatCell::updateUserInfo() {
  // The check for an empty id also protects substr(1) below, which throws on an empty string.
  if (!item_ || item_->targetId.empty()) return;
  updateTime();
  lblContent_->setText(previewOf(item_->lastestMessage));
  const std::string asked = item_->targetId;
  // The host id is the target id without its first character, so "x123" asks for "123".
  userService_->setHostId(asked.substr(1));
  auto weak = weakSelf<VZChatCell>();
  // An answer counts only while the row still shows the conversation it was asked for.
  userService_->sendUserHome(nlohmann::json::object(),
                             kit::guard(weak,
                                        [this, asked](const std::string&, const std::shared_ptr<VZUserInfoItem>& user) {
                                          if (!item_ || item_->targetId != asked || !user) return;
                                          updateCell(user);
                                        }),
                             kit::guard(weak, [this, asked](const std::optional<kit::Error>&, const nlohmann::json&) {
                               if (!item_ || item_->targetId != asked) return;
                               // A failed request changes only the portrait; time and preview are
                               // already in place.
                               headerImage_->setImage(defaultPortrait());
                             }));
}

void VZChatCell::updateCell(const std::shared_ptr<VZUserInfoItem>& userInfo) {
  userInfo_ = userInfo;
  lblName_->setText(userInfo->user_nick().value_or(""));
  headerImage_->layer()->setCornerRadius(4);
  headerImage_->layer()->setMasksToBounds(true);
  // Switches layoutSubviews to the square size. The two layout calls below apply it now instead of
  // at the next layout pass.
  squarePicture_ = true;
  setNeedsLayout();
  layoutIfNeeded();
  std::optional<std::string> address;
  // An image path "a.jpg" becomes the configured image base followed by "a.jpg_640_640". Without a
  // path the address stays empty and the default portrait is set directly.
  if (userInfo->user_image())
    address = VZInterface::sharedInstance()->getAPIWithKey("onLineImageApi").value_or("") + *userInfo->user_image() +
              "_640_640";
  if (address) {
    imageWithUrlStr(headerImage_, address, defaultPortrait());
  } else {
    headerImage_->setImage(defaultPortrait());
  }
}

void VZChatCell::updateTime() {
  lblTime_->setText("");
  // Reads item_ unchecked; updateUserInfo has made sure that it is set.
  lblTime_->setText(formatter_->stringFromDate(secondsOf(item_->sentTime)));
}
