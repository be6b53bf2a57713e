/*
 * Builds a reward card with a picture, two labels and a share button, and draws its separator by
 * hand. initWithFrame creates the views, and getRedInfo must come after it because it writes to
 * those labels. A tap on the button goes through shareRed to the delegate, which does the actual
 * sharing.
 */
#include "promo/redpackets/getRed.h"

#include "foundation/images/UIImage+Extend.h"
#include "foundation/views/CreateWidget.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZPlainView.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/graphics/GraphicsContext.h"
#include "kit/graphics/Path.h"

namespace {
// Just above the button, which starts at 116; the stroke is one point wide and centred here, so it
// covers 114.5 to 115.5.
constexpr double kSeparatorY = 115;
}  // namespace

void getRed::initWithFrame(const kit::Rect& frame) {
  kit::View::initWithFrame(frame);
  const double width = frame.size.width;
  vzview::panel(*this);

  auto bag = vzview::picture({15, 29, 45, 45}, resourceImage("3tag_moneybag@2x", "png"));
  addSubview(bag);

  redTitleLabel_ =
      CreateWidget::createLabelWith({73, 31, width - 83, 15}, 15, kit::Color::clearColor(), colorWithHex(0xF33D3C));
  addSubview(redTitleLabel_);
  redDetailLabel_ =
      CreateWidget::createLabelWith({73, 56, width - 83, 60}, 13, kit::Color::clearColor(), colorWithHex(0x999999));
  redDetailLabel_->setNumberOfLines(0);
  redDetailLabel_->setLineBreakMode(kit::LineBreakMode::WordWrap);
  addSubview(redDetailLabel_);

  shareToWXBtn_ = kit::Button::buttonWithType(kit::ButtonType::Custom);
  // Leaves 110 points on each side: a card 320 wide gets a button of 100, and one of 220 or less
  // gets no visible button.
  const double buttonWidth = width - 220;
  shareToWXBtn_->setFrame({110, 116, buttonWidth, 40});
  shareToWXBtn_->setImage(resourceImage("3tag_sharegroup@2x", "png"), kit::ControlStateNormal);
  shareToWXBtn_->setTitle("分享到微信", kit::ControlStateNormal);
  shareToWXBtn_->setTitleColor(colorWithHex(0xFF4770), kit::ControlStateNormal);
  shareToWXBtn_->titleLabel()->setFont(vzfont::appFont(14));
  // At a button width of 100 the right inset is 85, which keeps the image in the leftmost 15
  // points; the title's left inset of 15 starts where the image ends.
  shareToWXBtn_->setImageEdgeInsets({0, 0, 0, buttonWidth - 15});
  shareToWXBtn_->setTitleEdgeInsets({0, 15, 0, 0});
  auto weak = weakSelf<getRed>();
  // The card owns the button and the button keeps this handler, so a strong capture would form a
  // cycle and the card would never be freed.
  shareToWXBtn_->addTarget(
      this,
      [weak] {
        if (auto card = weak.lock()) card->shareRed();
      },
      kit::ControlEventTouchUpInside);
  addSubview(shareToWXBtn_);
}

void getRed::getRedInfo(const nlohmann::json&) {
  const std::string name = kRewardName;
  redTitleLabel_->setText("恭喜获得 " + name + " ");
  redDetailLabel_->setText("亲已成功团到实惠！可以到个人中心查看获赠的" + name +
                           "。将红包分享给微信好友还会有更多惊喜呀！");
}

void getRed::shareRed() {
  // The delegate is held weakly; the local shared pointer keeps it alive during the call, and if
  // it is gone the tap does nothing.
  if (auto host = delegate()) host->shareRedForPaySuccee();
}

void getRed::drawRect(const kit::Rect&) {
  auto* context = kit::GraphicsContext::current();
  // There is nothing to draw on without a current graphics context.
  if (!context) return;
  context->setStrokeColor(kit::Color::rgb(0.949, 0.949, 0.949));
  context->setLineWidth(1);
  kit::Path line;
  line.moveTo({0, kSeparatorY});
  line.addLineTo({bounds().size.width, kSeparatorY});
  context->strokePath(line);
}
