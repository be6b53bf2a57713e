/*
 * Drives one tappable item whose look follows a numeric state. A tap picks the next state of a
 * cycle, tells the delegate, and lets resetState store the state and fetch the matching title and
 * image from the data source before the delegate hears again. The label and image view are made on
 * first use, so layout code reaches them through their accessors. Data source and delegate are
 * held weakly, and the item copes with either being gone.
 */
#include "ui/controls/VZExtendItemView.h"

#include <algorithm>

#include "foundation/values/VZStringUtil.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZLabel.h"
#include "kit/core/Make.h"

namespace {}

// Stores the settings and attaches the tap but shows nothing yet; the caller has to follow with
// resetState to fill in the title and image.
void VZExtendItemView::initWithFrame(const kit::Rect& frame, std::weak_ptr<VZExtendItemViewDateSource> dataSource,
                                     std::weak_ptr<VZExtendItemViewDelegate> delegate, long index, long type,
                                     std::vector<long> stateArray) {
  kit::View::initWithFrame(frame);
  dataSource_ = std::move(dataSource);
  delegate_ = std::move(delegate);
  index_ = index;
  type_ = type;
  stateArray_ = std::move(stateArray);
  auto tap = kit::make<kit::TapGestureRecognizer>();
  std::weak_ptr<VZExtendItemView> weak = self<VZExtendItemView>();
  tap->initWithTarget(this, [weak](kit::GestureRecognizer& r) {
    if (auto me = weak.lock()) me->tapItem(&r);
  });
  addGestureRecognizer(tap);
}

const std::shared_ptr<kit::Label>& VZExtendItemView::titleLbl() {
  if (!titleLbl_) {
    titleLbl_ = vzlabel::clear({}, 14, 0x333333);
    titleLbl_->setTextAlignment(kit::TextAlignment::Center);
    addSubview(titleLbl_);
  }
  return titleLbl_;
}

const std::shared_ptr<kit::ImageView>& VZExtendItemView::imageView() {
  if (!imageView_) {
    imageView_ = kit::make<kit::ImageView>();
    imageView_->initWithFrame({});
    imageView_->setContentMode(kit::ContentMode::Center);
    imageView_->setBackgroundColor(kit::Color::clearColor());
    addSubview(imageView_);
  }
  return imageView_;
}

void VZExtendItemView::resetState(long state) {
  state_ = state;
  titleLbl()->setTextColor(colorWithHex(state != 0 ? 0xFF4770 : 0x333333));
  std::optional<std::string> title;
  kit::ImagePtr image;
  // Without a data source both answers stay empty, and the item is laid out with no text and no
  // image.
  if (auto source = dataSource()) {
    title = source->titleForItem(*this, index_, state);
    image = source->imageForItem(*this, index_, state);
  }
  resetTitleLblWith(title, image);
}

void VZExtendItemView::resetTitle(const std::optional<std::string>& title, kit::ImagePtr image, long state) {
  resetTitleLblWith(title, std::move(image));
  resetState(state);
}

// Centres title and image as a group, or pins them to the edges when they don't fit. In a width of
// 100 with an image 10 wide, a title of 40 starts at 23.5 and the image at 66.5. A title of 90
// gives 100 > 89, so the label starts at 5, is cut to 79, and the image ends 3 short of the right
// edge.
void VZExtendItemView::resetTitleLblWith(const std::optional<std::string>& title, kit::ImagePtr image) {
  title_ = title.value_or("");
  image_ = image;
  const kit::Size size = bounds().size;
  const double gap = image ? kImageGap : 0;
  const kit::Size imageSize = image ? image->size() : kit::Size{};
  const double tw = getLabelLength(title_, titleLbl()->font(), size.height);
  double x, width;
  if (tw + imageSize.width > size.width - (8 + gap)) {
    x = 5;
    width = size.width - 5 - 3 - imageSize.width - gap;
  } else {
    x = (size.width - tw - imageSize.width - gap) / 2;
    width = tw;
  }
  titleLbl()->setFrame({x, 0, width, size.height});
  titleLbl()->setText(title_);
  imageView()->setFrame({x + width + gap, (size.height - imageSize.height) / 2, imageSize.width, imageSize.height});
  imageView()->setImage(image);
}

// Adds up the frames of the last layout, so it is meaningful only after resetState or
// resetTitleLblWith has run.
double VZExtendItemView::indicatorWidth() {
  return titleLbl()->frame().size.width + imageView()->frame().size.width + (image_ ? kImageGap : 0);
}

long VZExtendItemView::getNextState() const {
  // An empty cycle keeps the state; an indicator item with one state wraps to it.
  if (stateArray_.empty()) return state_;
  auto it = std::find(stateArray_.begin(), stateArray_.end(), state_);
  if (it != stateArray_.end() && it + 1 != stateArray_.end()) return *(it + 1);
  // Types 2 and 3 skip the first entry when wrapping: {0, 1, 2} goes from 2 back to 1, while type
  // 1 goes to 0. A state missing from the list lands on the same entry.
  const size_t wrap = (type_ == 2 || type_ == 3) && stateArray_.size() > 1 ? 1 : 0;
  return stateArray_[wrap];
}

void VZExtendItemView::tapItem(kit::GestureRecognizer*) {
  const long next = getNextState();
  auto d = delegate();
  // With nowhere to move, a plain item still reports the tap as a button would; the other types
  // ignore it.
  if (next == state_) {
    if (type_ != 0) return;
    if (d) d->didTapBeforeStateChangeWithItem(*this);
    if (auto after = delegate()) after->didTapAfterStateChangeWithItem(*this);
    return;
  }
  if (d) d->didTapBeforeStateChangeWithItem(*this);
  resetState(next);
  // The delegate is asked for again because the first call may have replaced it.
  if (auto after = delegate()) after->didTapAfterStateChangeWithItem(*this);
}

double VZExtendItemView::getLabelLength(const std::string& text, const kit::Font& font, double height) {
  if (text.empty()) return 0;
  return VZStringUtil::getLabelLength(text, font, height);
}
