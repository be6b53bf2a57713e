/*
 * Lays out the QR card from its frame and passes taps on the save button to a weakly held
 * delegate, with the picture shown at that moment. The view saves nothing itself.
 */
#include "shop/VZShopQRCodeView.h"

#include <algorithm>

#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"

void VZShopQRCodeView::initWithFrame(const kit::Rect& frame) {
  kit::View::initWithFrame(frame);
  const double w = frame.size.width, h = frame.size.height;
  // A 375 by 667 frame gives a side of 225, placed at x 75 and y 181, that is 40 points above the
  // centre to leave room for the label and button.
  const double side = std::min(w, h) * 0.6;
  codeImageView_ = kit::make<kit::ImageView>();
  codeImageView_->initWithFrame(kit::Rect{(w - side) / 2, (h - side) / 2 - 40, side, side});
  addSubview(codeImageView_);
  scanLabel_ = kit::make<kit::Label>();
  scanLabel_->initWithFrame(kit::Rect{0, codeImageView_->frame().origin.y + side + 10, w, 20});
  scanLabel_->setText("扫一扫");
  scanLabel_->setTextAlignment(kit::TextAlignment::Center);
  scanLabel_->setTextColor(kit::Color::hex(0x333333));
  addSubview(scanLabel_);
  downloadButton_ = kit::Button::buttonWithType(kit::ButtonType::Custom);
  downloadButton_->setFrame(kit::Rect{(w - 120) / 2, scanLabel_->frame().origin.y + 40, 120, 36});
  downloadButton_->setTitle(std::string("保存图片"), kit::ControlStateNormal);
  downloadButton_->setTitleColor(kit::Color::hex(0xFF4770), kit::ControlStateNormal);
  std::weak_ptr<VZShopQRCodeView> weak = self<VZShopQRCodeView>();
  downloadButton_->addTarget(
      this,
      [weak] {
        if (auto view = weak.lock()) view->downloadTapped();
      },
      kit::ControlEventTouchUpInside);
  addSubview(downloadButton_);
}

void VZShopQRCodeView::downloadTapped() {
  // Keeps the view alive through the call even if the delegate lets go of it.
  auto keep = self<VZShopQRCodeView>();
  const bool first = !tapped_;
  // Set before the delegate runs, so a tap made from inside that call no longer counts as the
  // first.
  tapped_ = true;
  if (auto d = delegate()) d->downImageToAlbumWithImage(codeImageView_->image(), first);
}
