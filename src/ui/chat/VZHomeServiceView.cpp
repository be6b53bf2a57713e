/*
 * Shows a popup sheet over a dimmed screen: a table with two buttons in its header, and a small
 * pointer picture at its top. initWithTitles builds the views and has to run before show, which
 * adds the popup to the key window and animates it in. Header buttons and rows both end in
 * selectIndex, which runs the callback and closes without animation. A pan on the table either
 * moves the sheet, with the pointer and the dimmer following its top, or scrolls the list; on
 * release the sheet closes or springs back.
 */
#include "ui/chat/VZHomeServiceView.h"

#include <cmath>

#include "foundation/views/CreateWidget.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZCells.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZLabel.h"
#include "foundation/views/VZPlainView.h"
#include "foundation/views/VZScreenScale.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/system/Device.h"
#include "kit/views/PanGestureRecognizer.h"
#include "kit/views/TapGestureRecognizer.h"
#include "kit/views/Window.h"
#include "ui/chat/VZServiceCell.h"
#include "ui/controls/VZFeedViews.h"
#include "ui/popups/PopMenuAnimation.h"

namespace {
constexpr double kRowHeight = 46;
constexpr double kHeaderHeight = 200;
constexpr double kPointerWidth = 21, kPointerHeight = 12;
// The pointer starts 6 points below its final place and rises into it during show.
constexpr double kPointerTop = 68, kPointerStartTop = 74;
constexpr double kShowDuration = 0.2, kSettleDuration = 0.11, kHideDuration = 0.2, kSpringDuration = 0.2;
// A pointer stretches down to the sheet while the sheet's top is above this.
constexpr double kStretchLimit = 100;

// One accumulator for every popup of the process: only a spring-back resets it.
double gDragAccumulator = 0;

kit::AffineTransform scaled(double s) {
  return kit::AffineTransform::scale(s, s);
}
}  // namespace

double VZHomeServiceView::dragAccumulator() {
  return gDragAccumulator;
}

void VZHomeServiceView::setDragAccumulatorForTests(double value) {
  gDragAccumulator = value;
}

void VZHomeServiceView::initWithFrame(const kit::Rect& frame) {
  kit::View::initWithFrame(frame);
  setBackgroundColor(kit::Color::clearColor());
}

void VZHomeServiceView::initWithTitles(const std::vector<std::string>& titles,
                                       const std::optional<std::vector<kit::ImagePtr>>& images) {
  const kit::Rect screen = kit::Screen::main().bounds();
  initWithFrame(screen);
  titleArray_ = titles;
  imageArray_ = images.value_or(std::vector<kit::ImagePtr>{});
  const double W = screen.size.width;

  bgView_ = vzview::filled(screen, kit::Color::blackColor());
  bgView_->setAlpha(0);
  auto tap = kit::make<kit::TapGestureRecognizer>();
  // The recognizer belongs to a view this popup owns, so its handler holds the popup weakly; a
  // strong pointer would keep both alive.
  std::weak_ptr<VZHomeServiceView> weak = weakSelf<VZHomeServiceView>();
  tap->initWithTarget(this, [weak](kit::GestureRecognizer& g) {
    if (auto me = weak.lock()) me->tapGesture(g);
  });
  bgView_->addGestureRecognizer(tap);
  // The order of adding sets the depth: dimmer at the back, then the pointer, then the sheet,
  // which covers the pointer where they overlap.
  addSubview(bgView_);

  trangele_ = vzview::picture({W - 39, kPointerTop, kPointerWidth, kPointerHeight}, kit::Image::imageNamed("trangele"));
  addSubview(trangele_);

  addSubview(tableView());
}

// Builds the table on the first call and returns the same one afterwards. The frame comes from
// bounds(), so initWithFrame must have run first.
const std::shared_ptr<kit::TableView>& VZHomeServiceView::tableView() {
  if (tableView_) return tableView_;
  const kit::Rect screen = bounds();
  const double W = screen.size.width;
  tableView_ =
      popmenu::makeRowsTable({W - 40, kRestTop, W, screen.size.height - 76}, kRowHeight, self<VZHomeServiceView>());
  tableView_->layer()->setCornerRadius(4);
  tableView_->setClipsToBounds(true);
  tableView_->setBackgroundColor(colorWithHex(0xF2F2F2));
  tableView_->setTableFooterView(kit::make<kit::View>());
  tableView_->setTableHeaderView(makeHeader(W));
  auto pan = kit::make<kit::PanGestureRecognizer>();
  std::weak_ptr<VZHomeServiceView> weak = weakSelf<VZHomeServiceView>();
  pan->initWithTarget(this, [weak](kit::GestureRecognizer& g) {
    if (auto me = weak.lock()) me->gestureRecognizerSwip(g);
  });
  tableView_->addGestureRecognizer(pan);
  return tableView_;
}

std::shared_ptr<kit::View> VZHomeServiceView::makeHeader(double W) {
  auto header = vzview::filled({0, 0, W, kHeaderHeight}, colorWithHex(0xF2F2F2));

  titleLabel_ = vzlabel::make({0, 0, W, 45}, 16.5, 0x333333);
  titleLabel_->setText("客服中心");
  titleLabel_->setTextAlignment(kit::TextAlignment::Center);
  titleLabel_->setBackgroundColor(kit::Color::whiteColor());
  header->addSubview(titleLabel_);

  auto line = vzfeed::strip(header, {0, 45, W, 1 / kit::Screen::main().scale()}, 0xDFDFDF);

  struct Entry {
    const char* title;
    const char* image;
    double x;
  };
  // The 90-point buttons lie evenly about the middle with 60 points between them: for W 375 they
  // start at 67.5 and 217.5.
  const Entry entries[] = {{"在线客服", "home_service_online", W / 2 - 120},
                           {"客服电话", "home_service_phone", W / 2 + 30}};
  std::weak_ptr<VZHomeServiceView> weak = weakSelf<VZHomeServiceView>();
  headerButtons_.clear();
  for (long i = 0; i < 2; ++i) {
    const Entry& entry = entries[i];
    // The tags 1000 and 1001 turn back into the indexes 0 and 1 on a tap; didSelectRowAtIndexPath
    // numbers the rows from 2 to follow them.
    const long tag = 1000 + i;
    auto button = CreateWidget::createButtonWithFrame(
        {entry.x, 80, 90, 90}, std::string(entry.title), colorWithHex(0x333333), vzfont::appFont(14),
        [weak, tag] {
          if (auto me = weak.lock()) me->selectIndex(tag - 1000);
        },
        this);
    button->setTag(tag);
    button->setImage(vzscreenscale::scaledResource(entry.image), kit::ControlStateNormal);
    // The insets leave a 60 by 60 area at the top for the picture; the title insets push the
    // caption below it and pull it left, back under the picture.
    button->setImageEdgeInsets({0, 15, 30, 15});
    button->setTitleEdgeInsets({63, -63, 0, 0});
    header->addSubview(button);
    headerButtons_.push_back(button);
  }
  return header;
}

double VZHomeServiceView::sheetTop() const {
  return tableView_ ? tableView_->frame().origin.y : 0;
}

// Shifts the layer by the difference between the wanted and the present top, so the result does
// not depend on the anchor point. With the sheet at 80 and a wanted top of 95, the position grows
// by 15.
void VZHomeServiceView::moveSheetTo(double top) {
  auto position = tableView_->layer()->position();
  const double anchorOffset = top - tableView_->frame().origin.y;
  tableView_->layer()->setPosition({position.x, position.y + anchorOffset});
}

void VZHomeServiceView::setPointerFrame(double y, double height) {
  const kit::Rect f = trangele_->frame();
  trangele_->setFrame({f.origin.x, y, f.size.width, height});
}

void VZHomeServiceView::show() {
  auto window = kit::Window::keyWindow();
  // Without a key window the call does nothing, and the popup stays unshown.
  if (!window) return;
  window->addSubview(self<VZHomeServiceView>());
  const double W = bounds().size.width;
  tableView_->setAlpha(0);
  // With the anchor at 95% of the width and at the top edge, scaling grows the sheet out of its
  // upper right, near the pointer. The position then puts the left edge at 0.95 W - 0.95 W = 0 and
  // the top at kShownTop.
  tableView_->layer()->setAnchorPoint({0.95, 0});
  tableView_->layer()->setPosition({W * 0.95, kShownTop});
  tableView_->setTransform(scaled(0.1));
  trangele_->setAlpha(0);
  setPointerFrame(kPointerStartTop, kPointerHeight);
  trangele_->setTransform(scaled(0.1));
  std::weak_ptr<VZHomeServiceView> weak = weakSelf<VZHomeServiceView>();
  kit::View::animateWithDuration(
      kShowDuration, 0, 0,
      [this] {
        tableView_->setTransform(scaled(1.05));
        tableView_->setAlpha(1);
        trangele_->setTransform(scaled(1));
        auto c = trangele_->center();
        // The centre goes to 68 + 12 / 2 = 74, which puts the top of the full-size pointer at 68.
        trangele_->setCenter({c.x, kPointerTop + kPointerHeight / 2});
        trangele_->setAlpha(1);
        bgView_->setAlpha(kDimmerAlpha);
      },
      [weak](bool) {
        auto me = weak.lock();
        if (!me) return;
        // Second stage: the sheet has overshot to 1.05 and settles to its true size. The popup may
        // be gone by now, hence the lock; the captured pointer then keeps it through this stage.
        kit::View::animateWithDuration(kSettleDuration, [me] { me->tableView_->setTransform(scaled(1)); });
      });
}

void VZHomeServiceView::dismiss() {
  dismiss(true);
}

void VZHomeServiceView::dismiss(bool animated) {
  if (!animated) {
    removeFromSuperview();
    return;
  }
  tableView_->setAlpha(0.5);
  trangele_->setAlpha(0.5);
  // The completion holds the popup, so it survives until it has been removed even if its owner
  // lets go during the animation.
  auto keep = self<VZHomeServiceView>();
  kit::View::animateWithDuration(
      kHideDuration,
      [this] {
        tableView_->setAlpha(0);
        trangele_->setAlpha(0);
        bgView_->setAlpha(0);
        tableView_->setTransform(scaled(0.1));
        trangele_->setTransform(scaled(0.1));
        // A sheet that was dragged down travels back up while it shrinks.
        moveSheetTo(kShownTop);
        auto c = trangele_->center();
        trangele_->setCenter({c.x, kPointerStartTop + kPointerHeight / 2});
      },
      [keep](bool) { keep->removeFromSuperview(); });
}

void VZHomeServiceView::selectIndex(long index) {
  // The callback may drop the last outside reference to the popup, and dismiss still needs the
  // object afterwards.
  auto keep = self<VZHomeServiceView>();
  if (selectRowAtIndex_) selectRowAtIndex_(index);
  dismiss(false);
}

void VZHomeServiceView::tapGesture(kit::GestureRecognizer& tap) {
  // The limit is a fixed height in the popup and does not follow a dragged sheet: a tap between
  // kRestTop and a lowered sheet leaves it open.
  if (tap.locationInView(this).y < kRestTop) dismiss(true);
}

void VZHomeServiceView::gestureRecognizerSwip(kit::GestureRecognizer& recognizer) {
  auto* pan = dynamic_cast<kit::PanGestureRecognizer*>(&recognizer);
  if (!pan) return;
  if (pan->state() == kit::GestureRecognizerState::Ended || pan->state() == kit::GestureRecognizerState::Cancelled) {
    // On release the sheet closes if it lies below kCloseTop or is moving down faster than
    // kFlickSpeed; a short but quick flick is enough.
    if (sheetTop() > kCloseTop || pan->velocityInView(this).y > kFlickSpeed)
      dismiss(true);
    else
      springBack();
    return;
  }
  if (pan->state() != kit::GestureRecognizerState::Changed && pan->state() != kit::GestureRecognizerState::Began)
    return;
  const double t = pan->translationInView(this).y;
  // Zeroing the translation makes the next t the step since this event, not the distance since the
  // drag began; the moves below add up such steps.
  pan->setTranslation({0, 0}, this);
  // The dimmer fades in a straight line as the sheet sinks, reaching 1 - kDimmerAlpha when the top
  // is at kCloseTop.
  const auto dimFor = [](double top) { return 1 - (top / kCloseTop) * kDimmerAlpha; };
  const auto pointerFollows = [this](double top) {
    // Just below kShownTop the pointer stays at 68 and stretches: with the sheet 10 points down it
    // is 22 high. From 100 on it keeps its height of 12 and travels 8 points above the sheet's
    // top.
    if (top > kShownTop && top < kStretchLimit)
      setPointerFrame(kPointerTop, top - kShownTop + kPointerHeight);
    else
      setPointerFrame(top - 8, kPointerHeight);
  };
  if (t >= 0) {
    // A downward drag first scrolls a scrolled list back and leaves the sheet where it is. With a
    // total of 50, a step of 10 gives 40 and an offset of 32; once the offset is no longer above
    // 0, further steps move the sheet.
    if (tableView_->contentOffset().y > 0) {
      gDragAccumulator -= std::fabs(t);
      tableView_->setContentOffset({0, 0.8 * gDragAccumulator});
    } else {
      moveSheetTo(sheetTop() + t);
      bgView_->setAlpha(dimFor(sheetTop()));
    }
    // With the sheet already at the top, an upward drag scrolls the list instead, at 0.8 of the
    // finger's travel: from a total of 0, a step of 10 gives an offset of 8.
    pointerFollows(sheetTop());
  } else if (sheetTop() <= kShownTop) {
    moveSheetTo(kShownTop);
    gDragAccumulator += std::fabs(t);
    tableView_->setContentOffset({0, 0.8 * gDragAccumulator});
    bgView_->setAlpha(kDimmerAlpha);
    setPointerFrame(kPointerTop, kPointerHeight);
  } else {
    // A large step can carry the sheet above kShownTop; the next upward step takes the branch
    // above, which sets it back.
    moveSheetTo(sheetTop() - std::fabs(t));
    bgView_->setAlpha(dimFor(sheetTop()));
    const double top = sheetTop();
    if (top < kStretchLimit)
      setPointerFrame(kPointerTop, top - kShownTop + kPointerHeight);
    else
      setPointerFrame(top - 8, kPointerHeight);
  }
}

void VZHomeServiceView::springBack() {
  kit::View::animateWithDuration(kSpringDuration, [this] {
    moveSheetTo(kShownTop);
    setPointerFrame(kPointerTop - 1, kPointerHeight);
    bgView_->setAlpha(kDimmerAlpha);
    // A release that does not close the popup also returns the list to its start.
    tableView_->setContentOffset({0, 0});
  });
  // The total is the source of the content offset, so it goes to 0 together with it; otherwise the
  // next drag would jump to the old offset.
  gDragAccumulator = 0;
}

int64_t VZHomeServiceView::numberOfRowsInSection(kit::TableView&, int64_t) {
  return static_cast<int64_t>(titleArray_.size());
}

std::shared_ptr<kit::TableViewCell> VZHomeServiceView::cellForRowAtIndexPath(kit::TableView& table,
                                                                             const kit::IndexPath& ip) {
  auto cell = vzcells::reusable<VZServiceCell>(table, kCellIdentifier);
  cell->setSelectionStyle(kit::TableViewCellSelectionStyle::None);
  // Cells are reused, so the title is set each time one is handed out.
  cell->titleLabel()->setText(titleArray_[static_cast<size_t>(ip.row)]);
  return cell;
}

void VZHomeServiceView::didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& ip) {
  table.deselectRowAtIndexPath(ip, false);
  // The header buttons hold 0 and 1, so the first row reports 2 and the fourth 5.
  selectIndex(2 + static_cast<long>(ip.row));
}
