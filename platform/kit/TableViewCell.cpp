/*
 * Arranges a table row: backgrounds behind, a content view in front and an optional accessory at
 * the right edge. The content view is made on first use through contentView(). Changing the
 * accessory lays the cell out at once, and layoutSubviews shares the width between accessory and
 * content. Selection and highlight are separate flags, either of which shows the selected
 * background.
 */
#include "kit/TableViewCell.h"

namespace kit {

void TableViewCell::initWithFrame(const Rect& frame) {
  View::initWithFrame(frame);
  contentView();
}

void TableViewCell::initWithStyle(TableViewCellStyle style, const std::string& reuseIdentifier) {
  // Stored before initWithFrame, which is virtual, so that an override can already read the style
  // and identifier.
  style_ = style;
  reuseIdentifier_ = reuseIdentifier;
  initWithFrame({0, 0, 320, 44});
}

const std::shared_ptr<View>& TableViewCell::contentView() {
  if (!contentView_) {
    contentView_ = make<View>();
    contentView_->initWithFrame(bounds());
    contentView_->setBackgroundColor(std::nullopt);
    addSubview(contentView_);
  }
  return contentView_;
}

void TableViewCell::setBackgroundView(std::shared_ptr<View> v) {
  if (backgroundView_) backgroundView_->removeFromSuperview();
  backgroundView_ = std::move(v);
  if (backgroundView_) {
    insertSubview(backgroundView_, 0);
    backgroundView_->setFrame(bounds());
  }
}

void TableViewCell::setSelectedBackgroundView(std::shared_ptr<View> v) {
  if (selectedBackgroundView_) selectedBackgroundView_->removeFromSuperview();
  selectedBackgroundView_ = std::move(v);
  if (selectedBackgroundView_) {
    // Asking contentView() for the sibling makes sure there is one to go below.
    insertSubviewBelow(selectedBackgroundView_, contentView());
    selectedBackgroundView_->setFrame(bounds());
    selectedBackgroundView_->setHidden(!(selected_ || highlighted_));
  }
}

void TableViewCell::setAccessoryType(TableViewCellAccessoryType t) {
  accessoryType_ = t;
  setNeedsLayout();
  // Called directly, so the content view has its new width when the setter returns.
  layoutSubviews();
}

void TableViewCell::setAccessoryView(std::shared_ptr<View> v) {
  if (accessoryView_) accessoryView_->removeFromSuperview();
  accessoryView_ = std::move(v);
  if (accessoryView_) addSubview(accessoryView_);
  layoutSubviews();
}

void TableViewCell::setSelected(bool selected, bool animated) {
  (void)animated;
  selected_ = selected;
  if (selectedBackgroundView_) selectedBackgroundView_->setHidden(!(selected_ || highlighted_));
}

void TableViewCell::setHighlighted(bool highlighted, bool animated) {
  (void)animated;
  highlighted_ = highlighted;
  if (selectedBackgroundView_) selectedBackgroundView_->setHidden(!(selected_ || highlighted_));
}

void TableViewCell::setEditing(bool editing, bool animated) {
  (void)animated;
  editing_ = editing;
}

void TableViewCell::layoutSubviews() {
  Rect b = bounds();
  double accessory = 0;
  if (accessoryView_) {
    // The accessory keeps the size it came with, so it must be sized before it is set.
    Size s = accessoryView_->frame().size;
    accessory = s.width + 15;
    // In a 320 point row a 20 point accessory reserves 35: it sits at x = 285, the content is 285
    // wide and 15 points stay free at the right.
    accessoryView_->setFrame({b.width() - 15 - s.width, (b.height() - s.height) / 2, s.width, s.height});
  } else if (accessoryType_ != TableViewCellAccessoryType::None) {
    // An accessory view takes precedence; the type reserves its fixed width only when there is no
    // view.
    accessory = kAccessoryWidth;
  }
  contentView()->setFrame({0, 0, b.width() - accessory, b.height()});
  if (backgroundView_) backgroundView_->setFrame(b);
  if (selectedBackgroundView_) selectedBackgroundView_->setFrame(b);
}

}  // namespace kit
