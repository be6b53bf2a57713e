/*
 * Shows a filter panel that drops down over a dark veil, with a small triangle at its top, and
 * lets the user choose rows and confirm them. initWithTitles builds the views and one dropItems_
 * entry per title; taps on rows change those entries and reload the table. show and dismiss
 * animate the panel, triangle and veil together, and a drag moves the same three by hand. The drag
 * keeps its scroll distance in offsetY_, which has to agree with the table's content offset.
 */
#include "shop/VZFilterStoreView.h"

#include "foundation/images/UIImage+Extend.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZCells.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZLabel.h"
#include "foundation/views/VZPlainView.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/core/Guard.h"
#include "kit/system/Device.h"
#include "kit/views/Layer.h"
#include "kit/views/PanGestureRecognizer.h"
#include "kit/views/TapGestureRecognizer.h"
#include "shop/VZDropCell.h"

namespace {

constexpr double kShowDuration = 0.2;
constexpr double kSettleDuration = 0.11;
// The panel grows and shrinks around a point at 95% of its width, close to the triangle: on a
// 320-point screen that is 304, and the triangle's middle is at 299.5.
constexpr double kPanelAnchorX = 0.95;
constexpr double kTriangleOpeningTop = 74;
constexpr double kTriangleHeight = 12;
// Compared with the panel's top edge while dragging: above this y the triangle stretches, from
// here on it travels with the panel.
constexpr double kStretchBelow = 100;
// In points per second, downwards.
constexpr double kFlickSpeed = 1000;

// The y is the line's bottom edge. At scale 2, a line asked for at 40 covers 39.5 to 40 and so
// stays inside the 40 points above it.
std::shared_ptr<kit::View> hairline(double y, double width) {
  auto line = kit::make<kit::View>();
  const double pixel = 1 / kit::Screen::main().scale();
  line->initWithFrame({0, y - pixel, width, pixel});
  line->setBackgroundColor(colorWithHex(0xDFDFDF));
  return line;
}

}  // namespace

kit::Rect VZFilterStoreView::panelFrame() const {
  const auto size = bounds().size;
  return {size.width - 40, kTriangleTop, size.width, size.height - kPanelTop};
}

// The triangle ends 10 points short of the right edge, from 289 to 310 on a 320-point screen.
kit::Rect VZFilterStoreView::triangleFrame() const {
  return {bounds().size.width - 31, kTriangleTop, 21, kTriangleHeight};
}

void VZFilterStoreView::initWithTitles(std::vector<std::string> titles, std::vector<std::string> images) {
  kit::View::initWithFrame(kit::Screen::main().bounds());
  setBackgroundColor(kit::Color::clearColor());
  offsetY_ = 0;
  dropItems_.clear();
  // The entries match the titles index for index, and cellForRowAtIndexPath relies on this when it
  // checks the row against titleArray_ alone. Row 0 starts out chosen.
  for (size_t i = 0; i < titles.size(); ++i) {
    auto item = kit::make<filterItem>();
    item->enumNum = static_cast<int64_t>(i);
    item->selected = i == 0;
    dropItems_.push_back(item);
  }
  titleArray_ = std::move(titles);
  imageArray_ = std::move(images);
  imageArray_.resize(titleArray_.size());  // a row without an icon name shows none
  const auto size = bounds().size;

  bgView_ = vzview::filled(bounds(), kit::Color::blackColor());
  bgView_->setAlpha(0);
  addSubview(bgView_);

  trangele_ = vzview::picture(triangleFrame(), resourceImage("trangele@2x", "png"));
  addSubview(trangele_);

  tableView_ = kit::make<kit::TableView>();
  tableView_->initWithFrame(panelFrame(), kit::TableViewStyle::Plain);
  tableView_->setDataSource(weakSelf<VZFilterStoreView>());
  tableView_->setDelegate(weakSelf<VZFilterStoreView>());
  tableView_->setBackgroundColor(kit::Color::whiteColor());
  tableView_->layer()->setCornerRadius(3);
  tableView_->setClipsToBounds(true);
  tableView_->setSeparatorStyle(kit::TableViewCellSeparatorStyle::None);
  tableView_->setBounces(false);
  tableView_->setAlwaysBounceVertical(false);
  tableView_->setAlwaysBounceHorizontal(false);
  tableView_->setShowsVerticalScrollIndicator(false);
  tableView_->setShowsHorizontalScrollIndicator(false);
  tableView_->setAutoresizingMask(kit::AutoresizingFlexibleWidth | kit::AutoresizingFlexibleHeight);
  tableView_->setRowHeight(44);
  addSubview(tableView_);
  // Needs the table to exist, since it installs the table's header and footer.
  topSet();
  (void)size;

  setUserInteractionEnabled(true);
  auto weak = weakSelf<VZFilterStoreView>();
  pan_ = kit::make<kit::PanGestureRecognizer>();
  pan_->initWithTarget(this, kit::guard(weak, [this](kit::GestureRecognizer& g) { gestureRecognizerSwip(g); }));
  tableView_->addGestureRecognizer(pan_);
  // The drag moves and scrolls the panel itself.
  if (auto own = tableView_->panGestureRecognizer()) own->requireGestureRecognizerToFail(pan_);
  // The veil lies beneath the panel, so this tap is for touches beside the panel; tapGesture
  // narrows it further by height.
  auto tap = kit::make<kit::TapGestureRecognizer>();
  tap->initWithTarget(this, kit::guard(weak, [this](kit::GestureRecognizer& g) { tapGesture(g); }));
  bgView_->addGestureRecognizer(tap);
}

// The header is a white title of 40 points and a grey band of 15, each closed by a hairline. As
// header and footer of the table, the title and the confirm button scroll along with the rows.
void VZFilterStoreView::topSet() {
  const double width = bounds().size.width;
  top_ = vzview::filled({0, 0, width, 55}, colorWithHex(0xF2F2F2));
  titleLabel_ = vzlabel::make({0, 0, width, 40}, 16, 0x333333);
  titleLabel_->setBackgroundColor(kit::Color::whiteColor());
  titleLabel_->setTextAlignment(kit::TextAlignment::Center);
  titleLabel_->setText("筛选");
  top_->addSubview(titleLabel_);
  titleLine_ = hairline(40, width);
  top_->addSubview(titleLine_);
  top_->addSubview(hairline(55, width));
  tableView_->setTableHeaderView(top_);

  // The button sits 50 points down and is 38 high, which leaves 412 points of plain grey below it.
  // It takes the middle third of the width.
  auto footer = vzview::filled({0, 0, width, 500}, colorWithHex(0xF2F2F2));
  sureButton_ = kit::make<kit::Button>();
  sureButton_->initWithFrame({width / 3, 50, width / 3, 38});
  sureButton_->setTitle("确定", kit::ControlStateNormal);
  sureButton_->setTitleColor(kit::Color::whiteColor(), kit::ControlStateNormal);
  sureButton_->setBackgroundColor(colorWithHex(0xFF4770));
  sureButton_->layer()->setCornerRadius(3);
  sureButton_->setClipsToBounds(true);
  sureButton_->addTarget(this,
                         std::function<void()>(kit::guard(weakSelf<VZFilterStoreView>(), [this] { sureClick(); })),
                         kit::ControlEventTouchUpInside);
  footer->addSubview(sureButton_);
  tableView_->setTableFooterView(footer);
}

int64_t VZFilterStoreView::numberOfRowsInSection(kit::TableView&, int64_t) {
  return static_cast<int64_t>(titleArray_.size());
}

std::shared_ptr<kit::TableViewCell> VZFilterStoreView::cellForRowAtIndexPath(kit::TableView& table,
                                                                             const kit::IndexPath& ip) {
  auto cell = vzcells::reusable<VZDropCell>(table, kCellIdentifier);
  cell->setSelectionStyle(kit::TableViewCellSelectionStyle::None);
  // A negative row would become a huge unsigned number, so the single check below covers both ends
  // of the range.
  const auto row = static_cast<size_t>(ip.row);
  if (row >= titleArray_.size()) return cell;
  cell->dataWithObject(titleArray_[row], imageArray_[row], dropItems_[row]->selected);
  if (auto line = cell->separatLine()) {
    auto frame = line->frame();
    const bool last = row + 1 == titleArray_.size();
    if (last) frame.size.width += frame.origin.x, frame.origin.x = 0;
    line->setFrame(frame);
  }
  return cell;
}

// Row 0 and the other rows exclude each other, while the others can be combined. From the start
// state, tapping row 2 turns it on and row 0 off; tapping row 3 adds it; tapping row 0 then clears
// both. A tap on a chosen row turns it off, so it is possible that none is chosen.
void VZFilterStoreView::didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& ip) {
  const auto row = static_cast<size_t>(ip.row);
  if (row >= dropItems_.size()) return;
  dropItems_[row]->selected = !dropItems_[row]->selected;
  if (row != 0) {
    dropItems_[0]->setSelectedNO();
  } else {
    for (size_t i = 1; i < dropItems_.size(); ++i) dropItems_[i]->setSelectedNO();
  }
  // One tap can change several rows, so the whole table is refreshed rather than the tapped row.
  table.reloadData();
}

// Without a handler the button does nothing and the panel stays open. With one, the handler runs
// as soon as the closing animation has been started, not after it has finished.
void VZFilterStoreView::sureClick() {
  if (!sureHandle_) return;
  dismiss();
  sureHandle_(*this);
}

void VZFilterStoreView::tapGesture(kit::GestureRecognizer& tap) {
  if (tap.locationInView(this).y < kTriangleTop) dismiss();
}

// Opens in two steps: from a tenth of the size to 1.05 in 0.2 seconds, then back to exactly 1 in
// another 0.11. The start state is set in full each time, so it does not depend on how the panel
// was last left.
void VZFilterStoreView::show() {
  const auto size = bounds().size;
  setHidden(false);
  tableView_->setAlpha(0);
  // The frame must be set without a transform. Under a scale of 0.1, the same frame would give the
  // panel bounds ten times too large.
  tableView_->setTransform(kit::AffineTransform::identity());
  tableView_->setFrame(panelFrame());
  // Anchor and position together replace the origin that panelFrame() gave. At a width of 320 the
  // position is 304 and the anchor lies 304 points into the panel, so its left edge is at 0 and
  // its top at kPanelTop.
  tableView_->layer()->setAnchorPoint({kPanelAnchorX, 0});
  tableView_->layer()->setPosition({kPanelAnchorX * size.width, kPanelTop});
  tableView_->setTransform(kit::AffineTransform::scale(0.1, 0.1));
  trangele_->setAlpha(0);
  trangele_->setTransform(kit::AffineTransform::identity());
  auto frame = triangleFrame();
  frame.origin.y = kTriangleOpeningTop;
  trangele_->setFrame(frame);
  trangele_->setTransform(kit::AffineTransform::scale(0.1, 0.1));
  auto weak = weakSelf<VZFilterStoreView>();
  kit::View::animateWithDuration(
      kShowDuration, 0, 0,
      [this] {
        tableView_->setTransform(kit::AffineTransform::scale(1.05, 1.05));
        trangele_->setTransform(kit::AffineTransform::identity());
        trangele_->setFrame(triangleFrame());
        bgView_->setAlpha(kVeilAlpha);
        tableView_->setAlpha(1);
        trangele_->setAlpha(1);
      },
      kit::guard(weak, [this](bool) {
        kit::View::animateWithDuration(kSettleDuration,
                                       [this] { tableView_->setTransform(kit::AffineTransform::identity()); });
      }));
}

void VZFilterStoreView::dismiss() {
  dismiss(true);
}

// Runs the opening backwards without the overshoot. With hide false the view itself is not hidden
// afterwards, although panel, triangle and veil have faded to zero.
void VZFilterStoreView::dismiss(bool hide) {
  auto weak = weakSelf<VZFilterStoreView>();
  kit::View::animateWithDuration(
      kShowDuration, 0, 0,
      [this] {
        tableView_->setTransform(kit::AffineTransform::scale(0.1, 0.1));
        trangele_->setTransform(kit::AffineTransform::scale(0.1, 0.1));
        auto position = tableView_->layer()->position();
        tableView_->layer()->setPosition({position.x, kPanelTop});  // the anchor is the panel's top
        auto centre = trangele_->center();
        // The centre is moved because the frame is not dependable under a transform. A triangle 12
        // points high is 1.2 high at this scale, so a centre at 74.6 puts its visible top at 74.
        trangele_->setCenter({centre.x, kTriangleOpeningTop + kTriangleHeight * 0.1 / 2});
        trangele_->setAlpha(0);
        bgView_->setAlpha(0);
        tableView_->setAlpha(0);
      },
      kit::guard(weak, [this, hide](bool) {
        // The transforms are reset before the frames are assigned, for the same reason as in show.
        tableView_->setTransform(kit::AffineTransform::identity());
        trangele_->setTransform(kit::AffineTransform::identity());
        tableView_->setFrame(panelFrame());
        trangele_->setFrame(triangleFrame());
        if (hide) setHidden(true);
      }));
}

// Near its resting place the panel pulls the triangle longer: 8 points below kPanelTop, the
// triangle is 20 high. Elsewhere it keeps its 12 points and starts 10 above the panel, overlapping
// it by 2; a panel at 150 has it from 140 to 152. With anchoredAtRest the top is put back to
// kTriangleTop, which an upward drag needs when the triangle had travelled down with the panel.
void VZFilterStoreView::followPanel(double panelTop, bool anchoredAtRest) {
  auto frame = trangele_->frame();
  if (panelTop > kPanelTop && panelTop < kStretchBelow) {
    if (anchoredAtRest) frame.origin.y = kTriangleTop;
    frame.size.height = panelTop - kPanelTop + kTriangleHeight;
  } else {
    frame.origin.y = panelTop - 10;
    frame.size.height = kTriangleHeight;
  }
  trangele_->setFrame(frame);
}

// Splits a drag between scrolling the rows and moving the panel. Downwards, scrolled rows are
// brought back first and the panel moves once the content offset is no longer above 0. Upwards, a
// lowered panel rises first and the rows scroll once it is at kPanelTop.
void VZFilterStoreView::gestureRecognizerSwip(kit::GestureRecognizer& recognizer) {
  auto* pan = dynamic_cast<kit::PanGestureRecognizer*>(&recognizer);
  if (!pan) return;
  auto panel = tableView_->frame();
  if (pan->state() == kit::GestureRecognizerState::Changed) {
    const double dy = pan->translationInView(bgView_.get()).y;
    // Zeroing the translation makes dy the step since the last event. If the finger is 5 and then
    // 12 points down, the steps are 5 and 7; without the reset the second would count as 12.
    pan->setTranslation({0, 0}, bgView_.get());
    if (dy >= 0) {
      if (tableView_->contentOffset().y > 0) {
        offsetY_ -= dy;
        tableView_->setContentOffset({0, 0.8 * offsetY_});
      } else {
        panel.origin.y += dy;
        tableView_->setFrame(panel);
        bgView_->setAlpha(veilAlphaAt(panel.origin.y));
      }
      followPanel(panel.origin.y, false);
    } else if (panel.origin.y <= kPanelTop) {
      panel.origin.y = kPanelTop;
      tableView_->setFrame(panel);
      // offsetY_ holds the finger's distance and the rows follow at 0.8 of it, so 50 points of
      // drag scroll them by 40.
      offsetY_ += -dy;
      tableView_->setContentOffset({0, 0.8 * offsetY_});
      bgView_->setAlpha(kVeilAlpha);
      trangele_->setFrame(triangleFrame());
    } else {
      // A large step can carry the panel a little above kPanelTop; the next upward step or the
      // release brings it back to that line.
      panel.origin.y += dy;
      tableView_->setFrame(panel);
      bgView_->setAlpha(veilAlphaAt(panel.origin.y));
      followPanel(panel.origin.y, true);
    }
    return;
  }
  if (pan->state() != kit::GestureRecognizerState::Ended) return;
  // Either a low enough position or a fast downward flick closes the panel. An upward flick has a
  // negative speed and does not count.
  if (panel.origin.y > kCloseBelow || pan->velocityInView(bgView_.get()).y > kFlickSpeed) {
    dismiss();
    return;
  }
  // Otherwise everything returns to rest, and the rows go back to the top as well.
  kit::View::animateWithDuration(kShowDuration, [this] {
    auto frame = tableView_->frame();
    frame.origin.y = kPanelTop;
    tableView_->setFrame(frame);
    auto triangle = trangele_->frame();
    trangele_->setFrame({triangle.origin.x, kTriangleTop - 1, triangle.size.width, kTriangleHeight});
    bgView_->setAlpha(kVeilAlpha);
    tableView_->setContentOffset({0, 0});
  });
  // Matches the content offset of 0 set above. With the old distance kept, the next drag would
  // make the rows jump.
  offsetY_ = 0;
}
