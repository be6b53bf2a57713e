/*
 * Shows a floating form with a name field, a description box and two buttons over a dimmed
 * background. initWithTitle builds the views and customTextFieldShow puts them in the key window
 * and springs the card in; the delegate is set separately and held weakly. A button passes its
 * answer to the delegate and then hides the form, whatever the delegate made of it, while a tap on
 * the background hides it without an answer. The card is moved by both the spring and plain
 * animations, so the spring is removed before another movement starts.
 */
#include "album/VZCustomAlbumeAlterView.h"

#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZLabel.h"
#include "foundation/views/VZPlainView.h"
#include "kit/system/Device.h"
#include "kit/views/Window.h"
#include "lq/views/SpringAnimation.h"
#include "ui/controls/VZBasetTextView.h"
#include "ui/popups/VZFloatingCard.h"

namespace {
constexpr double kCardHeight = 240, kButtonHeight = 35, kButtonGap = 12, kButtonSide = 18;

kit::Size screenSize() {
  return kit::Screen::main().bounds().size;
}

std::shared_ptr<kit::View> box(const kit::Rect& frame) {
  auto v = vzview::filled(frame, colorWithHex(0xEAEAEA));
  v->layer()->setCornerRadius(2);
  return v;
}
}  // namespace

void VZCustomAlbumeAlterView::initWithTitle(const std::string& title, const std::string& okName,
                                            const std::string& cancleName, const std::string& placeholder1,
                                            const std::string& placeholder2, bool secondTextIsShowPlaceholder) {
  const kit::Size s = screenSize();
  initWithFrame({0, 0, s.width, s.height});
  // Must be set before setUpWithTitle, which reads it to choose the description view. Despite the
  // name, true means that `placeholder2` is real text to edit.
  isShowPlaceholder_ = secondTextIsShowPlaceholder;
  setUpWithTitle(title, okName, cancleName, placeholder1, placeholder2);
}

void VZCustomAlbumeAlterView::setUpWithTitle(const std::string& title, const std::string& okName,
                                             const std::string& cancleName, const std::string& placeholder1,
                                             const std::string& placeholder2) {
  const kit::Size s = screenSize();
  // The handlers below belong to views inside this one; a strong reference in them would form a
  // cycle and keep the form alive.
  auto weak = weakSelf<VZCustomAlbumeAlterView>();

  blackView_ = vzfloatingcard::dimmer(*this, bounds(), [weak] {
    if (auto self = weak.lock()) self->customTextFieldHide();
  });
  addSubview(blackView_);

  // The card starts out of sight, its top 150 points below the screen's bottom edge, and
  // customTextFieldShow brings it in.
  backView_ = vzfloatingcard::card({30, s.height + 150, s.width - 60, kCardHeight}, 2.5);
  addSubview(backView_);
  const double bw = backView_->frame().width(), bh = kCardHeight;

  titleLabel_ = vzlabel::make({15, 20, bw - 30, 16}, 15, 0x333333);
  titleLabel_->setText(title);
  titleLabel_->setTextAlignment(kit::TextAlignment::Center);
  backView_->addSubview(titleLabel_);

  // Each box is placed from the bottom of the one above. The title ends at 36, the name box spans
  // 51 to 86 and the description box 94 to 169, which leaves room for the buttons at 195 in a card
  // of 240. A taller box needs a taller card.
  auto nameBox = box({15, titleLabel_->frame().maxY() + 15, bw - 30, 35});
  backView_->addSubview(nameBox);
  firstTextField_ = kit::make<kit::TextField>();
  firstTextField_->initWithFrame({5, 0, nameBox->frame().width() - 10, 35});
  firstTextField_->setClearButtonMode(kit::TextFieldViewMode::WhileEditing);
  firstTextField_->setPlaceholder(placeholder1);
  firstTextField_->setReturnKeyType(kit::ReturnKeyType::Done);
  firstTextField_->setFont(vzfont::appFont(14));
  firstTextField_->setDelegate(std::weak_ptr<kit::TextFieldDelegate>(self<VZCustomAlbumeAlterView>()));
  nameBox->addSubview(firstTextField_);

  auto detailBox = box({15, nameBox->frame().maxY() + 8, bw - 30, 75});
  backView_->addSubview(detailBox);
  const kit::Rect inner{5, 0, detailBox->frame().width() - 10, 75};
  // Points to whichever of the two views is created, so the settings below are written once for
  // both.
  std::shared_ptr<kit::TextView> detail;
  if (isShowPlaceholder_) {
    secondTextViewForEditAlbum_ = kit::make<kit::TextView>();
    secondTextViewForEditAlbum_->initWithFrame(inner);
    secondTextViewForEditAlbum_->setText(placeholder2);
    detail = secondTextViewForEditAlbum_;
  } else {
    secondTextView_ = kit::make<VZBasetTextView>();
    secondTextView_->initWithFrame(inner);
    secondTextView_->setPlaceholder(placeholder2);
    detail = secondTextView_;
  }
  detail->setScrollEnabled(true);
  detail->setBackgroundColor(kit::Color::clearColor());
  detail->setFont(vzfont::appFont(14));
  detail->setShowsVerticalScrollIndicator(false);
  detail->setShowsHorizontalScrollIndicator(false);
  detail->setReturnKeyType(kit::ReturnKeyType::Done);
  detail->setDelegate(std::weak_ptr<kit::TextViewDelegate>(self<VZCustomAlbumeAlterView>()));
  detailBox->addSubview(detail);

  // The 48 is both side margins and the gap, 18 + 18 + 12, and must change with those constants.
  // On a screen 320 wide the card is 260 and each button 106: the first spans 18 to 124, the
  // second 136 to 242, leaving 18 at the right.
  const double buttonWidth = (bw - 48) / 2;
  cancleButton_ =
      vzfloatingcard::cancelButton(*this, {kButtonSide, bh - 45, buttonWidth, kButtonHeight}, cancleName, [weak] {
        if (auto self = weak.lock()) self->cancleAction();
      });
  backView_->addSubview(cancleButton_);
  okButton_ = vzfloatingcard::confirmButton(
      *this, {cancleButton_->frame().maxX() + kButtonGap, bh - 45, buttonWidth, kButtonHeight}, okName, [weak] {
        if (auto self = weak.lock()) self->okAction();
      });
  backView_->addSubview(okButton_);
}

// At most one of the two views is set by the setup, and before it the answer is null, so callers
// check it.
std::shared_ptr<kit::TextView> VZCustomAlbumeAlterView::descriptionView() const {
  if (secondTextViewForEditAlbum_) return secondTextViewForEditAlbum_;
  return secondTextView_;
}

std::string VZCustomAlbumeAlterView::descriptionText() const {
  if (secondTextViewForEditAlbum_) return secondTextViewForEditAlbum_->text();
  return secondTextView_ ? secondTextView_->text() : std::string();
}

void VZCustomAlbumeAlterView::customTextFieldShow() {
  auto window = kit::Window::keyWindow();
  // Without a key window the form is not shown, and nothing reports that to the caller.
  if (!window) return;
  window->addSubview(self<VZCustomAlbumeAlterView>());
  vzfloatingcard::springIn(*blackView_, *backView_, kSpringKey);
}

void VZCustomAlbumeAlterView::raiseCard() {
  // A spring still running would go on moving the card against this animation.
  lq::removeAnimationForKey(*backView_, kSpringKey);
  const kit::Size s = screenSize();
  kit::View::animateWithDuration(kAnimationDuration, [&] {
    backView_->setCenter({s.width / 2, s.height / 2 - kEditingRaise});
  });
}

bool VZCustomAlbumeAlterView::textFieldShouldBeginEditing(kit::TextField&) {
  raiseCard();
  return true;
}

bool VZCustomAlbumeAlterView::textViewShouldBeginEditing(kit::TextView&) {
  raiseCard();
  return true;
}

// Done on the name field only closes the keyboard; saving still takes the confirm button.
bool VZCustomAlbumeAlterView::textFieldShouldReturn(kit::TextField& field) {
  field.resignFirstResponder();
  return true;
}

bool VZCustomAlbumeAlterView::shouldChangeTextInRange(kit::TextView& view, kit::Range, const std::string& replacement) {
  // A line break closes the keyboard and is still typed.
  if (replacement == "\n") view.resignFirstResponder();
  return true;
}

void VZCustomAlbumeAlterView::endEditingOfFields() {
  if (firstTextField_->isEditing()) firstTextField_->resignFirstResponder();
  if (auto detail = descriptionView(); detail && detail->isEditing()) detail->resignFirstResponder();
}

// Stops the spring and closes the keyboard but leaves the card where it is; the hiding that calls
// this moves it.
void VZCustomAlbumeAlterView::tapBackKeyBoard() {
  lq::removeAnimationForKey(*backView_, kSpringKey);
  endEditingOfFields();
}

void VZCustomAlbumeAlterView::okAction() {
  // Holds the form to the end of the method, since the delegate's work could release the last
  // other reference. The same holds in cancleAction.
  auto keep = self<VZCustomAlbumeAlterView>();
  lq::removeAnimationForKey(*backView_, kSpringKey);
  endEditingOfFields();
  // Editing has ended before the texts are read, and they are read before the form starts to hide.
  // If the delegate has gone, the form just closes.
  if (auto d = delegate()) d->clickOkButtonOfCustomTextField(firstTextField_->text(), descriptionText());
  customTextFieldHide();
}

void VZCustomAlbumeAlterView::cancleAction() {
  auto keep = self<VZCustomAlbumeAlterView>();
  endEditingOfFields();
  // The form does not know what its second button means; the delegate decides, for instance by
  // asking whether to delete the album.
  if (auto d = delegate()) d->clickCancleButtonOfCustomTextField();
  customTextFieldHide();
}

void VZCustomAlbumeAlterView::customTextFieldHide() {
  tapBackKeyBoard();
  const kit::Size s = screenSize();
  auto weak = weakSelf<VZCustomAlbumeAlterView>();
  // The animations lambda borrows the local size by reference and so must run before this call
  // returns. The completion comes later and holds its own weak reference.
  kit::View::animateWithDuration(
      kAnimationDuration,
      [&] {
        blackView_->setAlpha(0);
        // The centre 150 below the screen puts the top of the 240 high card at 150 - 120 = 30
        // points below the edge, fully out of sight.
        backView_->setCenter({s.width / 2, s.height + 150});
      },
      [weak](bool) {
        // The form leaves the window only when the slide is over; removing it earlier would cut
        // the animation off.
        if (auto self = weak.lock()) self->removeFromSuperview();
      });
}
