/*
 * Keeps a list of segments and the index of the selected one, and draws and hit-tests them through
 * one shared geometry, rectForSegmentAtIndex. Edits to the list adjust selected_ so that it stays
 * either kNoSegment or a valid index, which drawing relies on. A tap is mapped to a segment,
 * checked against the enabled flags, and then reported as value changed; selecting from code sends
 * no event. The animated flags are ignored.
 */
#include "kit/controls/SegmentedControl.h"

#include <algorithm>

#include "kit/graphics/GraphicsContext.h"
#include "kit/graphics/Image.h"
#include "kit/graphics/Path.h"
#include "kit/text/Font.h"
#include "kit/text/TextMeasurer.h"
#include "kit/views/Touch.h"

namespace kit {

void SegmentedControl::initWithItems(const std::vector<std::string>& titles) {
  for (const auto& t : titles) segments_.push_back({t, nullptr});
  initWithFrame({0, 0, 0, 29});
}

void SegmentedControl::insertSegmentWithTitle(const std::string& title, size_t index, bool) {
  // An index past the end appends.
  index = std::min(index, segments_.size());
  segments_.insert(segments_.begin() + static_cast<std::ptrdiff_t>(index), Segment{title, nullptr});
  // The selection follows its segment: with 1 selected, inserting at 1 moves it to 2. No selection
  // is -1, below every index, so it stays as it is.
  if (selected_ >= static_cast<long>(index)) ++selected_;
  setNeedsDisplay();
}

void SegmentedControl::insertSegmentWithImage(ImagePtr image, size_t index, bool) {
  index = std::min(index, segments_.size());
  segments_.insert(segments_.begin() + static_cast<std::ptrdiff_t>(index), Segment{{}, std::move(image)});
  if (selected_ >= static_cast<long>(index)) ++selected_;
  setNeedsDisplay();
}

void SegmentedControl::removeSegmentAtIndex(size_t index, bool) {
  if (index >= segments_.size()) return;
  segments_.erase(segments_.begin() + static_cast<std::ptrdiff_t>(index));
  // Removing the selected segment clears the selection; removing one before it shifts the index
  // down, so 2 becomes 1 when segment 0 goes.
  if (selected_ == static_cast<long>(index))
    selected_ = kNoSegment;
  else if (selected_ > static_cast<long>(index))
    --selected_;
  setNeedsDisplay();
}

void SegmentedControl::removeAllSegments() {
  segments_.clear();
  selected_ = kNoSegment;
  setNeedsDisplay();
}

void SegmentedControl::setTitle(const std::string& title, size_t segment) {
  if (segment < segments_.size()) segments_[segment].title = title, setNeedsDisplay();
}

std::string SegmentedControl::titleForSegmentAtIndex(size_t segment) const {
  return segment < segments_.size() ? segments_[segment].title : std::string();
}

void SegmentedControl::setImage(ImagePtr image, size_t segment) {
  if (segment < segments_.size()) segments_[segment].image = std::move(image), setNeedsDisplay();
}

ImagePtr SegmentedControl::imageForSegmentAtIndex(size_t segment) const {
  return segment < segments_.size() ? segments_[segment].image : nullptr;
}

void SegmentedControl::setWidth(double width, size_t segment) {
  if (segment < segments_.size()) segments_[segment].width = width, setNeedsDisplay();
}

double SegmentedControl::widthForSegmentAtIndex(size_t segment) const {
  return segment < segments_.size() ? segments_[segment].width : 0;
}

// Disabling blocks taps only: a selected segment stays selected, and code can still select a
// disabled one.
void SegmentedControl::setEnabled(bool enabled, size_t segment) {
  if (segment < segments_.size()) segments_[segment].enabled = enabled, setNeedsDisplay();
}

bool SegmentedControl::isEnabledForSegmentAtIndex(size_t segment) const {
  return segment < segments_.size() && segments_[segment].enabled;
}

void SegmentedControl::setSelectedSegmentIndex(long index) {
  // kNoSegment is accepted and clears the selection; other values out of range leave it unchanged.
  if (index < kNoSegment || index >= static_cast<long>(segments_.size())) return;
  selected_ = index;
  setNeedsDisplay();
}

// There is no fallback to the normal state here: a state without attributes of its own gives
// nullopt.
std::optional<TextAttributes> SegmentedControl::titleTextAttributesForState(unsigned state) const {
  auto it = titleAttributes_.find(state);
  if (it == titleAttributes_.end()) return std::nullopt;
  return it->second;
}

Rect SegmentedControl::rectForSegmentAtIndex(size_t segment) const {
  Rect b = bounds();
  if (segment >= segments_.size()) return {};
  double fixed = 0;
  size_t flexible = 0;
  for (const auto& s : segments_) {
    if (s.width > 0)
      fixed += s.width;
    else
      ++flexible;
  }
  // In 320 points, widths of 120, 0 and 0 leave 200 for two flexible segments, so each gets 100
  // and the last starts at 220. When the fixed widths use up the bounds the share is 0, and fixed
  // segments may run past the right edge.
  double share = flexible ? std::max(0.0, b.width() - fixed) / static_cast<double>(flexible) : 0;
  double x = b.x();
  for (size_t i = 0; i < segment; ++i) x += segments_[i].width > 0 ? segments_[i].width : share;
  double w = segments_[segment].width > 0 ? segments_[segment].width : share;
  return {x, b.y(), w, b.height()};
}

long SegmentedControl::segmentAtPoint(Point p) const {
  for (size_t i = 0; i < segments_.size(); ++i)
    if (rectForSegmentAtIndex(i).contains(p)) return static_cast<long>(i);
  return kNoSegment;
}

void SegmentedControl::touchesEnded(const TouchList& touches, const Event* event) {
  // Keeps the control alive if a handler releases it while the event is sent.
  auto keep = self<SegmentedControl>();
  long hit = touches.empty() ? kNoSegment : segmentAtPoint(touches.front()->locationInView(this));
  Control::touchesEnded(touches, event);
  if (hit == kNoSegment || !isEnabled() || !segments_[static_cast<size_t>(hit)].enabled) return;
  // Tapping the selected segment again sends nothing, except in a momentary control, where each
  // tap counts.
  if (hit == selected_ && !momentary_) return;
  selected_ = momentary_ ? kNoSegment : hit;
  setNeedsDisplay();
  if (momentary_) {
    // A momentary control reports the tapped segment while it sends the event.
    selected_ = hit;
    sendActionsForControlEvents(ControlEventValueChanged);
    // This also drops any selection a handler made during the event.
    selected_ = kNoSegment;
  } else {
    sendActionsForControlEvents(ControlEventValueChanged);
  }
}

void SegmentedControl::drawRect(const Rect&) {
  auto* gc = GraphicsContext::current();
  if (!gc || segments_.empty()) return;
  const Color tint = tintColor();
  const Rect b = bounds();
  // The inset of half a point keeps the one-point stroke, which is centred on its path, inside the
  // bounds.
  const Rect outline{b.x() + 0.5, b.y() + 0.5, b.width() - 1, b.height() - 1};
  constexpr double kCorner = 4;
  gc->save();
  if (!isEnabled()) gc->setAlpha(0.5);
  // This inner save limits the rounded clip to the fill and dividers. The outline is stroked after
  // the restore, as the clip would cut away the outer half of its line.
  gc->save();
  gc->clipToPath(Path::roundedRect(outline, kCorner));
  if (selected_ != kNoSegment) {
    gc->setFillColor(tint);
    gc->fillRect(rectForSegmentAtIndex(static_cast<size_t>(selected_)));
  }
  gc->setFillColor(tint);
  // Starting at 1 draws lines between segments only. Each is centred on the boundary: one at 100
  // covers 99.5 to 100.5.
  for (size_t i = 1; i < segments_.size(); ++i) {
    const Rect r = rectForSegmentAtIndex(i);
    gc->fillRect({r.x() - 0.5, b.y(), 1, b.height()});
  }
  gc->restore();
  gc->setStrokeColor(tint);
  gc->setLineWidth(1);
  gc->strokePath(Path::roundedRect(outline, kCorner));

  const Font font = Font::system(13);
  for (size_t i = 0; i < segments_.size(); ++i) {
    const auto& segment = segments_[i];
    const Rect r = rectForSegmentAtIndex(i);
    const bool chosen = static_cast<long>(i) == selected_;
    gc->save();
    if (!segment.enabled) gc->setAlpha(0.5);
    // An image takes the place of the title when a segment has both.
    if (segment.image) {
      const Size size = segment.image->size();
      gc->drawImage(*segment.image, {r.midX() - size.width / 2, r.midY() - size.height / 2, size.width, size.height});
    } else if (!segment.title.empty()) {
      TextAttributes attributes;
      if (auto own = titleTextAttributesForState(chosen ? ControlStateSelected : ControlStateNormal)) attributes = *own;
      // Attributes set without a colour still get the standard one for the segment's state.
      if (!attributes.foregroundColor) attributes.foregroundColor = chosen ? Color::whiteColor() : tint;
      const Font& shown = attributes.font ? *attributes.font : font;
      AttributedString text(segment.title, attributes);
      TextLayoutOptions options;
      options.numberOfLines = 1;
      options.lineBreakMode = LineBreakMode::TruncateTail;
      options.alignment = TextAlignment::Center;
      options.maxSize = {r.width() - 8, 0};
      // The measured height centres the line: text 16 high in a segment 29 high starts 6.5 from
      // the top.
      const double height = TextMeasurer::current().measure(text, shown, options).size.height;
      gc->drawText(text, {r.x() + 4, r.midY() - height / 2, r.width() - 8, height}, shown, options);
    }
    gc->restore();
  }
  gc->restore();
}

}  // namespace kit
