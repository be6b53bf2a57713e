/*
 * Builds the band once, from top to bottom, out of the user's role, approval and identity data.
 * Optional rows push the running height down, and the view takes that height at the end. Nothing
 * is rebuilt if the user record changes later.
 */
#include "ui/people/VZOtherInfoStatusView.h"

#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZLabel.h"
#include "foundation/views/VZPlainView.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/graphics/Image.h"
#include "kit/system/Device.h"
#include "kit/text/Font.h"
#include "service/records/VZUserInfoItem.h"

namespace {
std::shared_ptr<kit::Label> greyLabel(const kit::Rect& frame, const std::string& text) {
  auto label = vzlabel::make(frame, 12, 0x666666);
  label->setText(text);
  return label;
}
}  // namespace

void VZOtherInfoStatusView::initWithFrame(const kit::Rect& frame, std::shared_ptr<VZUserInfoItem> user, int64_t type) {
  kit::View::initWithFrame(frame);
  userItem_ = std::move(user);
  type_ = type;
  setBackgroundColor(kit::Color::whiteColor());
  setUpOtherStatusView();
}

// The caption follows the picture's own width: a badge 33 wide puts it at 15 + 33 + 5 = 53.
// Without a picture the badge has no size and the caption moves to 20. Every call adds a new pair
// of views.
void VZOtherInfoStatusView::showIdentifyImageView(const kit::ImagePtr& image) {
  auto badge = kit::make<kit::ImageView>();
  const kit::Size size = image ? image->size() : kit::Size{0, 0};
  badge->initWithFrame({15, 12, size.width, size.height});
  badge->setImage(image);
  addSubview(badge);
  addSubview(greyLabel({badge->frame().maxX() + 5, 12, 100, 17}, type_ == 0 ? "您的身份" : "Ta的身份"));
}

void VZOtherInfoStatusView::setUpOtherStatusView() {
  const double w = kit::Screen::main().bounds().size.width;
  // A missing user or role counts as 0, which shows no badge.
  const int64_t userType = userItem_ ? userItem_->user_type().value_or(0) : 0;
  if (userType == 1) showIdentifyImageView(kit::Image::imageNamed("3tagNailer"));
  if (userType == 2) showIdentifyImageView(kit::Image::imageNamed("3tagShopKeeper"));
  // The badge row ends at 12 + 17 = 29, and 16 points below it make 45. That space is kept even
  // when there is no badge.
  double height = 45, bottom = 29;
  // Approval needs role 1 as well as the verified status; its row ends at 39 + 17 = 56, giving 72.
  if (userItem_ && userItem_->verify_status.value_or(0) == 1 && userType == 1) {
    auto mark = vzview::picture({15, 39, 33, 17}, kit::Image::imageNamed("nail_approve"));
    approveImageView_ = mark;
    addSubview(mark);
    addSubview(greyLabel({53, 39, w - 33 - 30, 17}, "已通过甲漆坊官方认证美甲师"));
    bottom = 56;
    height = 72;
  }
  // Both lines hang from the last row's end: from 29 the name takes 44 to 59 and the number 65 to
  // 80, giving height 96; from 56 the height is 123.
  if (userItem_ && userItem_->user_store_type.value_or(0) == 1) {
    auto name = greyLabel({15, bottom + 15, w - 30, 15}, "真实姓名：" + userItem_->user_real_name.value_or(""));
    addSubview(name);
    auto number = greyLabel({15, name->frame().maxY() + 6, w - 30, 15},
                            "身份证号：" + userItem_->user_identity_number.value_or(""));
    addSubview(number);
    height = number->frame().maxY() + 16;
  }
  // Only the height changes, and only now that all rows are placed; the hairline goes inside the
  // new bottom edge.
  const kit::Rect f = frame();
  setFrame({f.origin.x, f.origin.y, f.size.width, height});
  auto line = kit::make<kit::View>();
  line->initWithFrame({0, height - 0.5, w, 0.5});
  line->setBackgroundColor(colorWithHex(0xDFDFDF));
  addSubview(line);
}
