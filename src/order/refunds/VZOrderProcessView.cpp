/*
 * Lays out a row of order steps across the screen width and repaints the marks when the selected
 * step changes. The initialiser stores its arguments before building the subviews, because the
 * layout reads them. Each mark is tagged 100 + i, and by that tag a later index change finds it
 * without rebuilding the row.
 */
#include "order/refunds/VZOrderProcessView.h"

#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/system/Device.h"
#include "ui/controls/VZFeedViews.h"

void VZOrderProcessView::initWithFrame(const kit::Rect& frame, int64_t numbers, int64_t selectedIndex,
                                       std::vector<std::string> strOfStatusArray) {
  kit::View::initWithFrame(frame);
  numberOfStatus_ = numbers;
  selectedIndex_ = selectedIndex;
  strOfStatusArray_ = std::move(strOfStatusArray);
  setUpViewsOfOrderProcessView();
}

// Distance between the left edges of neighbouring marks, with 30 points free at each side: a
// 374-point screen with four steps gives (374 - 74) / 3 = 100, so marks start at 30, 130, 230 and
// 330.
double VZOrderProcessView::spacing() const {
  const double w = kit::Screen::main().bounds().size.width;
  // With fewer than two steps the single mark sits at the left with a caption as wide as the row.
  return numberOfStatus_ > 1 ? (w - 60 - 14) / double(numberOfStatus_ - 1) : w - 60;
}

void VZOrderProcessView::setSelectedIndex(int64_t index) {
  selectedIndex_ = index;
  for (int64_t i = 0; i < numberOfStatus_; ++i) {
    if (auto mark = std::dynamic_pointer_cast<kit::Button>(viewWithTag(100 + i)))
      mark->setImage(kit::Image::imageNamed(i <= selectedIndex_ ? "statusHasDone" : "statusUnDone"),
                     kit::ControlStateNormal);
  }
}

void VZOrderProcessView::setUpViewsOfOrderProcessView() {
  const double w = kit::Screen::main().bounds().size.width;
  auto self = this->self<kit::View>();
  vzfeed::strip(self, {0, 65.5, w, 0.5}, 0xDFDFDF);
  const double s = spacing();
  for (int64_t i = 0; i < numberOfStatus_; ++i) {
    auto mark = kit::Button::buttonWithType(kit::ButtonType::Custom);
    mark->setFrame({s * double(i) + 30, 17, 14, 14});
    mark->setTag(100 + i);
    mark->setBackgroundColor(kit::Color::clearColor());
    mark->setImage(kit::Image::imageNamed(i <= selectedIndex_ ? "statusHasDone" : "statusUnDone"),
                   kit::ControlStateNormal);
    addSubview(mark);
    const kit::Rect m = mark->frame();
    if (i + 1 < numberOfStatus_) {
      // The line keeps 5 points clear of both marks: 10 for the gaps and 14 for the mark come off
      // the spacing.
      vzfeed::strip(self, {m.maxX() + 5, m.midY(), s - 10 - 14, 1}, 0xFEA8BB);
    }
    auto caption = vzfeed::label(self, {m.midX() - s / 2, m.maxY() + 5, s, 15}, 11, 0x666666);
    caption->setBackgroundColor(kit::Color::clearColor());
    caption->setTag(200 + i);
    caption->setTextAlignment(kit::TextAlignment::Center);
    // Steps beyond the supplied captions get an empty one.
    caption->setText(size_t(i) < strOfStatusArray_.size() ? strOfStatusArray_[size_t(i)] : "");
  }
}
