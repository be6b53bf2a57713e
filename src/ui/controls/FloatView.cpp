/*
 * Drives a draggable button on a window and the menu that opens from it, and passes the chosen
 * index to VZInterface as the network type. Gestures and keyboard notifications arrive through
 * weak handlers set up in initWithButtonImageNameArray, which has to run before anything else.
 * showMenu_ blocks dragging, and showAnimation_ blocks taps on the button until the last animation
 * has finished. Two saved frames tie the steps together: moveWindowRect_ is where the menu buttons
 * start and return to, showKeyBoardWindowRect_ is where the button goes when the keyboard leaves.
 */
#include "ui/controls/FloatView.h"

#include "foundation/views/VZPlainView.h"
#include "kit/controls/Keyboard.h"
#include "kit/core/Expects.h"
#include "kit/core/Singleton.h"
#include "kit/stores/Bundle.h"
#include "kit/system/Device.h"
#include "kit/views/Animation.h"
#include "kit/views/PanGestureRecognizer.h"
#include "kit/views/TapGestureRecognizer.h"
#include "service/VZInterface.h"

namespace {
constexpr double kMenuWidth = 120, kMenuHeight = 40, kMenuTop = 65, kMenuPitch = 45;
}

std::shared_ptr<FloatView> FloatView::defaultFloatViewWithButtonImageNameArray(
    std::optional<std::vector<std::string>> titles, std::shared_ptr<kit::Window> window) {
  return kit::Singleton<FloatView>::get([&] {
    auto instance = kit::make<FloatView>();
    instance->initWithButtonImageNameArray(std::move(titles), std::move(window));
    return instance;
  });
}

// The window holds its subviews too, so dropping the pointers alone would leave them on screen;
// they have to be taken off explicitly.
FloatView::~FloatView() {
  kit::NotificationCenter::defaultCenter().removeObserver(this);
  for (auto& b : buttonArray_) b->removeFromSuperview();
  if (floatImageView_) floatImageView_->removeFromSuperview();
  if (boardView_) boardView_->removeFromSuperview();
}

// The window must not be null. Without titles the list stays as it is, and an empty list gives a
// menu that is only the dimmed board.
void FloatView::initWithButtonImageNameArray(std::optional<std::vector<std::string>> titles,
                                             std::shared_ptr<kit::Window> window) {
  if (titles) buttonImgArray_ = std::move(*titles);
  interface_ = VZInterface::sharedInstance();
  showMenu_ = showAnimation_ = showKeyBoard_ = false;
  buttonArray_.clear();
  boardWindow_ = std::move(window);
  LQ_EXPECTS(boardWindow_);

  // Added before the image so that it lies beneath it: the image can still be tapped to close the
  // menu while the board covers the screen.
  boardView_ = vzview::filled({0, 120, kSide, kSide}, kit::Color::clearColor());
  boardView_->setAlpha(0);
  boardWindow_->addSubview(boardView_);

  floatImageView_ = kit::make<kit::ImageView>();
  floatImageView_->initWithFrame({0, 120, kSide, kSide});
  floatImageView_->setUserInteractionEnabled(true);
  if (auto path = kit::Bundle::main().pathForResource("networktype@2x", "png"))
    floatImageView_->setImage(kit::Image::imageWithContentsOfFile(*path));
  floatImageView_->setBackgroundColor(kit::Color::lightGrayColor());
  boardWindow_->addSubview(floatImageView_);
  // Needs a value before the first drag, because keyboardFrameWillHide applies it unconditionally.
  showKeyBoardWindowRect_ = floatImageView_->frame();

  // The image view owned here keeps the recognizers and their handlers, so a strong capture would
  // form a cycle and the destructor would not run.
  auto weak = weakSelf<FloatView>();
  auto pan = kit::make<kit::PanGestureRecognizer>();
  pan->initWithTarget(this, [weak](kit::GestureRecognizer& g) {
    if (auto self = weak.lock()) self->panImgV(g);
  });
  floatImageView_->addGestureRecognizer(pan);
  auto tap = kit::make<kit::TapGestureRecognizer>();
  tap->initWithTarget(this, [weak](kit::GestureRecognizer& g) {
    if (auto self = weak.lock()) self->tapImgV(g);
  });
  floatImageView_->addGestureRecognizer(tap);

  auto& center = kit::NotificationCenter::defaultCenter();
  center.addObserver(this, kit::kKeyboardWillHideNotification, [weak](const kit::Notification& n) {
    if (auto self = weak.lock()) self->keyboardFrameWillHide(n);
  });
  center.addObserver(this, kit::kKeyboardWillShowNotification, [weak](const kit::Notification& n) {
    if (auto self = weak.lock()) self->keyboardFrameWillShow(n);
  });
}

void FloatView::panImgV(kit::GestureRecognizer& recognizer) {
  if (showMenu_) return;
  auto* pan = dynamic_cast<kit::PanGestureRecognizer*>(&recognizer);
  if (!pan) return;
  kit::View::animateWithDuration(kAnimationDuration, [&] {
    auto& button = *floatImageView_;
    const auto state = pan->state();
    if (state == kit::GestureRecognizerState::Began || state == kit::GestureRecognizerState::Changed) {
      const auto superview = button.superview();
      const kit::Point t = pan->translationInView(superview.get());
      const kit::Point c = button.center();
      button.setCenter({c.x + t.x, c.y + t.y});
      // Zeroed so that the next call reports only the new movement. Otherwise a finger that has
      // moved 10 and then 15 points in total would shift the button by 25.
      pan->setTranslation({0, 0}, superview.get());
    } else if (state == kit::GestureRecognizerState::Ended) {
      const kit::Rect f = button.frame();
      const kit::Size screen = kit::Screen::main().bounds().size;
      const double keyboard = keyBoardSize_.height;
      // Dropped over the keyboard, the button is set on top of it. With a 667-point screen and a
      // 216-point keyboard, a bottom edge below 451 gives a centre at 421, so the button spans 391
      // to 451. Sideways it is only pulled back inside the screen, not snapped.
      if (f.y() + f.height() > screen.height - keyboard && showKeyBoard_) {
        const double y = screen.height - keyboard - f.height() / 2;
        if (f.x() < 0) {
          button.setCenter({f.width() / 2, y});
        } else if (f.x() + f.width() > screen.width) {
          button.setCenter({screen.width - f.width() / 2, y});
        } else {
          button.setCenter({button.center().x, y});
        }
        // Remembers the bottom of the screen rather than the place above the keyboard (607 instead
        // of 391 in the same example), so the button drops there once the keyboard hides.
        showKeyBoardWindowRect_ = {button.frame().x(), screen.height - f.height(), kSide, kSide};
      } else {
        moveEndWithMoveView(button);
        showKeyBoardWindowRect_ = button.frame();
      }
    }
  });
}

// Top and bottom win over the sides: within kEdgeMargin of either, the button snaps vertically and
// keeps its x, merely clamped to the screen. Elsewhere its centre decides. On a 375 by 667 screen
// a button at (100, 300) has its centre at 130, left of 187.5, and goes to the left edge; one
// exactly in the middle goes right.
void FloatView::moveEndWithMoveView(kit::View& view) {
  const kit::Rect f = view.frame();
  const double x = f.x(), y = f.y(), w = f.width(), h = f.height();
  const kit::Size screen = kit::Screen::main().bounds().size;
  const double W = screen.width, H = screen.height;
  if (y <= kEdgeMargin) {
    if (x < 0) {
      view.setCenter({w / 2, h / 2});
    } else if (x + w > W) {
      view.setCenter({W - w / 2, h / 2});
    } else {
      view.setCenter({view.center().x, h / 2});
    }
  } else if (y + h >= H - kEdgeMargin) {
    if (x < 0) {
      view.setCenter({w / 2, H - h / 2});
    } else if (x + w > W) {
      view.setCenter({W - w / 2, H - h / 2});
    } else {
      view.setCenter({view.center().x, H - h / 2});
    }
  } else if (x + w / 2 < W / 2) {
    if (x != 0) view.setCenter({w / 2, view.center().y});
  } else {
    if (x + w != W) view.setCenter({W - w / 2, view.center().y});
  }
}

// showAnimation_ is set from the start of showMenu or hideMenu until its completion, so a tap in
// between cannot start a second run over the same buttons.
void FloatView::tapImgV(kit::GestureRecognizer&) {
  if (showAnimation_) return;
  if (showMenu_) {
    hideMenu();
  } else {
    showMenu();
  }
  showMenu_ = !showMenu_;
}

// Shared by the tap on the board and by buttonAction, which passes null; the recognizer is not
// read.
void FloatView::windowTaped(kit::GestureRecognizer*) {
  hideMenu();
  showMenu_ = !showMenu_;
}

void FloatView::showMenu() {
  showAnimation_ = true;
  // Taken before the menu opens: the buttons grow out of this frame, and hideMenu sends them back
  // to it. It stays valid because panImgV ignores drags while the menu is shown.
  moveWindowRect_ = floatImageView_->frame();
  boardView_->setFrame(kit::Screen::main().bounds());
  boardView_->setBackgroundColor(kit::Color::blackColor());
  shakeMenu(*floatImageView_);
  boardView_->setAlpha(0.7);
  boardView_->setHidden(false);

  const int64_t current = interface_->networkType();
  auto weak = weakSelf<FloatView>();
  for (size_t i = 0; i < buttonImgArray_.size(); ++i) {
    auto button = kit::Button::buttonWithType(kit::ButtonType::Custom);
    button->setFrame(moveWindowRect_);
    button->setBackgroundColor(kit::Color::clearColor());
    button->setTitle(buttonImgArray_[i], kit::ControlStateNormal);
    button->setTitleColor(kit::Color::blackColor(), kit::ControlStateNormal);
    button->setTitleColor(kit::Color::redColor(), kit::ControlStateSelected);
    button->setTitleColor(kit::Color::redColor(), kit::ControlStateHighlighted);
    // The index is compared with the network type directly, so the titles must be in the order of
    // its values.
    button->setSelected(static_cast<int64_t>(i) == current);
    button->setBackgroundColor(kit::Color::whiteColor());
    boardWindow_->insertSubviewAbove(button, boardView_);
    buttonArray_.push_back(button);
    // The tag carries the index to buttonAction.
    button->setTag(static_cast<long>(i));
    button->addTarget(
        this,
        [weak](kit::Control& sender) {
          auto self = weak.lock();
          auto* b = dynamic_cast<kit::Button*>(&sender);
          if (self && b) self->buttonAction(*b);
        },
        kit::ControlEventTouchUpInside);
  }

  // The board gets its closing tap only once the menu is fully open, so a touch on it cannot close
  // a half-built menu. hideMenu's completion removes the recognizer again.
  auto opened = [weak](bool) {
    auto self = weak.lock();
    if (!self) return;
    auto tap = kit::make<kit::TapGestureRecognizer>();
    tap->initWithTarget(self.get(), [weak](kit::GestureRecognizer& g) {
      if (auto s = weak.lock()) s->windowTaped(&g);
    });
    self->boardView_->addGestureRecognizer(tap);
    self->showMenu_ = true;
    self->showAnimation_ = false;
  };
  const double boardWidth = boardView_->frame().width();
  // Without buttons there is no last animation to carry the completion, and showAnimation_ would
  // stay set and block every later tap.
  if (buttonArray_.empty()) {
    kit::View::animateWithDuration(
        kAnimationDuration, [] {}, opened);
    return;
  }
  for (size_t i = 0; i < buttonArray_.size(); ++i) {
    // The last button sets off last, so its completion stands for the whole menu: three buttons
    // start at 0, 0.02 and 0.04 seconds and are done at 0.29.
    const bool last = i + 1 == buttonArray_.size();
    auto button = buttonArray_[i];
    kit::View::animateWithDuration(
        kAnimationDuration, kButtonStagger * static_cast<double>(i), 0,
        [&] {
          // On a 375-point board x is 127.5, and the tops are 65, 110, 155 and so on, which leaves
          // 5 points between buttons.
          button->setFrame(
              {(boardWidth - kMenuWidth) / 2, static_cast<double>(i) * kMenuPitch + kMenuTop, kMenuWidth, kMenuHeight});
        },
        last ? kit::View::Completion(opened) : nullptr);
  }
}

void FloatView::hideMenu() {
  showAnimation_ = true;
  shakeMenu(*floatImageView_);
  auto weak = weakSelf<FloatView>();
  auto closed = [weak](bool) {
    auto self = weak.lock();
    if (!self) return;
    for (auto& b : self->buttonArray_) b->removeFromSuperview();
    self->boardView_->setHidden(true);
    // showMenu appends to this list, so buttons left over would be animated again beside the new
    // ones.
    self->buttonArray_.clear();
    const auto& recognizers = self->boardView_->gestureRecognizers();
    // The last recognizer is the one the opening completion added; left in place, they would pile
    // up with each opening.
    if (!recognizers.empty()) self->boardView_->removeGestureRecognizer(recognizers.back().get());
    self->showMenu_ = false;
    self->showAnimation_ = false;
  };
  // The count is unsigned, so the delay of the fade below tests for zero first; n - 1 would
  // otherwise wrap to a huge number.
  const size_t n = buttonArray_.size();
  for (size_t i = 0; i < n; ++i) {
    auto button = buttonArray_[i];
    kit::View::animateWithDuration(
        kAnimationDuration, kButtonStagger * static_cast<double>(i), 0,
        [&] {
          button->setFrame({moveWindowRect_.x(), moveWindowRect_.y(), kSide, kMenuHeight});
        },
        nullptr);
  }
  // The board fades once the last button has set off.
  kit::View::animateWithDuration(
      kAnimationDuration, kButtonStagger * static_cast<double>(n > 0 ? n - 1 : 0), 0, [&] { boardView_->setAlpha(0); },
      closed);
}

// Swings the layer from 10 points right to 10 points left and back, 0.1 seconds each way. The
// view's frame is not written, so the saved frames still hold.
void FloatView::shakeMenu(kit::View& view) {
  const kit::Point p = view.layer()->position();
  auto shake = kit::BasicAnimation::animationWithKeyPath("position");
  shake->setFromValue(kit::Point{p.x + 10, p.y});
  shake->setToValue(kit::Point{p.x - 10, p.y});
  shake->setAutoreverses(true);
  shake->setDuration(0.1);
  shake->setRepeatCount(1);
  shake->setTimingFunction(kit::MediaTimingFunction::named("easeInEaseOut"));
  view.layer()->addAnimation(shake);
}

// Closes the menu before switching; the index is read first and does not depend on the button
// staying in the menu.
void FloatView::buttonAction(kit::Button& button) {
  const long index = button.tag();
  windowTaped(nullptr);
  interface_->setNetworkType(index);
}

// Lifts the button only if the keyboard would cover it, and leaves showKeyBoardWindowRect_ alone
// so that hiding can undo the move. With a 667-point screen and a 216-point keyboard, a button at
// y 500 goes to 391 and later back to 500.
void FloatView::keyboardFrameWillShow(const kit::Notification& notification) {
  keyBoardSize_ = kit::rectFromUserInfo(notification.userInfo(), kit::kKeyboardFrameBeginUserInfoKey).size;
  showKeyBoard_ = true;
  const double H = kit::Screen::main().bounds().height();
  const double keyboard = keyBoardSize_.height;
  kit::View::animateWithDuration(kAnimationDuration, [&] {
    const kit::Rect f = floatImageView_->frame();
    if (f.y() + f.height() > H - keyboard) floatImageView_->setFrame({f.x(), H - keyboard - f.height(), kSide, kSide});
  });
}

void FloatView::keyboardFrameWillHide(const kit::Notification&) {
  showKeyBoard_ = false;
  kit::View::animateWithDuration(kAnimationDuration, [&] { floatImageView_->setFrame(showKeyBoardWindowRect_); });
}
