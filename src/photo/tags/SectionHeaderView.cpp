/*
 * Draws a section header as a thin line with an opaque title label on top. The line is painted by
 * drawRect and the label is a subview, so the label covers the line's middle; initWithFrame must
 * run before a title is set, since it makes the label.
 */
#include "photo/tags/SectionHeaderView.h"

#include "foundation/views/VZLabel.h"
#include "kit/controls/Label.h"
#include "kit/graphics/GraphicsContext.h"
#include "kit/text/Font.h"

namespace {

constexpr uint32_t kBackground = 0x27242A;
constexpr double kLabelWidth = 94;

}  // namespace

void SectionHeaderView::initWithFrame(const kit::Rect& frame) {
  kit::CollectionReusableView::initWithFrame(frame);
  setBackgroundColor(kit::Color::hex(kBackground));
  createTagTypeLblWithFrame(frame);
}

void SectionHeaderView::createTagTypeLblWithFrame(const kit::Rect& frame) {
  tagTypeLbl_ = vzlabel::make({(frame.size.width - kLabelWidth) / 2, 0, kLabelWidth, frame.size.height},
                              kit::Font::system(16), kit::Color::hex(0xBD6EE1));
  // The fill repeats the header's own colour, so the line seems to break around the title.
  tagTypeLbl_->setBackgroundColor(kit::Color::hex(kBackground));
  tagTypeLbl_->setTextAlignment(kit::TextAlignment::Center);
  addSubview(tagTypeLbl_);
}

void SectionHeaderView::layoutSubviews() {
  kit::CollectionReusableView::layoutSubviews();
  // Headers are made before the layout sizes them: the label follows the header's size.
  const kit::Size size = bounds().size;
  // With a header 320 wide the label starts at (320 - 94) / 2 = 113.
  tagTypeLbl_->setFrame({(size.width - kLabelWidth) / 2, 0, kLabelWidth, size.height});
}

void SectionHeaderView::drawRect(const kit::Rect& /*rect*/) {
  auto* canvas = kit::GraphicsContext::current();
  if (!canvas) return;
  const kit::Size size = bounds().size;
  canvas->setFillColor(kit::Color::hex(0x3E3D3F));
  // At a height of 46 the half-point line runs from y 22.75 to 23.25.
  canvas->fillRect({10, size.height / 2 - 0.25, size.width - 20, 0.5});
}

void SectionHeaderView::setSectionTitle(const std::string& title) {
  sectionTitle_ = title;
  tagTypeLbl_->setText(title);
}
