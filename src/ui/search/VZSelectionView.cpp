/*
 * Runs a row of title buttons and the one drop-down list they share. A tap enters
 * didSelectedIndex, which sends the city button to cityButtonClick and the others to selectIndex;
 * both open the list through showChooseListViewInSection or close it through
 * hideExtendedChooseView. The list's rows, the arrows and the button colours follow
 * currentExtendSection_, so that index has to be set before the list is shown. perBtn_ separately
 * remembers the chosen button, and animating_ holds back a change of choice while an animation
 * runs. A row tap goes to the delegate, whose answer decides whether the title changes and the
 * list closes.
 */
#include "ui/search/VZSelectionView.h"

#include <cmath>
#include <limits>

#include "foundation/values/VZIndex.h"
#include "foundation/values/VZStringUtil.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZPlainView.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/core/Guard.h"
#include "kit/lists/TableViewCell.h"
#include "kit/system/Device.h"
#include "kit/text/Text.h"
#include "kit/views/TapGestureRecognizer.h"

namespace {

// Measures with unlimited width, so the text stays on one line, and in the buttons' own font of
// 14, so arrows and underline can be placed against the drawn title.
double textWidth(const std::string& text, double height) {
  return VZStringUtil::getSizeWith(text, vzfont::appFont(14), {std::numeric_limits<double>::max(), height}).width;
}

}  // namespace

void VZSelectionView::initWithFrame(const kit::Rect& frame, const std::vector<std::string>& titles,
                                    std::weak_ptr<SelectionViewDataSource> dataSource,
                                    std::weak_ptr<SelectionViewDelegate> delegate) {
  kit::View::initWithFrame(frame);
  dataSource_ = std::move(dataSource);
  delegate_ = std::move(delegate);
  titlesArray_ = titles;
  setBackgroundColor(colorWithHex(0xF2F2F2));
  const double width = frame.width(), height = frame.height();
  const auto count = static_cast<int64_t>(titles.size());
  priceMode_ = 3;
  // With no titles this is -1, which buttonAt rejects, so setCurrentExtendSection then does
  // nothing.
  currentExtendSection_ = count - 1;
  origionWidth_ = width - 5 - 10;
  // The buttons share the width left after margins of 5 on the left and 10 on the right. A bar 375
  // wide with four titles gives 360 / 4 = 90 each.
  const double w = count > 0 ? origionWidth_ / static_cast<double>(count) : 0;
  auto source = this->dataSource();
  for (int64_t i = 0; i < count; ++i) {
    const std::string& title = titles[static_cast<size_t>(i)];
    const double x = 5 + w * static_cast<double>(i);
    auto button = kit::Button::buttonWithType(kit::ButtonType::Custom);
    button->setFrame({x, 0, w, height});
    button->setTag(kButtonTag + i);
    button->titleLabel()->setFont(vzfont::appFont(14));
    button->titleLabel()->setLineBreakMode(kit::LineBreakMode::TruncateTail);
    button->setTitle(title, kit::ControlStateNormal);
    button->setTitleColor(colorWithHex(0x333333), kit::ControlStateNormal);
    button->setTitleColor(colorWithHex(0xFF4770), kit::ControlStateSelected);
    auto* raw = button.get();
    button->addTarget(
        this, [this, raw] { didSelectedIndex(*raw); }, kit::ControlEventTouchUpInside);
    if (i == currentExtendSection_) {
      button->setSelected(true);
      perBtn_ = button;
    }
    addSubview(button);
    buttons_.push_back(button);

    double t = textWidth(title, height);
    double extra = 0;
    auto image = source ? source->imageForTitleIndex(*this, i, kit::ControlStateNormal) : nullptr;
    if (image) {
      // Only a first button with an icon becomes the city button; without one cityBtn_ stays null
      // and didSelectedIndex treats the first button like the rest.
      if (i == 0) cityBtn_ = button;
      // Keeps 28 of the button's width free for the arrow beside a long title.
      t = std::min(t, w - 28);
      const kit::Size size = image->size();
      // The arrow stands 5 to the right of the centred title. With w 90, button 1 starts at x 95;
      // a title 28 wide ends at 154 and its arrow starts at 159.
      auto arrow =
          vzview::picture({x + (w - t) / 2 + t + 5, (height - size.height) / 2, size.width, size.height}, image);
      arrow->setTag(kArrowTag + i);
      addSubview(arrow);
      extra = size.width + 5;
    }
    // The underline covers title and arrow together: for that title and an arrow 10 wide it runs
    // from x 126 for 43. selectIndex looks these rectangles up by section, so there must be one
    // per button, in order.
    floatViewOffsets_.push_back({x + w / 2 - t / 2, height - 2, t + extra, 2});
  }

  // One device pixel expressed in points, for instance 0.5 at scale 2, which keeps the line as
  // thin as the screen allows.
  const double pixel = 1 / kit::Screen::main().scale();
  auto line = kit::make<kit::View>();
  line->initWithFrame({0, height - pixel, width, pixel});
  line->setBackgroundColor(colorWithHex(0xDFDFDF));
  addSubview(line);

  floatView_ = vzview::picture(floatViewOffsets_.empty() ? kit::Rect{} : floatViewOffsets_.back(),
                               kit::Image::imageNamed("select_view"));
  addSubview(floatView_);
}

std::shared_ptr<kit::Button> VZSelectionView::buttonAt(int64_t section) const {
  if (!vzindex::within(buttons_, section)) return nullptr;
  return buttons_[static_cast<size_t>(section)];
}

// Finds the arrow by its tag among the subviews. A section whose data source gave no image has
// none, and nullptr then also means that showChooseListViewInSection opens no list for it.
std::shared_ptr<kit::ImageView> VZSelectionView::arrowAt(int64_t section) const {
  for (const auto& view : subviews()) {
    if (view->tag() == kArrowTag + section) return std::dynamic_pointer_cast<kit::ImageView>(view);
  }
  return nullptr;
}

void VZSelectionView::setCurrentExtendSection(int64_t section) {
  if (!buttonAt(currentExtendSection_)) return;
  auto button = buttonAt(section);
  if (!button) return;
  currentExtendSection_ = section;
  selectIndex(*button);
}

void VZSelectionView::didSelectedIndex(kit::Button& button) {
  if (cityBtn_ && &button == cityBtn_.get()) {
    cityButtonClick(button);
  } else {
    selectIndex(button);
  }
}

// A tap on the chosen button never moves the choice: section 0 toggles its list, the last section
// flips its price order, and a section between them does nothing. The case is picked by
// currentExtendSection_, which cityButtonClick sets to 0 without touching perBtn_.
bool VZSelectionView::selectIndex(kit::Button& button) {
  const int64_t section = button.tag() - kButtonTag;
  const auto last = static_cast<int64_t>(buttons_.size()) - 1;
  if (perBtn_ && &button == perBtn_.get()) {
    if (currentExtendSection_ == 0) {
      if (mTableView_) {
        hideExtendedChooseView();
      } else {
        showListView(true);
        auto source = dataSource();
        showChooseListViewInSection(0, source ? source->defaultShowSection(*this, 0) : 0);
      }
    } else if (currentExtendSection_ == last) {
      // Flips the order: 3 shows the turned arrow and becomes 4, 4 goes back to 3. This precedes
      // the delegate call so that priceMode() already gives the new order there.
      showListView(priceMode_ != 4);
      if (auto d = delegate()) d->didSelectSection(*this, section, button);
    }
    return false;
  }
  // Another button is refused until the running animation's completion clears the flag; taps on
  // the chosen button are handled above and do not wait.
  if (animating_) return false;
  animating_ = true;
  if (perBtn_) perBtn_->setSelected(false);
  button.setSelected(true);
  perBtn_ = buttonAt(section);
  if (auto priceArrow = arrowAt(last)) {
    // The last arrow's image depends on the tapped button's current title, not on its index, so
    // renaming that title changes which image is shown.
    priceArrow->setImage(kit::Image::imageNamed(button.currentTitle() == "价格" ? "price_mode" : "price_no"));
  }
  // showListView acts on currentExtendSection_, so on a tap the old section gets its closed look
  // before the index moves and the new section its open look after.
  showListView(false);
  currentExtendSection_ = section;
  showListView(true);
  auto source = dataSource();
  // A last section with no rows is closed again in here, so choosing it goes from 4 back to 3
  // before the delegate hears of it; the next tap on it gives 4.
  showChooseListViewInSection(section, source ? source->defaultShowSection(*this, section) : 0);
  if (auto d = delegate()) d->didSelectSection(*this, section, button);

  floatView_->setBackgroundColor(colorWithHex(0xFF4770));
  const kit::Rect target = floatViewOffsets_[static_cast<size_t>(section)];
  // The completion can run after the bar is gone, so it holds a weak reference and checks it.
  auto weak = weakSelf<VZSelectionView>();
  kit::View::animateWithDuration(
      0.2, [this, target] { floatView_->setFrame(target); },
      [weak, section](bool) {
        if (auto bar = weak.lock()) {
          bar->animating_ = false;
          bar->currentExtendSection_ = section;
        }
      });
  return true;
}

// Leaves perBtn_ and the underline alone, so opening this list does not change the chosen button.
// Whether to open or close depends on mTableView_, which stays set until a closing animation has
// ended.
void VZSelectionView::cityButtonClick(kit::Button&) {
  currentExtendSection_ = 0;
  if (!mTableView_) {
    showListView(true);
    auto source = dataSource();
    showChooseListViewInSection(0, source ? source->defaultShowSection(*this, 0) : 0);
  } else {
    hideExtendedChooseView();
  }
}

// Gives 0 once the data source is gone. Five rows in the third section count as four, and none
// stay none rather than becoming -1.
int64_t VZSelectionView::listRows(int64_t section) const {
  auto source = dataSource_.lock();
  if (!source) return 0;
  auto* self = const_cast<VZSelectionView*>(this);
  const int64_t rows = source->numberOfRowsInSection(*self, section);
  // The third section's last row is never shown.
  return section == 2 ? std::max<int64_t>(rows - 1, 0) : rows;
}

// Opens or refills the list. The row count and cells come from currentExtendSection_, not from the
// argument, so callers set the two equal beforehand. A section without arrow, source or rows
// closes whatever is open instead.
void VZSelectionView::showChooseListViewInSection(int64_t section, int64_t) {
  auto source = dataSource();
  if (!arrowAt(section) || !source || source->numberOfRowsInSection(*this, section) == 0) {
    hideExtendedChooseView();
    return;
  }
  auto host = mSuperView();
  if (!host) return;
  const double barHeight = frame().height();
  const kit::Size screen = kit::Screen::main().bounds().size;
  const double top = barHeight + kBarTop;
  if (!mTableView_) {
    mTableBaseView_ = vzview::filled({frame().x(), top, screen.width, host->frame().height() - frame().y()},
                                     kit::Color::blackColor().withAlpha(0.5));
    mTableBaseView_->setMultipleTouchEnabled(true);
    auto tap = kit::make<kit::TapGestureRecognizer>();
    // The guard ties the handler to a weak reference, so a tap that outlives the bar does not
    // reach a dead object.
    tap->initWithTarget(
        this, kit::guard(weakSelf<VZSelectionView>(), [this](kit::GestureRecognizer&) { hideExtendedChooseView(); }));
    mTableBaseView_->addGestureRecognizer(tap);
    mTableView_ = kit::make<kit::TableView>();
    mTableView_->initWithFrame({0, top, screen.width, 0}, kit::TableViewStyle::Plain);
    mTableView_->setSeparatorStyle(kit::TableViewCellSeparatorStyle::None);
    mTableView_->setRowHeight(kRowHeight);
    mTableView_->setDataSource(weakSelf<VZSelectionView>());
    mTableView_->setDelegate(weakSelf<VZSelectionView>());
  }
  // An already open list is reused when the section changes, so its height and scroll position are
  // reset and it unrolls again from the first row.
  kit::Rect listFrame = mTableView_->frame();
  listFrame.size.height = 0;
  mTableView_->setFrame(listFrame);
  mTableView_->setContentOffset({0, 0});
  // The backdrop goes in first so that the list lies above it and receives its own touches.
  host->addSubview(mTableBaseView_);
  host->addSubview(mTableView_);

  double height = static_cast<double>(listRows(section)) * kRowHeight;
  // On a screen 667 high with a bar of 40 the cap is 413. Nine rows need 396 and get 411; ten need
  // 440 and are held to 413, and the list scrolls. The 15 is added after the test, so a list can
  // end up to 15 over the cap.
  const double cap = screen.height - kBarTop - barHeight - 150;
  height = height <= cap ? height + 15 : cap;
  listFrame.size.height = height;
  auto base = mTableBaseView_;
  auto table = mTableView_;
  kit::View::animateWithDuration(0.3, [base, table, listFrame] {
    base->setAlpha(1);
    table->setAlpha(1);
    table->setFrame(listFrame);
  });
  mTableView_->reloadData();
}

void VZSelectionView::hideExtendedChooseView() {
  // Comes before the check for a list, because sections without rows also rely on this method to
  // undo their open look.
  showListView(false);
  if (!mTableView_) return;
  animating_ = true;
  auto base = mTableBaseView_;
  auto table = mTableView_;
  kit::Rect closed = table->frame();
  closed.size.height = 0;
  auto weak = weakSelf<VZSelectionView>();
  kit::View::animateWithDuration(
      0.3,
      [base, table, closed] {
        base->setAlpha(0.2);
        table->setAlpha(0.2);
        table->setFrame(closed);
      },
      [weak, base, table](bool) {
        base->removeFromSuperview();
        table->removeFromSuperview();
        auto bar = weak.lock();
        if (!bar) return;
        // Two closings of the same list can overlap. The comparison keeps the later completion
        // from dropping a new list opened after the first one finished.
        if (bar->mTableView_ == table) {
          bar->mTableView_.reset();
          bar->mTableBaseView_.reset();
        }
        bar->animating_ = false;
      });
}

// Gives the current section its open or closed look and, for the last section, sets priceMode_.
// Opening adds half a turn to the arrow's present transform, while closing resets it, so two
// openings in a row would leave the arrow unturned.
void VZSelectionView::showListView(bool show) {
  const int64_t section = currentExtendSection_;
  const auto last = static_cast<int64_t>(buttons_.size()) - 1;
  auto arrow = arrowAt(section);
  auto button = buttonAt(section);
  if (show) {
    if (arrow) arrow->setTransform(arrow->transform().rotated(M_PI));
    if (section == 0 && arrow) arrow->setImage(kit::Image::imageNamed("3tagStoreRedDrop.png"));
    if (section == last) priceMode_ = 4;
    if (button) button->setTitleColor(colorWithHex(0xFF4770), kit::ControlStateNormal);
  } else {
    if (section == 0 && arrow) arrow->setImage(kit::Image::imageNamed("3tagStoreGrayDrop.png"));
    if (section == last) priceMode_ = 3;
    if (arrow) arrow->setTransform(kit::AffineTransform::identity());
    if (button) button->setTitleColor(colorWithHex(0x666666), kit::ControlStateNormal);
  }
}

// Uses the same centring as initWithFrame: with w 90, section 1 and a text 42 wide, the arrow goes
// to 5 + 90 + 24 + 42 + 5 = 166. The stored underline rectangles keep the width of the first
// titles.
void VZSelectionView::moveArrowBehindText(int64_t section, const std::string& text) {
  auto arrow = arrowAt(section);
  if (!arrow) return;
  const double w = buttons_.empty() ? 0 : origionWidth_ / static_cast<double>(buttons_.size());
  double t = textWidth(text, frame().height());
  if (t > w) t = w - 5;
  kit::Rect f = arrow->frame();
  f.origin.x = 5 + w * static_cast<double>(section) + (w - t) / 2 + t + 5;
  f.origin.y = (frame().height() - f.height()) / 2;
  arrow->setFrame(f);
}

// Despite the name, an open list stays open, since only the button, arrow and colours change. A
// text of four characters is kept whole; one of five is cut.
void VZSelectionView::hideExtendedChooseViewWithSelectedString(const std::string& text) {
  const std::string shown = kit::text::length(text) > 4 ? kit::text::prefix(text, 3) + "..." : text;
  if (auto button = buttonAt(currentExtendSection_)) button->setTitle(shown, kit::ControlStateNormal);
  moveArrowBehindText(currentExtendSection_, shown);
  showListView(false);
}

int64_t VZSelectionView::numberOfRowsInSection(kit::TableView&, int64_t) {
  return listRows(currentExtendSection_);
}

std::shared_ptr<kit::TableViewCell> VZSelectionView::cellForRowAtIndexPath(kit::TableView&, const kit::IndexPath& ip) {
  const int64_t section = currentExtendSection_;
  // A new cell is built for each request instead of reusing one, so the separator added below
  // cannot pile up.
  auto cell = kit::make<kit::TableViewCell>();
  cell->initWithStyle(kit::TableViewCellStyle::Default, "cell");
  cell->setAccessoryType(kit::TableViewCellAccessoryType::None);
  cell->setSelectionStyle(kit::TableViewCellSelectionStyle::Gray);
  auto pressed = vzview::filled(cell->bounds(), colorWithHex(0xF2F2F2));
  cell->setSelectedBackgroundView(pressed);
  auto source = dataSource();
  cell->textLabel()->setText(source ? source->titleInSection(*this, section, ip.row) : std::string());
  cell->textLabel()->setFont(vzfont::appFont(14));
  const double screenWidth = kit::Screen::main().bounds().size.width;
  if (ip.row > 0) {
    auto line = vzview::filled({0, 0, screenWidth, 0.5}, colorWithHex(0xDFDFDF));
    cell->contentView()->addSubview(line);
  }
  // Only the first two sections remember a row. Both start at 0, so their first row is marked
  // before anything has been chosen.
  const bool chosen = (section == 0 && ip.row == levelOneSelected_) || (section == 1 && ip.row == levelTwoSelected_);
  cell->contentView()->setBackgroundColor(chosen ? colorWithHex(0xF2F2F2) : kit::Color::whiteColor());
  cell->setBackgroundColor(chosen ? colorWithHex(0xF2F2F2) : kit::Color::whiteColor());
  cell->textLabel()->setTextColor(colorWithHex(0x333333));
  return cell;
}

void VZSelectionView::didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& ip) {
  table.deselectRowAtIndexPath(ip, true);
  const int64_t section = currentExtendSection_;
  showListView(false);
  // The row is remembered before the delegate is asked, so it stays marked even if the answer is
  // false. In that case, or without a delegate, the title is unchanged and the list stays open.
  if (section == 0) levelOneSelected_ = ip.row;
  if (section == 1) levelTwoSelected_ = ip.row;
  auto d = delegate();
  if (!d || !d->chooseAtSection(*this, section, ip.row)) return;
  auto source = dataSource();
  const std::string text = source ? source->titleInSection(*this, section, ip.row) : std::string();
  if (auto button = buttonAt(section)) button->setTitle(text, kit::ControlStateNormal);
  moveArrowBehindText(section, text);
  hideExtendedChooseView();
}
