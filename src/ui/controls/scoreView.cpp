/*
 * Builds four equal title and value pairs across the width, keeping 37 points free at each side.
 * The titles are found again by tag for recolouring, while the value labels are kept in an array
 * that the setters and getters share. The initialiser taking `isLine` fills that array, so it must
 * run before values are set.
 */
#include "ui/controls/scoreView.h"

#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZLabel.h"
#include "kit/controls/Label.h"

namespace {
constexpr const char* kTitles[4] = {"形象", "守时", "效果", "服务"};

std::shared_ptr<kit::Label> smallLabel(const kit::Rect& frame, const kit::Color& color, const std::string& text) {
  auto label = vzlabel::clear(frame, vzfont::appFont(11), color);
  label->setTextAlignment(kit::TextAlignment::Center);
  label->setText(text);
  return label;
}
}  // namespace

void scoreView::initWithFrame(const kit::Rect& frame, bool isLine) {
  kit::View::initWithFrame(frame);
  setBackgroundColor(kit::Color::clearColor());
  const double width = frame.size.width;
  // A width of 314 gives pairs of 60 and halves of 30: titles start at 37, 97, 157 and 217, and
  // the last pair ends by 277.
  const double pair = (width - 74) / 4;
  const double half = (width - 74) / 8;
  for (size_t i = 0; i < labels_.size(); ++i) {
    const double x = static_cast<double>(i) * pair + 37;
    auto title = smallLabel({x, 0, half, 20}, colorWithHex(0xD7D7D7), kTitles[i]);
    title->setTag(kTitleTagBase + static_cast<long>(i));
    addSubview(title);
    // The value label shows its title's text until setLabelValue1 replaces it.
    auto value = smallLabel({x + half, 0, half - 1, 20}, colorWithHex(0xFFFFFF), kTitles[i]);
    addSubview(value);
    labels_[i] = value;
    // The last pair has no separator after it.
    if (isLine && i < 3) {
      auto line = kit::make<kit::View>();
      line->initWithFrame({value->frame().maxX() - 2, 4, 0.5, 12});
      line->setBackgroundColor(colorWithHex(0xFFFFFF, 0.75f));
      addSubview(line);
    }
  }
}

void scoreView::setTextColor(const std::optional<kit::Color>& color) {
  if (!color) return;
  textColor_ = color;
  // The value labels carry none of these tags, so they keep their white.
  for (long tag = kTitleTagBase; tag < kTitleTagBase + 4; ++tag) {
    if (auto title = std::dynamic_pointer_cast<kit::Label>(viewWithTag(tag))) title->setTextColor(*color);
  }
}

void scoreView::setLabelValue1(const std::string& value1, const std::string& value2, const std::string& value3,
                               const std::string& value4) {
  const std::string* values[4] = {&value1, &value2, &value3, &value4};
  for (size_t i = 0; i < labels_.size(); ++i) labels_[i]->setText(*values[i]);
}
