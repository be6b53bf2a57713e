#include "people/VZUserPrivateCell.h"

#include <algorithm>

#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "people/MessageRows.h"
#include "people/VZUserCommentItem.h"
#include "service/records/VZUserInfoItem.h"

namespace {
// The message is measured without its blanks.
std::string withoutBlanks(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
  return text;
}
}  // namespace

void VZUserPrivateCell::initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) {
  kit::TableViewCell::initWithStyle(style, reuseIdentifier);
  addSenderAndText(
      32, [this] { onUserHeaderClick(); }, 15, 14, 0);
  addSeparator();
}

void VZUserPrivateCell::setCellItem(const std::shared_ptr<VZUserCommentItem>& item) {
  if (!item) return;
  postCommentItem_ = item;
  userItem_ = item->sourceUserInfo;
  messagerows::loadAvatar(userHeader_, userItem_);
  lblNick_->setText(messagerows::cutNick(userItem_ ? userItem_->user_nick() : std::nullopt, 12, 12));
  lblTime_->setText(messagerows::relativeTime(item->createTime));
  lblContent_->setText(item->commentContent.value_or(""));
  setNeedsLayout();
}

void VZUserPrivateCell::layoutSubviews() {
  kit::TableViewCell::layoutSubviews();
  const double w = bounds().size.width, h = bounds().size.height;
  userHeader_->setFrame({15, 13, 32, 32});
  const double x = userHeader_->frame().maxX() + 6;
  lblNick_->setFrame({x, 13, 250, 16});
  lblTime_->setFrame({x, lblNick_->frame().maxY() + 2, 100, 16});
  const double width = messagerows::screenWidth() - 68;
  lblContent_->setFrame(
      {x, lblTime_->frame().maxY() + 10, width, messagerows::textHeight(withoutBlanks(lblContent_->text()), width)});
  messagerows::placeSeparator(*line_, w, h);
}

void VZUserPrivateCell::onUserHeaderClick() {
  if (auto d = delegate()) d->onPrivateCellHeaderClick(userItem_);
}

double VZUserPrivateCell::getCellHeightWithItem(const std::shared_ptr<VZUserCommentItem>& item) {
  const std::string text = item ? item->commentContent.value_or("") : "";
  return messagerows::textHeight(withoutBlanks(text), messagerows::screenWidth() - 68) + 65;
}
