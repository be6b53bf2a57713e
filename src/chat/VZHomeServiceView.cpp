/*
 * Lays out the customer-service popup once, in initWithTitles, with fixed frames computed from the
 * screen size and the number of titles. The header buttons and the rows all come from addChoice,
 * which ties each button to an index; a tap runs selectIndex, which reports that index and then
 * closes the popup. The backdrop button goes straight to dismiss, so closing that way reports
 * nothing.
 */
#include "chat/VZHomeServiceView.h"

#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/system/Device.h"
#include "kit/views/Window.h"

namespace {
constexpr double kHeaderHeight = 44;
constexpr double kHeaderButtonHeight = 60;
constexpr const char* kHeaderTitles[] = {"在线客服", "客服电话"};

std::shared_ptr<kit::View> line(const kit::Rect& frame) {
  auto view = kit::make<kit::View>();
  view->initWithFrame(frame);
  view->setBackgroundColor(colorWithHex(0xEAEAEA));
  return view;
}
}  // namespace

void VZHomeServiceView::initWithTitles(const std::vector<std::string>& titles,
                                       const std::optional<std::vector<kit::ImagePtr>>& images) {
  const kit::Rect screen = kit::Screen::main().bounds();
  kit::View::initWithFrame(screen);
  // The transparency sits in the background colour rather than in the view, so the card on top
  // stays opaque.
  setBackgroundColor(colorWithHex(0x000000, 0.4f));

  // The backdrop: a tap outside the card closes the popup.
  auto backdrop = kit::Button::buttonWithType(kit::ButtonType::Custom);
  backdrop->setFrame(bounds());
  // The popup owns its buttons, so a strong capture would keep it alive for good.
  std::weak_ptr<VZHomeServiceView> weak = self<VZHomeServiceView>();
  backdrop->addTarget(
      this,
      [weak](kit::Control&) {
        if (auto me = weak.lock()) me->dismiss();
      },
      kit::ControlEventTouchUpInside);
  // Added before the card, the backdrop lies beneath it, and taps on the card do not reach it.
  addSubview(backdrop);

  const double width = screen.size.width - 60;
  // Three titles give 44 + 60 + 3 * 44 = 236 points; on a screen 568 high the card then starts at
  // (568 - 236) / 2 = 166. Nothing limits the height, so a long list makes the card taller than
  // the screen.
  const double height = kHeaderHeight + kHeaderButtonHeight + kRowHeight * static_cast<double>(titles.size());
  card_ = kit::make<kit::View>();
  card_->initWithFrame({30, (screen.size.height - height) / 2, width, height});
  card_->setBackgroundColor(kit::Color::whiteColor());
  card_->layer()->setCornerRadius(6);
  // Without clipping, the square corners of the buttons and lines would show past the rounded
  // ones.
  card_->setClipsToBounds(true);
  addSubview(card_);

  titleLabel_ = kit::make<kit::Label>();
  titleLabel_->initWithFrame({0, 0, width, kHeaderHeight});
  titleLabel_->setText("客服中心");
  titleLabel_->setFont(vzfont::appFont(16));
  titleLabel_->setTextColor(colorWithHex(0x333333));
  titleLabel_->setTextAlignment(kit::TextAlignment::Center);
  card_->addSubview(titleLabel_);
  card_->addSubview(line({0, kHeaderHeight - 0.5, width, 0.5}));

  for (long i = 0; i < 2; ++i) {
    auto button = addChoice(kHeaderTitles[i], nullptr,
                            {width / 2 * static_cast<double>(i), kHeaderHeight, width / 2, kHeaderButtonHeight}, i);
    // Replaces the dark title colour addChoice gives every button.
    button->setTitleColor(colorWithHex(0xFF4770), kit::ControlStateNormal);
  }
  // The divider runs from 54 to 94, leaving 10 points free at each end of the button row.
  card_->addSubview(line({width / 2, kHeaderHeight + 10, 0.5, kHeaderButtonHeight - 20}));
  double y = kHeaderHeight + kHeaderButtonHeight;
  for (size_t row = 0; row < titles.size(); ++row) {
    card_->addSubview(line({0, y, width, 0.5}));
    // A missing or too short picture list gives null, and the row is made without a picture.
    const kit::ImagePtr image = images && row < images->size() ? (*images)[row] : nullptr;
    // Indexes 0 and 1 belong to the header buttons, so the first row reports 2. Because choices
    // are added in this order, an index is also the button's position in buttons_.
    addChoice(titles[row], image, {0, y, width, kRowHeight}, 2 + static_cast<long>(row));
    y += kRowHeight;
  }
}

std::shared_ptr<kit::Button> VZHomeServiceView::addChoice(const std::string& title, const kit::ImagePtr& image,
                                                          const kit::Rect& frame, long index) {
  auto button = kit::Button::buttonWithType(kit::ButtonType::Custom);
  button->setFrame(frame);
  button->setTitle(title, kit::ControlStateNormal);
  button->setTitleColor(colorWithHex(0x333333), kit::ControlStateNormal);
  button->titleLabel()->setFont(vzfont::appFont(15));
  if (image) button->setImage(image, kit::ControlStateNormal);
  button->setTag(index);
  std::weak_ptr<VZHomeServiceView> weak = self<VZHomeServiceView>();
  button->addTarget(
      this,
      [weak, index](kit::Control&) {
        if (auto me = weak.lock()) me->selectIndex(index);
      },
      kit::ControlEventTouchUpInside);
  card_->addSubview(button);
  buttons_.push_back(button);
  return button;
}

void VZHomeServiceView::show() {
  auto window = kit::Window::keyWindow();
  if (!window) return;
  // From here the window's view tree holds the popup, and dismiss releases it by removing it from
  // there.
  window->addSubview(self<VZHomeServiceView>());
}

void VZHomeServiceView::dismiss() {
  removeFromSuperview();
}

void VZHomeServiceView::selectIndex(long index) {
  // The callback or dismiss may drop the last other reference to the popup; this one keeps it
  // alive until the method ends.
  auto keep = self<VZHomeServiceView>();
  // The choice is reported while the popup is still on screen. Without a callback the tap just
  // closes it.
  if (selectRowAtIndex_) selectRowAtIndex_(index);
  dismiss();
}
