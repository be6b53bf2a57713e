#include "foundation/views/UIView+Tips.h"

#include <cfloat>

#include "foundation/values/VZStringUtil.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZLabel.h"
#include "foundation/views/VZPlainView.h"
#include "kit/controls/Label.h"
#include "kit/core/RunLoop.h"
#include "kit/system/Device.h"

std::shared_ptr<kit::Window> mainWindow(const kit::View&) {
  if (auto key = kit::Window::keyWindow()) return key;
  auto windows = kit::Window::windows();
  return windows.empty() ? nullptr : windows.front();
}

void showErrorTips(const kit::View& view, const std::string& text) {
  auto w = mainWindow(view);
  if (!w) return;
  kit::Rect screen = kit::Screen::main().bounds();
  double W = screen.width(), H = screen.height();
  auto backdrop = vzview::filled({0, 0, W, H}, kit::Color::clearColor());
  backdrop->setAlpha(0);
  // A toast only tells: taps go through it to what it lies over.
  backdrop->setUserInteractionEnabled(false);
  w->addSubview(backdrop);

  kit::Font font = vzfont::appFont(14);
  double h = VZStringUtil::getSizeWith(text, font, {W - 116, FLT_MAX}).height;
  auto label = vzlabel::make({58, (H - h) / 2, W - 116, h + 30}, font, kit::Color::whiteColor());
  label->setNumberOfLines(0);
  label->setTextAlignment(kit::TextAlignment::Center);
  label->setBackgroundColor(kit::Color{0, 0, 0, 0.7});
  label->setText(text);
  backdrop->addSubview(label);

  std::weak_ptr<kit::View> weak = backdrop;
  kit::View::animateWithDuration(0.3, [backdrop] { backdrop->setAlpha(1); });
  // Faded out when its time is up, not by an animation delayed until then: a delayed animation
  // takes the view's alpha to its end at once, and the toast would be seen for no time at all.
  kit::RunLoop::main().performAfter(
      1.5,
      [weak] {
        auto b = weak.lock();
        if (!b) return;
        kit::View::animateWithDuration(
            0.3, 0, kit::ViewAnimationOptionCurveEaseOut, [b] { b->setAlpha(0); },
            [weak](bool) {
              if (auto gone = weak.lock()) gone->removeFromSuperview();
            });
      },
      backdrop.get(), kit::View::kTimedHideAction);
}

void showLocationError(const kit::View& view, const std::optional<kit::Error>& error) {
  if (!error) return;
  int64_t code = error->code;
  if (code == 0 || code == 2) {
    showErrorTips(view, "定位失败,请检查您当前的网络情况");
  } else if (code == 1 || (code >= 3 && code <= 17)) {
    showErrorTips(view, "定位失败,请在设置-隐私-定位服务中打开甲漆坊");
  }
}
