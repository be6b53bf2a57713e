/*
 * Lays out a text panel over a background picture and moves it out of sight when the user is done.
 * Both initialisers go through build, which makes the views the other methods rely on. Confirming
 * ends editing, passes the text to the owner's block and then takes the same way out as the cross.
 */
#include "photo/tags/VZCameraAddFalgView.h"

#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/text/Font.h"
#include "kit/views/Layer.h"
#include "ui/camera/VZHeaderView.h"
#include "ui/controls/VZCameraBasetTextView.h"

void VZCameraAddFalgView::initWithFrame(const kit::Rect& frame) {
  kit::View::initWithFrame(frame);
  setBackgroundColor(kit::Color::blackColor());
  build(frame, nullptr);
}

void VZCameraAddFalgView::initWithFrame(const kit::Rect& frame, const kit::ImagePtr& bgImage) {
  kit::View::initWithFrame(frame);
  build(frame, bgImage);
}

void VZCameraAddFalgView::build(const kit::Rect& frame, const kit::ImagePtr& image) {
  const double w = frame.size.width;
  bgImage_ = image;
  auto background = kit::make<kit::ImageView>();
  background->initWithFrame({0, 0, w, frame.size.height});
  background->setTag(kBackgroundTag);
  background->setImage(image);
  addSubview(background);

  // The header's blocks hold the panel weakly, since the panel owns the header and strong captures
  // would form a cycle.
  auto weak = weakSelf<VZCameraAddFalgView>();
  headerView_ = kit::make<VZHeaderView>();
  headerView_->initWithFrameBlockRightAction(
      {0, 0, w, 44}, "自定义标签",
      [weak] {
        if (auto panel = weak.lock()) panel->goBack();
      },
      [weak] {
        if (auto panel = weak.lock()) panel->handleConfirmBtnAction();
      });
  headerView_->rightBtn()->setTitle(std::string("确认"), kit::ControlStateNormal);
  addSubview(headerView_);

  inputTextView_ = kit::make<VZCameraBasetTextView>();
  inputTextView_->initWithFrame({9, 70, w - 18, 211});
  inputTextView_->setPlaceholder(kPlaceholder);
  inputTextView_->setPlaceholderColor(kit::Color::hex(0x999999));
  inputTextView_->setBackgroundColor(kit::Color::whiteColor());
  inputTextView_->layer()->setCornerRadius(4);
  inputTextView_->setFont(kit::Font::system(17));
  // The qualified name picks the base class's setter even if the derived text box has one of the
  // same name.
  inputTextView_->kit::TextView::setDelegate(weak);
  inputTextView_->setMaxLenth(10000);
  inputTextView_->setReturnKeyType(kit::ReturnKeyType::Done);
  inputTextView_->setContentInset({-3, 0, 3, 0});
  addSubview(inputTextView_);
}

void VZCameraAddFalgView::setBgImage(const kit::ImagePtr& image) {
  bgImage_ = image;
  // The picture view is not kept in a field; the tag given to it in build finds it again.
  if (auto background = std::dynamic_pointer_cast<kit::ImageView>(viewWithTag(kBackgroundTag))) {
    background->setImage(image);
  }
}

void VZCameraAddFalgView::handleConfirmBtnAction() {
  inputTextView_->endEditing(true);
  if (confirmEditWithString_) confirmEditWithString_(inputTextView_->text());
  goBack();
}

void VZCameraAddFalgView::goBack() {
  inputTextView_->endEditing(true);
  // The strong capture keeps the panel alive for as long as the animation block exists.
  auto self = this->self<VZCameraAddFalgView>();
  kit::View::animateWithDuration(0.3, [self] {
    kit::Rect f = self->frame();
    // The shift is relative to the current frame, so each call needs one earlier slide up to match
    // it.
    f.origin.y += f.size.height;
    self->setFrame(f);
  });
}

bool VZCameraAddFalgView::shouldChangeTextInRange(kit::TextView& view, kit::Range /*range*/,
                                                  const std::string& replacement) {
  // The whole replacement is compared, so longer pasted text that merely contains a line break is
  // accepted.
  if (replacement == "\n") {
    view.resignFirstResponder();
    return false;
  }
  return true;
}
