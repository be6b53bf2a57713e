/*
 * Builds a search bar once in initWithFrame and reports taps through one block. The box is laid
 * out from both ends: magnifier and label from the left, the clear button from the right, with a
 * transparent button over what remains. Both buttons run buttonClicked, which tells them apart by
 * address and calls tapBlock_; the label's text is left for the owner to change.
 */
#include "ui/search/VZSearchTextBar.h"

#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZLabel.h"
#include "foundation/views/VZPlainView.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"

void VZSearchTextBar::initWithFrame(const kit::Rect& frame) {
  kit::View::initWithFrame(frame);
  setBackgroundColor(colorWithHex(0xF2F2F2));
  auto box = vzview::filled({12, 5, frame.width() - 24, frame.height() - 5}, colorWithHex(0xE6E6E6));
  box->layer()->setCornerRadius(box->frame().height() / 2);
  box->setClipsToBounds(true);
  box->setUserInteractionEnabled(true);
  addSubview(box);
  const double w = box->frame().width(), h = box->frame().height();

  magnifierView_ = vzview::picture({13, (h - 13) / 2, 13, 13}, kit::Image::imageNamed("tagSearchIconmid"));
  box->addSubview(magnifierView_);

  const double textX = magnifierView_->frame().maxX() + 5;
  textLabel_ = vzlabel::make({textX, 0, w - textX - 12 - 12, h}, 13, 0x333333);
  textLabel_->setBackgroundColor(colorWithHex(0xE6E6E6));
  textLabel_->setAdjustsFontSizeToFitWidth(true);
  box->addSubview(textLabel_);

  auto clearImage = kit::Image::imageNamed("clear_x");
  // Without the image the button is still 24 wide, so it can be tapped.
  const double imageWidth = clearImage ? clearImage->size().width : 0;
  clearBtn_ = kit::Button::buttonWithType(kit::ButtonType::Custom);
  clearBtn_->setImage(clearImage, kit::ControlStateNormal);
  clearBtn_->setFrame({w - imageWidth - 24, 0, imageWidth + 24, h});
  auto* clear = clearBtn_.get();
  clearBtn_->addTarget(
      this, [this, clear] { buttonClicked(*clear); }, kit::ControlEventTouchUpInside);
  box->addSubview(clearBtn_);

  tapArea_ = kit::Button::buttonWithType(kit::ButtonType::Custom);
  // Reads the clear button's frame, so that must be set first. Added last, this area lies over the
  // magnifier and label and takes their taps. With w 351 and an image 12 wide, it covers 0 to 315
  // and the clear button 315 to 351.
  tapArea_->setFrame({0, 0, w - clearBtn_->frame().width(), h});
  tapArea_->setBackgroundColor(kit::Color::clearColor());
  auto* area = tapArea_.get();
  tapArea_->addTarget(
      this, [this, area] { buttonClicked(*area); }, kit::ControlEventTouchUpInside);
  box->addSubview(tapArea_);
}

void VZSearchTextBar::buttonClicked(kit::Button& button) {
  if (!tapBlock_) return;
  if (&button == clearBtn_.get()) {
    tapBlock_(std::nullopt, true);
  } else {
    tapBlock_(textLabel_->text(), false);
  }
}
