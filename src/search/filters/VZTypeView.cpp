/*
 * Lays out a row of equal tab buttons and keeps one of them highlighted. setTitles creates the
 * buttons from the width of the frame, so the frame must be set first. Taps and
 * buttonSelectedAtIndex both go through typeButtonSelected, which moves the highlight and then
 * tells the delegate. The separators are painted by drawRect in the gaps that the buttons leave.
 */
#include "search/filters/VZTypeView.h"

#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "kit/controls/Button.h"
#include "kit/graphics/GraphicsContext.h"
#include "kit/graphics/Path.h"

void VZTypeView::initWithFrame(const kit::Rect& frame) {
  kit::View::initWithFrame(frame);
  setBackgroundColor(colorWithHex(0xF2F2F2));
  layer()->setBorderWidth(1);
  layer()->setBorderColor(titleColor());
  setClipsToBounds(true);
  layer()->setCornerRadius(4);
}

kit::Color VZTypeView::titleColor() {
  return colorWithHex(0x8D888A);
}

void VZTypeView::setTitles(const std::vector<std::string>& titles) {
  if (titles.empty()) return;
  titles_ = titles;
  const double count = static_cast<double>(titles.size());
  const double width = frame().width() / count, height = frame().height();
  for (size_t i = 0; i < titles.size(); ++i) {
    auto button = kit::Button::buttonWithType(kit::ButtonType::Custom);
    // Each button gives up half a point on both sides for the separator. In a 300-point view with
    // three tabs, tab 0 covers 0.5 to 99.5 and tab 1 starts at 100.5, leaving a one-point gap
    // around x 100.
    button->setFrame({static_cast<double>(i) * width + 0.5, 0, width - 1, height});
    button->setTitle(titles[i], kit::ControlStateNormal);
    button->setTitleColor(kit::Color::whiteColor(), kit::ControlStateSelected);
    button->setTitleColor(colorWithHex(0x666666), kit::ControlStateNormal);
    button->setTag(kTabTag + static_cast<long>(i));
    button->titleLabel()->setFont(vzfont::appFont(13));
    // The action is stored in the button itself, so capturing the shared pointer would make the
    // button own itself.
    auto* raw = button.get();
    button->addTarget(
        this, [this, raw] { typeButtonSelected(*raw); }, kit::ControlEventTouchUpInside);
    addSubview(button);
    buttons_.push_back(std::move(button));
  }
  // The separators depend on the number of titles and have to be drawn again.
  setNeedsDisplay();
}

void VZTypeView::buttonSelectedAtIndex(size_t index) {
  // An index past the last tab is ignored.
  if (index < buttons_.size()) typeButtonSelected(*buttons_[index]);
}

void VZTypeView::typeButtonSelected(kit::Button& button) {
  // Choosing the highlighted tab again does nothing, so the delegate is not told twice.
  if (button.isSelected()) return;
  button.setSelected(true);
  button.setBackgroundColor(titleColor());
  for (const auto& other : buttons_) {
    if (other->tag() == button.tag()) continue;
    other->setSelected(false);
    other->setBackgroundColor(colorWithHex(0xF2F2F2));
  }
  // The tag gives back the index: 22 - 20 is tab 2.
  if (auto d = delegate()) d->typeSelectedIndex(button.tag() - kTabTag);
}

std::vector<double> VZTypeView::separatorPositions() const {
  std::vector<double> xs;
  const double step = titles_.empty() ? 0 : bounds().width() / static_cast<double>(titles_.size());
  // Starting at 1 leaves out both outer edges: three titles over 300 points give 100 and 200, and
  // a single title gives none.
  for (size_t i = 1; i < titles_.size(); ++i) xs.push_back(static_cast<double>(i) * step);
  return xs;
}

void VZTypeView::drawRect(const kit::Rect&) {
  auto* context = kit::GraphicsContext::current();
  if (!context) return;
  // The same colour as titleColor(), 0x8D888A, written as 141, 136 and 138 out of 255.
  context->setStrokeColor(kit::Color{141 / 255.0, 136 / 255.0, 138 / 255.0, 1});
  context->setLineWidth(1);
  for (double x : separatorPositions()) {
    kit::Path path;
    path.moveTo({x, 0});
    path.addLineTo({x, bounds().height()});
    context->strokePath(path);
  }
}
