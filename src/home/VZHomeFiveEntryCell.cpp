/*
 * Builds five tagged icon buttons with captions once, and on a fill chooses their pictures from
 * the theme or from local resources. The two sources are not mixed within a fill: the theme's
 * icons are used when their count equals that of the buttons. A tap travels from the button's tag
 * through buttonClick to the action block as an index.
 */
#include "home/VZHomeFiveEntryCell.h"

#include <cstdio>

#include "foundation/images/UIImage+Extend.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZScreen.h"
#include "foundation/views/VZScreenScale.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/system/Device.h"
#include "lq/images/WebImageViews.h"
#include "service/records/VZImageItem.h"
#include "service/session/VZThemeManager.h"
#include "ui/controls/VZFeedViews.h"

namespace {

constexpr long kEntries = 5;
constexpr const char* kCaptions[kEntries] = {"上门", "到店", "商家", "商城", "开店"};

}  // namespace

const char* VZHomeFiveEntryCell::caption(long index) {
  return index >= 0 && index < kEntries ? kCaptions[index] : "";
}

void VZHomeFiveEntryCell::initWithFrame(const kit::Rect& frame) {
  kit::CollectionViewCell::initWithFrame(frame);
  const auto& content = contentView();
  content->setBackgroundColor(kit::Color::whiteColor());
  const double w = vzscreen::width();
  // Made first, so the buttons added later lie over it.
  bgView_ = vzfeed::child<kit::ImageView>(content, {0, 0, w, 91});
  buttons_.reserve(kEntries);
  const double fifth = w / kEntries;
  for (long i = 0; i < kEntries; ++i) {
    auto button = kit::Button::buttonWithType(kit::ButtonType::Custom);
    // Centres a 40-point button in its fifth: at a width of 320 a fifth is 64, so the buttons
    // start at 12, 76, 140, 204 and 268.
    button->setFrame({fifth * static_cast<double>(i) + (fifth - 40) / 2, 13, 40, 40});
    button->setTag(kButtonTagBase + i);
    // The cell holds the buttons and they hold this callback, so a strong reference here would
    // keep the cell alive for good.
    std::weak_ptr<VZHomeFiveEntryCell> weak = self<VZHomeFiveEntryCell>();
    button->addTarget(
        this,
        [weak](kit::Control& sender) {
          if (auto me = weak.lock()) me->buttonClick(static_cast<kit::Button&>(sender));
        },
        kit::ControlEventTouchUpInside);
    content->addSubview(button);

    const kit::Rect b = button->frame();
    auto text = vzfeed::label(content, {b.origin.x, b.maxY() + 8, b.size.width, 13}, 13, 0x333333);
    text->setBackgroundColor(kit::Color::clearColor());
    text->setTextAlignment(kit::TextAlignment::Center);
    text->setText(kCaptions[i]);
    buttons_.push_back(button);
  }
}

void VZHomeFiveEntryCell::configEntryCellWith(const std::shared_ptr<kit::Object>&) {
  auto theme = VZThemeManager::shareInstance();
  const VZThemeIds& icons = theme->index_action_array();
  if (icons && icons->size() == buttons_.size()) {
    const std::string base = imageBaseAddress();
    for (size_t i = 0; i < buttons_.size(); ++i) {
      const auto& button = buttons_[i];
      // The icon already shown serves as the placeholder, so a refill does not blank the button
      // while the new one loads.
      lq::setImageWithURL(button, base + (*icons)[i] + "_1000_1000", kit::ControlStateNormal,
                          button->imageForState(kit::ControlStateNormal), lq::WebImageRefreshCached);
    }
    const VZThemeIds& bg = theme->index_action_bg();
    if (bg && !bg->empty()) {
      char size[64];
      // Asks for three times the width in points: 320 gives "_960_1000".
      std::snprintf(size, sizeof size, "_%.0f_1000", vzscreen::width() * 3);
      lq::setImageWithURL(bgView_, base + bg->front() + size, nullptr);
    } else {
      lq::cancelCurrentImageLoad(*bgView_);
      bgView_->setImage(nullptr);
    }
    return;
  }
  const char* suffix = vzscreenscale::suffix();
  for (size_t i = 0; i < buttons_.size(); ++i)
    buttons_[i]->setImage(resourceImage("index_action_" + std::to_string(i) + suffix, "png"), kit::ControlStateNormal);
  // A themed background still loading from an earlier fill must not appear behind the local icons.
  lq::cancelCurrentImageLoad(*bgView_);
  bgView_->setImage(nullptr);
}

void VZHomeFiveEntryCell::buttonClick(const kit::Button& button) {
  if (actionBlock_) actionBlock_(button.tag() - kButtonTagBase);
}
