/*
 * Builds the pop-up once, hidden, and then animates, drags and closes the same views. One sheet
 * line fixes where sheet and pointer belong, and showing, closing and dragging all work from it.
 * Choices in the panel arrive as names through its selection observer, while a confirm runs from
 * the panel's handler to sureButtonClicked and on to the delegate. An initialiser has to run
 * first, since show, dismiss and the drag code use the views without testing them.
 */
#include "ui/search/VZPopFilterView.h"

#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZLabel.h"
#include "foundation/views/VZPlainView.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/core/Guard.h"
#include "kit/graphics/Image.h"
#include "kit/lists/ScrollView.h"
#include "kit/system/Device.h"
#include "kit/views/PanGestureRecognizer.h"
#include "kit/views/TapGestureRecognizer.h"
#include "service/records/VZFlagItem.h"
#include "ui/controls/VZFeedViews.h"
#include "ui/search/VZFilterView.h"

namespace {
constexpr double kPointerWidth = 21, kPointerHeight = 12;
// The panel height is only a starting value, as the panel sets its own height while it lays itself
// out.
constexpr double kTitleHeight = 40, kPanelHeight = 325;
constexpr double kShowDuration = 0.3, kSettleDuration = 0.11, kCloseDuration = 0.3, kSpringBack = 0.3;
constexpr double kSheetAnchorX = 0.95;

kit::AffineTransform scaled(double s) {
  return kit::AffineTransform::scale(s, s);
}
}  // namespace

void VZPopFilterView::initWithFrame(const kit::Rect&, bool showSubscribeMode, Activities activityArray) {
  showSubscribeMode_ = showSubscribeMode;
  activityArray_ = std::move(activityArray);
  const kit::Rect screen = kit::Screen::main().bounds();
  // The passed frame is not used, as build takes the whole screen. At width 375 the pointer spans
  // 339 to 360 across and 64 to 76 down.
  build(kPlainSheetTop, {screen.width() - 36, kPlainSheetTop - 10, kPointerWidth, kPointerHeight});
}

void VZPopFilterView::initWithFrame(const kit::Rect&, kit::Point indicativePoint, bool showSubscribeMode,
                                    Activities activityArray) {
  showSubscribeMode_ = showSubscribeMode;
  activityArray_ = std::move(activityArray);
  // For a point at (300, 100) the pointer's frame is (294, 100, 21, 12) and the sheet line is 112,
  // the pointer's lower edge.
  build(indicativePoint.y + 12, {indicativePoint.x - 6, indicativePoint.y, kPointerWidth, kPointerHeight});
}

void VZPopFilterView::build(double sheetTop, kit::Rect pointerFrame) {
  const kit::Rect screen = kit::Screen::main().bounds();
  kit::View::initWithFrame(screen);
  setUserInteractionEnabled(true);
  sheetTop_ = sheetTop;
  dragOffset_ = 0;

  bgView_ = vzview::filled(bounds(), kit::Color::blackColor());
  bgView_->setAlpha(0);
  addSubview(bgView_);

  trangele_ = kit::make<kit::ImageView>();
  trangele_->initWithImage(kit::Image::imageNamed("trangele"));
  trangele_->setFrame(pointerFrame);
  addSubview(trangele_);

  tableView_ = kit::make<kit::ScrollView>();
  tableView_->initWithFrame(restFrame());
  tableView_->setBounces(false);
  tableView_->setAlwaysBounceVertical(false);
  tableView_->setAlwaysBounceHorizontal(false);
  tableView_->setShowsVerticalScrollIndicator(false);
  tableView_->setShowsHorizontalScrollIndicator(false);
  tableView_->layer()->setCornerRadius(3);
  tableView_->setClipsToBounds(true);
  tableView_->setBackgroundColor(colorWithHex(0xF2F2F2));
  addSubview(tableView_);
  setupTopTitleView();

  fView_ = kit::make<VZFilterView>();
  // The title must exist by now, since its lower edge places the panel. The callbacks take a weak
  // reference to the pop-up: it owns the panel that stores them, and a strong one would keep both
  // alive.
  fView_->initWithFrame({0, titleLabel_->frame().maxY(), screen.width(), kPanelHeight}, showSubscribeMode_,
                        activityArray_,
                        kit::guard(weakSelf<VZPopFilterView>(), [this](VZFilterView&) { sureButtonClicked(); }));
  fView_->setSelectActivityBlock(
      kit::guard(weakSelf<VZPopFilterView>(), [this](const std::optional<std::string>& tagId) {
        if (auto d = delegate()) d->didSelectPopFilterActivity(tagId);
      }));
  fView_->setSelectionObserver(kit::guard(weakSelf<VZPopFilterView>(), [this](const VZFilterView::Selection& tags) {
    Selection names;
    for (const auto& tag : tags)
      if (tag) names.push_back(tag->tag_name.value_or(""));
    setSelectArray(std::move(names));
  }));
  tableView_->addSubview(fView_);
  tableView_->setContentSize({screen.width(), fView_->frame().maxY() + 50});

  auto pan = kit::make<kit::PanGestureRecognizer>();
  pan->initWithTarget(
      this, kit::guard(weakSelf<VZPopFilterView>(), [this](kit::GestureRecognizer& g) { gestureRecognizerSwip(g); }));
  tableView_->addGestureRecognizer(pan);
  // The sheet's drag moves the sheet and scrolls its content itself.
  if (auto own = tableView_->panGestureRecognizer()) own->requireGestureRecognizerToFail(pan);
  auto tap = kit::make<kit::TapGestureRecognizer>();
  tap->initWithTarget(this,
                      kit::guard(weakSelf<VZPopFilterView>(), [this](kit::GestureRecognizer& g) { tapGesture(g); }));
  bgView_->addGestureRecognizer(tap);
  // Closed until the owner shows it: a transparent layer left over the window would take its
  // touches, and the resting sheet would peek in at the right edge.
  setHidden(true);
}

void VZPopFilterView::setupTopTitleView() {
  const double width = bounds().width();
  titleLabel_ = vzlabel::make({0, 0, width, kTitleHeight}, 16, 0x333333);
  titleLabel_->setBackgroundColor(kit::Color::whiteColor());
  titleLabel_->setTextAlignment(kit::TextAlignment::Center);
  titleLabel_->setText("筛选");
  tableView_->addSubview(titleLabel_);
  const double scale = kit::Screen::main().scale();
  titleLine_ = vzfeed::strip(titleLabel_, {0, kTitleHeight - 0.5 / scale, width, 1 / scale}, 0xDFDFDF);
}

// On a 375 by 667 screen with the line at 74 this is (335, 64, 375, 593): all but the left 40
// points lie beyond the right edge.
kit::Rect VZPopFilterView::restFrame() const {
  const kit::Rect b = bounds();
  return {b.width() - 40, sheetTop_ - 10, b.width(), b.height() - sheetTop_};
}

int64_t VZPopFilterView::modeCount(int64_t subscribeMode) {
  switch (subscribeMode) {
    case 1:
    case 2:
      return 1;
    case 3:
      return 2;
    default:
      return 0;
  }
}

void VZPopFilterView::show() {
  setHidden(false);
  if (auto parent = superview()) parent->bringSubviewToFront(self<kit::View>());
  const double width = bounds().width();
  tableView_->setAlpha(0);
  // The transform is cleared before the frame is set, because a view's frame cannot be relied on
  // while the view is scaled.
  tableView_->setTransform(kit::AffineTransform::identity());
  tableView_->setFrame(restFrame());
  tableView_->layer()->setAnchorPoint({kSheetAnchorX, 0});
  // Puts the sheet's left edge at 0 and its top on the line: at width 375, both the position and
  // the anchor's offset are 356.25.
  tableView_->layer()->setPosition({kSheetAnchorX * width, sheetTop_});
  tableView_->setTransform(scaled(0.1));
  kit::Rect pointer = trangele_->frame();
  trangele_->setTransform(kit::AffineTransform::identity());
  trangele_->setAlpha(0);
  trangele_->setFrame({pointer.x(), sheetTop_ - 2, pointer.width(), pointer.height()});
  trangele_->setTransform(scaled(0.1));
  auto weak = weakSelf<VZPopFilterView>();
  kit::View::animateWithDuration(
      kShowDuration, 0, 0,
      [this] {
        tableView_->setTransform(scaled(1.05));
        trangele_->setTransform(scaled(1));
        kit::Point c = trangele_->center();
        trangele_->setCenter({c.x, sheetTop_ - 10 + kPointerHeight / 2});
        bgView_->setAlpha(kOpenAlpha);
        tableView_->setAlpha(1);
        trangele_->setAlpha(1);
      },
      kit::guard(weak, [this](bool finished) {
        // A close that interrupts the opening must not be undone by the settling step.
        if (!finished) return;
        kit::View::animateWithDuration(kSettleDuration, [this] {
          tableView_->setTransform(scaled(1));
          trangele_->setTransform(scaled(1));
        });
      }));
}

void VZPopFilterView::dismiss(bool animated) {
  if (!animated) return;
  trangele_->setAlpha(0.5);
  tableView_->setAlpha(0.5);
  kit::View::animateWithDuration(
      kCloseDuration, 0, 0,
      [this] {
        trangele_->setAlpha(0);
        bgView_->setAlpha(0);
        tableView_->setAlpha(0);
        tableView_->setTransform(scaled(0.1));
        trangele_->setTransform(scaled(0.1));
        kit::Point p = tableView_->layer()->position();
        // With the anchor at the top edge, this brings a dragged sheet back to its line while it
        // shrinks.
        tableView_->layer()->setPosition({p.x, sheetTop_});
        kit::Point c = trangele_->center();
        trangele_->setCenter({c.x, sheetTop_ - 2 + kPointerHeight / 2});
      },
      kit::guard(weakSelf<VZPopFilterView>(), [this](bool finished) {
        // Opened again before the close ended: the opening has taken over.
        if (!finished) return;
        tableView_->setTransform(scaled(1));
        trangele_->setTransform(scaled(1));
        trangele_->setFrame({trangele_->frame().x(), sheetTop_ - 10, kPointerWidth, kPointerHeight});
        // The centre anchor is restored before the frame, which is placed relative to it. Hiding
        // comes last, with the views back at rest.
        tableView_->layer()->setAnchorPoint({0.5, 0.5});
        tableView_->setFrame(restFrame());
        setHidden(true);
      }));
}

void VZPopFilterView::setSelectArray(Selection selection) {
  // The new names are stored before the observer runs, and it is called even if nothing changed.
  Selection before = std::move(selectArray_);
  selectArray_ = std::move(selection);
  if (observer_) observer_(selectArray_, before);
}

void VZPopFilterView::sureButtonClicked() {
  // The panel has stored its mode before calling this, so the count belongs to this confirm: mode
  // 1 or 2 gives 1, and 3 gives 2.
  const int64_t count = modeCount(fView_ ? fView_->subscribeMode() : 0);
  // From the first confirm on, a reset is reported to the owner.
  if (fView_ && !confirmedOnce_) {
    confirmedOnce_ = true;
    fView_->setResethandle(kit::guard(weakSelf<VZPopFilterView>(), [this](kit::Button&) {
      if (auto d = delegate()) d->resetButtonClicked();
    }));
  }
  dismiss();
  if (auto d = delegate()) d->sureButtonClicked(*this, count);
}

void VZPopFilterView::tapGesture(kit::GestureRecognizer& recognizer) {
  // Taps on the dimmed layer below the line are ignored, even where a dragged sheet has uncovered
  // it.
  if (recognizer.locationInView(this).y < sheetTop_) dismiss();
}

double VZPopFilterView::dimAlphaFor(double sheetY) const {
  // The dimming fades as the sheet goes down: with the line at 74 it is about 0.61 at y 74 and
  // 0.35 at y 124, the closing distance.
  return 1 - kOpenAlpha * (sheetY / (sheetTop_ + kCloseDistance));
}

void VZPopFilterView::placePointer(double sheetY) {
  const kit::Rect p = trangele_->frame();
  // Near the line the pointer stretches with its top fixed; further down it moves at normal
  // height. Its lower edge stays 2 points inside the sheet: with the line at 74, y 84 gives top
  // 64, height 22.
  if (sheetY > sheetTop_ && sheetY < sheetTop_ + 24)
    trangele_->setFrame({p.x(), sheetTop_ - 10, p.width(), sheetY - sheetTop_ + 12});
  else
    trangele_->setFrame({p.x(), sheetY - 10, p.width(), 12});
}

void VZPopFilterView::gestureRecognizerSwip(kit::GestureRecognizer& recognizer) {
  auto* pan = dynamic_cast<kit::PanGestureRecognizer*>(&recognizer);
  if (!pan) return;
  const kit::View* bg = bgView_.get();
  switch (recognizer.state()) {
    case kit::GestureRecognizerState::Began:
      startPoint_ = recognizer.locationInView(bg);
      dragOffset_ = tableView_->contentOffset().y;
      break;
    case kit::GestureRecognizerState::Changed: {
      // d is the whole travel since the drag began, used to scroll from the starting offset;
      // moveBy is the travel since the last event, used to shift the sheet.
      const double d = recognizer.locationInView(bg).y - startPoint_.y;
      const double moveBy = pan->translationInView(bg).y;
      auto moveSheet = [&] {
        kit::Point c = tableView_->center();
        tableView_->setCenter({c.x, c.y + moveBy});
        const double y = tableView_->frame().y();
        bgView_->setAlpha(dimAlphaFor(y));
        placePointer(y);
      };
      // A downward drag scrolls the content back to its top before it moves the sheet. From offset
      // 30, d = 20 leaves 10 and d = 35 leaves 0; the next event shifts the sheet.
      if (d > 0) {
        if (tableView_->contentOffset().y > 0)
          tableView_->setContentOffset({0, std::max(0.0, dragOffset_ - d)});
        else
          moveSheet();
      } else if (tableView_->frame().y() <= sheetTop_) {
        // Upward, a sheet at or above its line is pinned there and the content scrolls instead:
        // from offset 30, d = -20 gives 50.
        kit::Rect f = tableView_->frame();
        tableView_->setFrame({f.x(), sheetTop_, f.width(), f.height()});
        tableView_->setContentOffset({0, dragOffset_ - d});
        bgView_->setAlpha(kOpenAlpha);
        trangele_->setFrame({trangele_->frame().x(), sheetTop_ - 10, kPointerWidth, kPointerHeight});
      } else {
        moveSheet();
      }
      // Zeroed so that the next event reports only its own movement; otherwise moveSheet would add
      // the earlier travel again.
      pan->setTranslation({0, 0}, bg);
      break;
    }
    case kit::GestureRecognizerState::Ended: {
      const double velocity = pan->velocityInView(bg).y;
      if (tableView_->frame().y() > sheetTop_ + kCloseDistance || velocity > kCloseVelocity) {
        dismiss();
      } else {
        kit::View::animateWithDuration(kSpringBack, [this] {
          kit::Rect f = tableView_->frame();
          tableView_->setFrame({f.x(), sheetTop_, f.width(), f.height()});
          const kit::Rect p = trangele_->frame();
          trangele_->setFrame({p.x(), sheetTop_ - 11, p.width(), 12});
          bgView_->setAlpha(kOpenAlpha);
        });
        dragOffset_ = 0;
      }
      break;
    }
    default:
      break;
  }
}
