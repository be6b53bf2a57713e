/*
 * Assembles the controls of a share panel and moves the finished panel. The title and the cancel
 * bar are returned for the caller to add, while targetFace adds its button and caption to the item
 * it is given. slidePanel makes the same frame change inside an animation or directly, so both
 * ways end in the same position.
 */
#include "ui/share/VZShareSheetParts.h"

#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZLabel.h"
#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "ui/controls/VZFeedViews.h"

namespace vzsharesheet {

TargetFace targetFace(kit::View& item, const std::string& text, const kit::ImagePtr& image,
                      const kit::Rect& captionFrame, std::function<void()> tapped) {
  TargetFace face;
  face.button = kit::Button::buttonWithType(kit::ButtonType::Custom);
  face.button->setFrame(kit::Rect{10, 0, 50, 50});
  face.button->setImage(image, kit::ControlStateNormal);
  face.button->setImage(image, kit::ControlStateHighlighted);
  // The item owns the button and the button keeps this closure, so `tapped` should hold the item
  // weakly, as ButtonView does.
  face.button->addTarget(&item, std::move(tapped), kit::ControlEventTouchUpInside);
  item.addSubview(face.button);
  face.caption = vzlabel::make(captionFrame, 11, 0x333333);
  face.caption->setText(text);
  face.caption->setTextAlignment(kit::TextAlignment::Center);
  item.addSubview(face.caption);
  return face;
}

std::shared_ptr<kit::Label> titleLabel(double width, double height, const std::string& text) {
  auto label = vzlabel::make(kit::Rect{0, 0, width, height}, 16, 0x333333);
  label->setText(text);
  label->setTextAlignment(kit::TextAlignment::Center);
  return label;
}

std::shared_ptr<kit::Button> cancelButton(const kit::Rect& frame, double ruleHeight, const void* target,
                                          std::function<void()> onCancel) {
  auto button = kit::Button::buttonWithType(kit::ButtonType::Custom);
  button->setFrame(frame);
  button->setTitle("取消", kit::ControlStateNormal);
  button->setTitle("取消", kit::ControlStateHighlighted);
  button->setTitleColor(kit::Color::redColor(), kit::ControlStateNormal);
  button->titleLabel()->setFont(vzfont::appFont(16));
  button->addTarget(target, std::move(onCancel), kit::ControlEventTouchUpInside);
  // The rule takes its width from the frame passed in. VZActivityView therefore passes the full
  // width with zero height and later changes only the position and height.
  auto rule = vzfeed::strip(button, kit::Rect{0, 0, frame.size.width, ruleHeight}, 0xDFDFDF);
  return button;
}

void slidePanel(const std::shared_ptr<kit::View>& panel, double y, bool animated, std::function<void()> alongside,
                std::function<void(bool)> done) {
  // The copy of the panel pointer keeps the view alive until an animation has finished with the
  // closure.
  auto slide = [panel, y, alongside = std::move(alongside)] {
    if (alongside) alongside();
    // Without a panel the accompanying change has still run; only the move is left out.
    if (!panel) return;
    auto frame = panel->frame();
    frame.origin.y = y;
    panel->setFrame(frame);
  };
  if (animated) {
    kit::View::animateWithDuration(kSlideDuration, slide, done);
  } else {
    slide();
    // With no animation to wait for, the completion runs before this function returns and is told
    // the slide finished.
    if (done) done(true);
  }
}

}  // namespace vzsharesheet
