/*
 * Lays out a grid of share buttons with icons and captions, and reports a tap to the delegate as
 * the target's index. One loop builds everything from a table, so an entry's position decides its
 * place on screen, its tag and the number the delegate receives.
 */
#include "evaluation/VZEvalutionResultShareView.h"

#include "foundation/images/UIImage+Extend.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZLabel.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/core/Guard.h"
#include "kit/system/Device.h"

namespace {

struct Target {
  const char* icon;
  const char* name;
};
// The order is part of the contract with the delegate: moving an entry changes the index sent for
// it.
constexpr Target kTargets[] = {{"sinaIcon", "新浪微博"}, {"wxIcon", "微信好友"},    {"wxMomentsIcon", "微信朋友圈"},
                               {"qqIcon", "QQ好友"},     {"qqSpaceIcon", "QQ空间"}, {"facebookIcon", "facebook"}};

}  // namespace

void VZEvalutionResultShareView::initWithFrame(const kit::Rect& frame) {
  kit::View::initWithFrame(frame);
  setBackgroundColor(kit::Color::whiteColor());
  // Centres the grid: two steps of 95 and a last button of 50 make 240.
  const double left = (kit::Screen::main().bounds().size.width - 240) / 2;
  const auto weak = std::weak_ptr<kit::View>(self<kit::View>());
  for (long i = 0; i < static_cast<long>(std::size(kTargets)); ++i) {
    // Index 4 lands in column 1 of row 1, at left + 95 and 102 down.
    const double x = left + static_cast<double>(i % 3) * 95;
    const double y = static_cast<double>(i / 3) * 102;
    auto button = kit::Button::buttonWithType(kit::ButtonType::Custom);
    button->setFrame({x, y, 50, 50});
    button->setTag(i);
    button->addTarget(
        this,
        [weak, i] {
          auto me = std::dynamic_pointer_cast<VZEvalutionResultShareView>(weak.lock());
          if (!me) return;
          if (auto d = me->delegate()) d->share(i);
        },
        kit::ControlEventTouchUpInside);
    auto icon = kit::make<kit::ImageView>();
    icon->initWithFrame(button->frame());
    icon->setContentMode(kit::ContentMode::ScaleAspectFill);
    icon->setClipsToBounds(true);
    icon->setImage(resourceImage(std::string(kTargets[i].icon) + "@2x", "png"));
    addSubview(icon);
    // Added after the icon with the same frame, so the button lies on top and receives the tap.
    addSubview(button);
    // Centres the 60-point caption under the 50-point icon: 25 to its middle, then 30 back.
    auto label = vzlabel::make({x + 25 - 30, y + 55, 60, 15}, 12, 0x333333);
    label->setTextAlignment(kit::TextAlignment::Center);
    label->setText(kTargets[i].name);
    addSubview(label);
    buttons_.push_back(button);
  }
}
