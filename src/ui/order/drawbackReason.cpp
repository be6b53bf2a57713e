/*
 * Shows a list of reasons and changes a tick only when the delegate accepts the tap.
 * setReasonArray fills parallel vectors, so one index reaches a row's text, label, check image and
 * button, and the button's tag carries that index back to selectdrawback. The selected state lives
 * in the button; the image merely mirrors it. Rows are measured from the bounds, so the view needs
 * its width before the reasons are set.
 */
#include "ui/order/drawbackReason.h"

#include "foundation/values/VZIndex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZLabel.h"
#include "foundation/views/VZPlainView.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/core/Guard.h"
#include "kit/core/Transform3D.h"
#include "kit/graphics/GraphicsContext.h"
#include "kit/views/Animation.h"
#include "kit/views/Layer.h"

namespace {

constexpr const char* kUnticked = "3tag_reason_nor@2x";
constexpr const char* kTicked = "3tag_reason_sel@2x";

}  // namespace

void drawbackReason::initWithFrame(const kit::Rect& frame) {
  kit::View::initWithFrame(frame);
  vzview::panel(*this);
  setClipsToBounds(true);
  supportMultiple_ = true;
}

void drawbackReason::setReasonArray(const std::vector<std::string>& reasons) {
  // The parent view holds its subviews too, so clearing the vectors alone would leave the old rows
  // on screen.
  for (const auto& row : rows_) row->removeFromSuperview();
  for (const auto& check : checks_) check->removeFromSuperview();
  for (const auto& label : labels_) label->removeFromSuperview();
  rows_.clear();
  checks_.clear();
  labels_.clear();
  // 0 means no row was tapped yet; the rows' tags start at 800.
  lastTag_ = 0;
  reasonArray_ = reasons;
  const double w = bounds().size.width;
  for (size_t i = 0; i < reasons.size(); ++i) {
    const double y = kRowPitch * double(i);
    auto label = vzlabel::make({10, y, w - 50, kRowHeight}, 13, 0x999999);
    label->setText(reasons[i]);
    addSubview(label);
    labels_.push_back(label);

    auto check = vzview::picture({w - 30, y + 10, 20, 20}, kit::Image::imageNamed(kUnticked));
    check->setTag(long(kImageTag + int64_t(i)));
    addSubview(check);
    checks_.push_back(check);

    // The clear button is added last and covers the whole row, so a touch on the text or the check
    // mark lands on it.
    auto row = kit::Button::buttonWithType(kit::ButtonType::Custom);
    row->setFrame({0, y, w, kRowHeight});
    row->setBackgroundColor(kit::Color::clearColor());
    row->setTag(long(kControlTag + int64_t(i)));
    // The button keeps its action, so a strong pointer captured there would make the button own
    // itself and never be freed.
    std::weak_ptr<kit::Button> weakRow = row;
    row->addTarget(this,
                   std::function<void()>(kit::guard(weakSelf<drawbackReason>(),
                                                    [this, weakRow] {
                                                      if (auto r = weakRow.lock()) selectdrawback(r);
                                                    })),
                   kit::ControlEventTouchUpInside);
    addSubview(row);
    rows_.push_back(row);
  }
  kit::Rect f = frame();
  // The last row needs no gap below it: three reasons give 41 * 3 - 1 = 122. An empty list would
  // come out at -1, hence the separate 0.
  f.size.height = reasons.empty() ? 0 : kRowPitch * double(reasons.size()) - 1;
  setFrame(f);
  setNeedsDisplay();
  layoutIfNeeded();
}

void drawbackReason::drawRect(const kit::Rect&) {
  auto* context = kit::GraphicsContext::current();
  if (!context) return;
  context->setFillColor(kit::Color::white(0.949));
  const double w = bounds().size.width;
  // The first line covers 40.5 to 41.5, over the gap between two rows. With three reasons the last
  // one starts at 122.5, past the height of 122, and so does not show.
  for (size_t i = 0; i < reasonArray_.size(); ++i) context->fillRect({0, kRowPitch * double(i + 1) - 0.5, w, 1});
}

// Changes the picture only; callers set the button's selected state themselves, and the two must
// stay in step.
void drawbackReason::setCheck(size_t row, bool selected, bool animated) {
  const auto& check = checks_[row];
  check->setImage(kit::Image::imageNamed(selected ? kTicked : kUnticked));
  if (!animated) return;
  auto pop = kit::BasicAnimation::animationWithKeyPath("transform");
  pop->setFromValue(kit::Transform3D::scale(1.3, 1.3, 1));
  pop->setToValue(kit::Transform3D::scale(1.0, 1.0, 1));
  pop->setDuration(0.3);
  check->layer()->addAnimation(pop, "totate");
}

void drawbackReason::selectdrawback(const std::shared_ptr<kit::Button>& sender) {
  auto d = delegate();
  if (!d || !sender) return;
  const int64_t tag = sender->tag();
  // Tag 802 gives index 2. The check below it drops a button whose tag belongs to no present row.
  const int64_t index = tag - kControlTag;
  if (index < 0 || size_t(index) >= rows_.size()) return;
  // The state the tap would lead to; nothing is stored until the delegate has agreed to it.
  const bool now = !sender->isSelected();
  // A delegate that does not take the reasons leaves the rows as they are.
  if (!d->selectDrawBackReason(reasonArray_[size_t(index)], now)) return;
  sender->setSelected(now);
  setCheck(size_t(index), now, true);
  // If row 0 was tapped before and row 2 is now selected, lastTag_ is 800 and tag 802, so row 0 is
  // cleared without animation. Unselecting a row clears no other.
  if (!supportMultiple_ && now && lastTag_ != tag) {
    const int64_t last = lastTag_ - kControlTag;
    if (vzindex::within(rows_, last)) {
      rows_[size_t(last)]->setSelected(false);
      setCheck(size_t(last), false, false);
    }
  }
  lastTag_ = tag;
}

void drawbackReason::selectRow(size_t row) {
  // Takes the same path as a tap, so the delegate is asked here too and a second call for the row
  // unselects it.
  if (row < rows_.size()) selectdrawback(rows_[row]);
}

bool drawbackReason::isRowSelected(size_t row) const {
  return row < rows_.size() && rows_[row]->isSelected();
}
