/*
 * Runs a sheet of shop red packets that slides up from the bottom over a dimmed backdrop. Setup
 * places the sheet just below the visible area; the owner then passes the packets in, and
 * showStoreRedView adds the view to the main window and animates it into place. A tap on the
 * backdrop or the close button reverses the movement and removes the view. The view is its own
 * table's data source and delegate, and hands a chosen row's index on to its delegate.
 */
#include "ui/promo/VZGoodsDetailStoreRedView.h"

#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZLabel.h"
#include "foundation/views/VZPlainView.h"
#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/core/Guard.h"
#include "kit/graphics/Image.h"
#include "kit/views/TapGestureRecognizer.h"
#include "kit/views/Window.h"
#include "service/records/VZRedPacketItem.h"
#include "ui/VZRoutes.h"
#include "ui/controls/VZFeedViews.h"
#include "ui/promo/VZGoodsDetailGetRedCell.h"
#include "ui/promo/VZGoodsDetailStoreRedViewDelegate.h"

namespace {
// Used both to create a cell and to ask for a reusable one; if the two differed, no cell would be
// found again.
constexpr const char* kCellIdentifier = "GoodsDetailStoreIdentifier";
constexpr double kTitleHeight = 44;
}  // namespace

void VZGoodsDetailStoreRedView::initWithFrame(const kit::Rect& frame) {
  kit::View::initWithFrame(frame);
  setUpStoreRedView();
}

void VZGoodsDetailStoreRedView::setUpStoreRedView() {
  // Sizes are taken from the bounds once, so the frame given at creation must already be the full
  // area to cover.
  const double sw = bounds().size.width, sh = bounds().size.height;
  const auto weak = weakSelf<VZGoodsDetailStoreRedView>();

  blackView_ = vzview::filled(bounds(), kit::Color{0, 0, 0, 0.6});
  // The colour carries the 60 percent dimming; the view's own alpha goes from 0 to 1 to fade it in
  // and out.
  blackView_->setAlpha(0);
  auto tap = kit::make<kit::TapGestureRecognizer>();
  tap->initWithTarget(this, kit::guard(weak, [this](kit::GestureRecognizer&) { tapRemoveOfSelf(); }));
  blackView_->addGestureRecognizer(tap);
  addSubview(blackView_);

  // Starts at the bottom edge, out of view, which is where the opening animation begins and the
  // closing one ends.
  whiteBackView_ = vzview::filled({0, sh, sw, kSheetHeight}, kit::Color::whiteColor());
  addSubview(whiteBackView_);

  // Keeps 100 points free on both sides, so the centred title stays clear of the 44-point close
  // button.
  titleLabel_ = vzlabel::make({100, 12, sw - 200, 20}, 16, 0x333333);
  titleLabel_->setText("店铺红包");
  titleLabel_->setTextAlignment(kit::TextAlignment::Center);
  whiteBackView_->addSubview(titleLabel_);

  cancleButton_ = kit::Button::buttonWithType(kit::ButtonType::Custom);
  cancleButton_->setFrame({sw - 44, 0, 44, 44});
  cancleButton_->setImage(kit::Image::imageNamed("closeFork"), kit::ControlStateNormal);
  cancleButton_->addTarget(this, std::function<void()>(kit::guard(weak, [this] { cancleAction(); })),
                           kit::ControlEventTouchUpInside);
  whiteBackView_->addSubview(cancleButton_);

  storeRedTableView_ = kit::make<kit::TableView>();
  storeRedTableView_->initWithFrame({0, kTitleHeight, sw, kSheetHeight - kTitleHeight}, kit::TableViewStyle::Grouped);
  storeRedTableView_->setRowHeight(kRowHeight);
  storeRedTableView_->setShowsVerticalScrollIndicator(true);
  storeRedTableView_->setShowsHorizontalScrollIndicator(false);
  storeRedTableView_->setSeparatorColor(colorWithHex(0xE5E5E5));
  storeRedTableView_->setBackgroundColor(colorWithHex(0xF5F5F5));
  // The table is given weak references, as this view owns the table and a strong one back would
  // keep both alive.
  storeRedTableView_->setDataSource(weakSelf<VZGoodsDetailStoreRedView>());
  storeRedTableView_->setDelegate(weakSelf<VZGoodsDetailStoreRedView>());
  whiteBackView_->addSubview(storeRedTableView_);

  // Added after the table so that it is drawn over the table's top edge.
  auto line = vzfeed::strip(whiteBackView_, {0, kTitleHeight, sw, 0.5}, 0xDFDFDF);
}

// Swaps the list and reloads at once, so the row count and the cells come from the same data.
void VZGoodsDetailStoreRedView::assigmentStoreRedViewWith(const std::vector<std::shared_ptr<VZRedPacketItem>>& reds) {
  redDataArray_ = reds;
  storeRedTableView_->reloadData();
}

void VZGoodsDetailStoreRedView::showStoreRedView() {
  auto window = VZRoutes::mainWindow();
  // Without a main window nothing is shown and no animation starts.
  if (!window) return;
  // Must be in the window before the animation starts, so that the movement is seen.
  window->addSubview(self<VZGoodsDetailStoreRedView>());
  const double sh = bounds().size.height;
  auto weak = weakSelf<VZGoodsDetailStoreRedView>();
  // Holds the view weakly: if it is gone when the block runs, there is nothing to move.
  kit::View::animateWithDuration(kAnimationDuration, [weak, sh] {
    auto self = weak.lock();
    if (!self) return;
    auto frame = self->whiteBackView_->frame();
    frame.origin.y = sh - kSheetHeight;
    self->whiteBackView_->setFrame(frame);
    self->blackView_->setAlpha(1);
  });
}

void VZGoodsDetailStoreRedView::hide() {
  const double sh = bounds().size.height;
  // Held strongly by both blocks, so the view lives until the closing animation ends and it has
  // been removed, even if its owner lets go earlier.
  auto self = this->self<VZGoodsDetailStoreRedView>();
  kit::View::animateWithDuration(
      kAnimationDuration,
      [self, sh] {
        auto frame = self->whiteBackView_->frame();
        frame.origin.y = sh;
        self->whiteBackView_->setFrame(frame);
        self->blackView_->setAlpha(0);
      },
      [self](bool) { self->removeFromSuperview(); });
}

void VZGoodsDetailStoreRedView::cancleAction() {
  hide();
}

void VZGoodsDetailStoreRedView::tapRemoveOfSelf() {
  hide();
}

int64_t VZGoodsDetailStoreRedView::numberOfRowsInSection(kit::TableView&, int64_t) {
  return static_cast<int64_t>(redDataArray_.size());
}

std::shared_ptr<kit::TableViewCell> VZGoodsDetailStoreRedView::cellForRowAtIndexPath(kit::TableView& table,
                                                                                     const kit::IndexPath& ip) {
  auto cell =
      std::dynamic_pointer_cast<VZGoodsDetailGetRedCell>(table.dequeueReusableCellWithIdentifier(kCellIdentifier));
  // Style and background are the same for each row, so they are set only on a new cell; the
  // packet's data is set each time.
  if (!cell) {
    cell = kit::make<VZGoodsDetailGetRedCell>();
    cell->initWithStyle(kit::TableViewCellStyle::Default, kCellIdentifier);
    cell->setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    cell->setBackgroundColor(colorWithHex(0xF5F5F5));
  }
  const auto row = static_cast<size_t>(ip.row);
  // The index is checked against the current list, and a null entry is skipped.
  if (row < redDataArray_.size() && redDataArray_[row]) cell->assigmetnGetRedcellWith(*redDataArray_[row]);
  return cell;
}

std::optional<double> VZGoodsDetailStoreRedView::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) {
  return kRowHeight;
}

std::optional<double> VZGoodsDetailStoreRedView::heightForHeaderInSection(kit::TableView&, int64_t) {
  // Close to zero, so the grouped table shows practically no gap above the rows; the footer does
  // the same below.
  return 0.1;
}

std::optional<double> VZGoodsDetailStoreRedView::heightForFooterInSection(kit::TableView&, int64_t) {
  return 0.1;
}

std::shared_ptr<kit::View> VZGoodsDetailStoreRedView::viewForHeaderInSection(kit::TableView&, int64_t) {
  // An empty view of no size, so the header has nothing to draw.
  auto v = kit::make<kit::View>();
  v->initWithFrame({});
  return v;
}

std::shared_ptr<kit::View> VZGoodsDetailStoreRedView::viewForFooterInSection(kit::TableView&, int64_t) {
  auto v = kit::make<kit::View>();
  v->initWithFrame({});
  return v;
}

void VZGoodsDetailStoreRedView::didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath& ip) {
  // The row is the packet's index in the list last passed in. The sheet is not closed here.
  if (auto d = delegate()) d->clickGetRedWith(static_cast<long>(ip.row));
}
