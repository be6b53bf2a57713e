/*
 * Builds and draws the views that stand for annotations on a map: a dot, a user dot with an
 * accuracy ring, or a pin. Initialising fixes the view's size, and the drawing code uses
 * coordinates that match it. Selecting a view builds its callout as a subview from the
 * annotation's current texts, and deselecting removes it.
 */
#include "amap/MAAnnotationView.h"

#include <algorithm>

#include "kit/controls/Label.h"
#include "kit/graphics/GraphicsContext.h"
#include "kit/graphics/Path.h"

namespace {

constexpr double kCalloutPadding = 8;
constexpr double kCalloutMaxWidth = 240;

// The label is measured last, because its size depends on the font and the text set before.
std::shared_ptr<kit::Label> calloutLabel(const std::string& text, const kit::Font& font, kit::Color color) {
  auto label = kit::make<kit::Label>();
  label->initWithFrame({});
  label->setFont(font);
  label->setTextColor(color);
  label->setText(text);
  label->sizeToFit();
  return label;
}

// A white rounded box above the view with the title and, beneath it, the subtitle.
std::shared_ptr<kit::View> makeCallout(const MAAnnotation& annotation) {
  std::vector<std::shared_ptr<kit::Label>> lines;
  if (annotation.title())
    lines.push_back(calloutLabel(*annotation.title(), kit::Font::boldSystem(15), kit::Color::hex(0x333333)));
  if (annotation.subtitle())
    lines.push_back(calloutLabel(*annotation.subtitle(), kit::Font::system(12), kit::Color::hex(0x666666)));
  double width = 0, height = kCalloutPadding;
  // The widest line sets the width, up to 240 - 2 * 8 = 224 points, so the box is never wider than
  // 240.
  for (const auto& l : lines)
    width = std::max(width, std::min(l->frame().size.width, kCalloutMaxWidth - 2 * kCalloutPadding));
  auto box = kit::make<kit::View>();
  box->initWithFrame({});
  box->setBackgroundColor(kit::Color::white(1));
  box->layer()->setCornerRadius(6);
  box->layer()->setBorderWidth(0.5);
  box->layer()->setBorderColor(kit::Color::white(0.7));
  for (const auto& l : lines) {
    l->setFrame({kCalloutPadding, height, width, l->frame().size.height});
    box->addSubview(l);
    height += l->frame().size.height + 2;
  }
  box->setFrame({0, 0, width + 2 * kCalloutPadding, height + kCalloutPadding - 2});
  return box;
}

}  // namespace

void MAAnnotationView::initWithAnnotation(std::shared_ptr<MAAnnotation> annotation,
                                          std::optional<std::string> reuseIdentifier) {
  initWithFrame({0, 0, 16, 16});
  setBackgroundColor(kit::Color::clearColor());
  annotation_ = std::move(annotation);
  reuseIdentifier_ = std::move(reuseIdentifier);
}

void MAAnnotationView::setSelected(bool selected, bool animated) {
  (void)animated;
  selected_ = selected;
  // An open callout is always dropped first, so selecting a selected view again rebuilds it with
  // the present title and subtitle instead of stacking a second one.
  if (callout_) {
    callout_->removeFromSuperview();
    callout_.reset();
  }
  if (!selected || !canShowCallout_ || !annotation_) return;
  callout_ = makeCallout(*annotation_);
  const kit::Size size = callout_->frame().size;
  // The frame is in this view's own points, so a negative y lies above it. For a view 16 wide and
  // a callout of 100 by 50 without offset, x is -42 and y is -54, which leaves a gap of 4.
  callout_->setFrame({(frame().size.width - size.width) / 2 + calloutOffset_.x, -size.height - 4 + calloutOffset_.y,
                      size.width, size.height});
  addSubview(callout_);
}

void MAAnnotationView::setUserRepresentation(const MAUserLocationRepresentation& r, double ringRadius) {
  user_ = r;
  ringRadius_ = ringRadius;
  setNeedsDisplay();
}

void MAAnnotationView::drawRect(const kit::Rect&) {
  auto* gc = kit::GraphicsContext::current();
  if (!gc) return;
  const kit::Rect b = bounds();
  const kit::Point c{b.size.width / 2, b.size.height / 2};
  // The ring is painted before the dot so that the dot stays visible on top; a radius of zero
  // draws none.
  if (user_ && user_->showsAccuracyRing && ringRadius_ > 0) {
    const kit::Rect ring{c.x - ringRadius_, c.y - ringRadius_, 2 * ringRadius_, 2 * ringRadius_};
    gc->setFillColor(user_->fillColor);
    gc->fillEllipse(ring);
    gc->setStrokeColor(user_->strokeColor);
    gc->setLineWidth(user_->lineWidth);
    gc->strokeEllipse(ring);
  }
  // The dot: white rim, blue centre for the user; a grey dot for any other annotation.
  gc->setFillColor(kit::Color::white(1));
  gc->fillEllipse({c.x - 8, c.y - 8, 16, 16});
  gc->setFillColor(user_ ? kit::Color::rgb(0.1, 0.5, 1.0) : kit::Color::white(0.45));
  gc->fillEllipse({c.x - 6, c.y - 6, 12, 12});
}

void MAPinAnnotationView::initWithAnnotation(std::shared_ptr<MAAnnotation> annotation,
                                             std::optional<std::string> reuseIdentifier) {
  // The base call sets a frame of 16 by 16, so the pin's taller frame has to be set after it.
  MAAnnotationView::initWithAnnotation(std::move(annotation), std::move(reuseIdentifier));
  setFrame({0, 0, 16, 32});
  setCenterOffset({0, -16});  // the pin's foot on the point
}

void MAPinAnnotationView::drawRect(const kit::Rect&) {
  auto* gc = kit::GraphicsContext::current();
  if (!gc) return;
  // The order follows the values of MAPinAnnotationColor, which index this table; the clamp below
  // keeps a value outside the enum within it.
  static const kit::Color kColors[] = {kit::Color::rgb(0.9, 0.1, 0.1), kit::Color::rgb(0.1, 0.7, 0.2),
                                       kit::Color::rgb(0.55, 0.2, 0.8)};
  gc->setFillColor(kit::Color::white(0.3));
  // The stem goes first, so the head, which reaches down to y = 14, covers its top.
  gc->fillRect({7, 12, 2, 20});
  gc->setFillColor(kColors[std::clamp(static_cast<int>(pinColor()), 0, 2)]);
  gc->fillEllipse({1, 0, 14, 14});
}
