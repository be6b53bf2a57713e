/*
 * Builds the parts of a table row on demand and places them by explicit frames. Labels, image view
 * and delete button are created by the first call that needs them, and layoutSubviews then works
 * out the frames of whatever parts exist from the bounds, the style, the accessory and the current
 * reveal. Setters that affect the geometry store their value and call layoutSubviews at once, so
 * frames are current on return. Selection and highlight only toggle the selected background, while
 * a swipe is a single number, reveal_, applied as the last stage of layout.
 */
#include "kit/lists/TableViewCell.h"

#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/graphics/Image.h"
#include "kit/lists/CellBackgrounds.h"
#include "kit/text/TextMeasurer.h"

#include <algorithm>
#include <cmath>

namespace kit {

namespace {
// The platform's destructive red.
const Color kDeleteConfirmationColor = Color::hex(0xFF3B30);
// Used both to measure the title and to draw it, so the computed width matches the text shown.
const Font kDeleteConfirmationFont = Font::system(15);

// The title with 15 points on either side.
double deleteConfirmationWidthFor(const std::string& title) {
  TextLayoutOptions options;
  options.numberOfLines = 1;
  double text = TextMeasurer::current().measure(title, kDeleteConfirmationFont, options).size.width;
  // Rounded up so the title is not cut: a text width of 45.2 gives 46 + 30 = 76.
  return std::ceil(text) + 30;
}
}  // namespace

void TableViewCell::initWithFrame(const Rect& frame) {
  View::initWithFrame(frame);
  contentView();
}

void TableViewCell::initWithStyle(TableViewCellStyle style, const std::string& reuseIdentifier) {
  // Stored before initWithFrame so that any label created from there on sees the right style; a
  // label's font and alignment are chosen once, at creation.
  style_ = style;
  reuseIdentifier_ = reuseIdentifier;
  initWithFrame({0, 0, 320, 44});
}

const std::shared_ptr<View>& TableViewCell::contentView() {
  if (!contentView_) {
    contentView_ = make<View>();
    contentView_->initWithFrame(bounds());
    // With no colour of its own, the content view lets the background views show through.
    contentView_->setBackgroundColor(std::nullopt);
    addSubview(contentView_);
  }
  return contentView_;
}

const std::shared_ptr<Label>& TableViewCell::textLabel() {
  if (!textLabel_) {
    textLabel_ = make<Label>();
    textLabel_->initWithFrame({});
    textLabel_->setFont(Font::system(style_ == TableViewCellStyle::Value2 ? 15 : 17));
    if (style_ == TableViewCellStyle::Value2) textLabel_->setTextAlignment(TextAlignment::Right);
    contentView()->addSubview(textLabel_);
    // layoutSubviews reads the textLabel_ member, not this accessor, so laying out neither
    // recurses nor creates parts nobody asked for.
    layoutSubviews();
  }
  return textLabel_;
}

const std::shared_ptr<Label>& TableViewCell::detailTextLabel() {
  // For the Default style nothing is created, and callers get a reference to a null pointer.
  if (!detailTextLabel_ && style_ != TableViewCellStyle::Default) {
    detailTextLabel_ = make<Label>();
    detailTextLabel_->initWithFrame({});
    switch (style_) {
      case TableViewCellStyle::Value1:
        detailTextLabel_->setFont(Font::system(17));
        detailTextLabel_->setTextColor(Color::rgb(0.56, 0.56, 0.58));
        detailTextLabel_->setTextAlignment(TextAlignment::Right);
        break;
      case TableViewCellStyle::Subtitle:
        detailTextLabel_->setFont(Font::system(12));
        break;
      default:
        detailTextLabel_->setFont(Font::system(15));
        break;
    }
    contentView()->addSubview(detailTextLabel_);
    layoutSubviews();
  }
  return detailTextLabel_;
}

const std::shared_ptr<ImageView>& TableViewCell::imageView() {
  if (!imageView_) {
    imageView_ = make<ImageView>();
    imageView_->initWithFrame({});
    contentView()->addSubview(imageView_);
    layoutSubviews();
  }
  return imageView_;
}

void TableViewCell::setBackgroundView(std::shared_ptr<View> v) {
  setCellBackgroundView(*this, backgroundView_, std::move(v));
}

void TableViewCell::setSelectedBackgroundView(std::shared_ptr<View> v) {
  // The last argument is the same condition setSelected and setHighlighted use, so a view
  // installed on an already selected row agrees with its state.
  setCellSelectedBackgroundView(*this, selectedBackgroundView_, std::move(v), selected_ || highlighted_);
}

void TableViewCell::setAccessoryType(TableViewCellAccessoryType t) {
  accessoryType_ = t;
  setNeedsLayout();
  layoutSubviews();
}

void TableViewCell::setAccessoryView(std::shared_ptr<View> v) {
  // The old view leaves before the slot is overwritten; passing null just clears the accessory and
  // gives its width back to the content.
  if (accessoryView_) accessoryView_->removeFromSuperview();
  accessoryView_ = std::move(v);
  if (accessoryView_) addSubview(accessoryView_);
  layoutSubviews();
}

void TableViewCell::setSelected(bool selected, bool animated) {
  (void)animated;
  selected_ = selected;
  // Either state keeps the view visible, so ending a highlight on a selected row does not hide it.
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
    // The accessory keeps the size it came with. At 20 points wide in a 320 point row it sits at x
    // = 285, exactly where the content view ends (320 - 35).
    Size s = accessoryView_->frame().size;
    accessory = s.width + 15;
    accessoryView_->setFrame({b.width() - 15 - s.width, (b.height() - s.height) / 2, s.width, s.height});
  } else if (accessoryType_ != TableViewCellAccessoryType::None) {
    accessory = kAccessoryWidth;
  }
  contentView()->setFrame({0, 0, b.width() - accessory, b.height()});
  // The style's parts, left to right: image, text, detail.
  Rect c = contentView()->bounds();
  double x = 15;
  // An image 30 points wide moves the text to x = 60; without an image the text starts at 15.
  if (imageView_ && imageView_->image()) {
    Size is = imageView_->image()->size();
    imageView_->setFrame({15, (c.height() - is.height) / 2, is.width, is.height});
    x = 15 + is.width + 15;
  } else if (imageView_) {
    imageView_->setFrame({});
  }
  // Clamped so a narrow row never yields a negative width.
  double width = std::max(0.0, c.width() - x - 15);
  switch (style_) {
    case TableViewCellStyle::Default:
      if (textLabel_) textLabel_->setFrame({x, 0, width, c.height()});
      break;
    case TableViewCellStyle::Subtitle:
      // The two lines meet at the middle: in a 44 point row the title spans 1.5 to 22 and the
      // detail 22 to 36.5.
      if (textLabel_) textLabel_->setFrame({x, c.height() / 2 - 20.5, width, 20.5});
      if (detailTextLabel_) detailTextLabel_->setFrame({x, c.height() / 2, width, 14.5});
      break;
    case TableViewCellStyle::Value1:
      if (textLabel_) textLabel_->setFrame({x, 0, width / 2, c.height()});
      if (detailTextLabel_) detailTextLabel_->setFrame({x + width / 2, 0, width / 2, c.height()});
      break;
    case TableViewCellStyle::Value2:
      if (textLabel_) textLabel_->setFrame({x, 0, 67, c.height()});
      // 73 is the 67 point title column plus the 6 point gap. With x = 15 and width = 290, the
      // detail starts at 88 and is 217 wide.
      if (detailTextLabel_) detailTextLabel_->setFrame({x + 67 + 6, 0, std::max(0.0, width - 73), c.height()});
      break;
  }
  if (backgroundView_) backgroundView_->setFrame(b);
  if (selectedBackgroundView_) selectedBackgroundView_->setFrame(b);
  // This must follow the assignments above: each pass starts from unshifted frames, so repeated
  // layouts do not add up the offset.
  if (reveal_ > 0) {
    // Everything but the button slides left with the finger.
    for (auto* v : {contentView_.get(), accessoryView_.get(), backgroundView_.get(), selectedBackgroundView_.get()})
      if (v) v->setFrame(v->frame().offsetBy(-reveal_, 0));
  }
  if (deleteButton_) {
    // The width set by makeDeleteButton is read back and kept. In a 320 point row a reveal of 40
    // puts the left edge at 280, and the rest of a wider button lies past the row's right edge.
    double w = deleteButton_->frame().width();
    deleteButton_->setFrame({b.width() - reveal_, 0, w, b.height()});
    deleteButton_->setHidden(reveal_ <= 0);
  }
}

void TableViewCell::makeDeleteButton(const std::string& title) {
  if (!deleteButton_) {
    deleteButton_ = Button::buttonWithType(ButtonType::Custom);
    deleteButton_->initWithFrame({});
    deleteButton_->setBackgroundColor(kDeleteConfirmationColor);
    deleteButton_->setTitleColor(Color::whiteColor(), ControlStateNormal);
    deleteButton_->titleLabel()->setFont(kDeleteConfirmationFont);
    // Registered once per button; onDelete_ is looked up at tap time, so a callback replaced later
    // takes effect without adding another target.
    deleteButton_->addTarget(
        this,
        [this] {
          if (onDelete_) onDelete_();
        },
        ControlEventTouchUpInside);
  }
  if (deleteButton_->titleForState(ControlStateNormal) != title) deleteButton_->setTitle(title, ControlStateNormal);
  Rect f = deleteButton_->frame();
  f.size.width = deleteConfirmationWidthFor(title);
  deleteButton_->setFrame(f);
  // A button removed when the reveal went to 0 is kept and attached again here, then raised above
  // subviews added meanwhile.
  if (deleteButton_->superview().get() != this) addSubview(deleteButton_);
  bringSubviewToFront(deleteButton_);
}

double TableViewCell::deleteConfirmationWidth(const std::string& title) {
  return deleteConfirmationWidthFor(title);
}

void TableViewCell::setDeleteConfirmation(double reveal, const std::string& title, std::function<void()> onDelete) {
  // Negative reveals count as 0, so the row never slides right.
  reveal_ = std::max(0.0, reveal);
  // Replaced on every call, including one that hides the button.
  onDelete_ = std::move(onDelete);
  if (reveal_ > 0)
    makeDeleteButton(title);
  else if (deleteButton_)
    deleteButton_->removeFromSuperview();
  // Runs after makeDeleteButton because layout takes the button's width from its frame.
  layoutSubviews();
}

std::shared_ptr<Button> TableViewCell::deleteConfirmationButton() const {
  // deleteButton_ outlives a hidden swipe, so its existence alone does not mean it is shown.
  return deleteButton_ && reveal_ > 0 && deleteButton_->superview().get() == this ? deleteButton_ : nullptr;
}

}  // namespace kit
