/*
 * Builds the QR-code card, fades it in over a host view and takes it away again. showOn creates
 * the card fully transparent, attaches it, then starts the picture load and the fade together; the
 * caller keeps the returned pointer for a later fadeOut. The save button passes on whatever
 * picture the image view holds at that moment, so a tap during the load does not wait for the
 * code.
 */
#include "ui/shop/VZShopQRCodeView.h"

#include "foundation/images/UIImageView+WebImage.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZLabel.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/stores/Bundle.h"
#include "kit/system/Device.h"
#include "kit/views/TapGestureRecognizer.h"

void VZShopQRCodeView::initWithFrame(const kit::Rect& frame) {
  kit::View::initWithFrame(frame);
  first_ = true;
  const auto screen = kit::Screen::main().bounds().size;
  const double h = frame.size.height;
  codeImageView_ = kit::make<kit::ImageView>();
  // Centred on the screen, not on `frame`, while the save button follows the frame's height. On a
  // 375 × 667 screen the picture starts at (87.5, 233.5).
  codeImageView_->initWithFrame({(screen.width - 200) / 2, (screen.height - 200) / 2, 200, 200});
  addSubview(codeImageView_);

  downloadButton_ = kit::Button::buttonWithType(kit::ButtonType::Custom);
  downloadButton_->setFrame({20, h - 45, 31, 31});
  if (auto path = kit::Bundle::main().pathForResource("3tagDetailDownloadBlack@2x", "png"))
    downloadButton_->setImage(kit::Image::imageWithContentsOfFile(*path), kit::ControlStateNormal);
  // The card owns the button, so a strong pointer in the button's handler would keep the card
  // alive for good.
  std::weak_ptr<VZShopQRCodeView> weak = self<VZShopQRCodeView>();
  downloadButton_->addTarget(
      this,
      [weak] {
        if (auto view = weak.lock()) view->downloadTapped();
      },
      kit::ControlEventTouchUpInside);
  addSubview(downloadButton_);

  scanLabel_ = vzlabel::clear({50, codeImageView_->frame().maxY() + 30, screen.width - 100, 20}, 15, 0x666666);
  scanLabel_->setText("扫一扫");
  scanLabel_->setTextAlignment(kit::TextAlignment::Center);
  addSubview(scanLabel_);
}

void VZShopQRCodeView::downloadTapped() {
  // Keeps the card alive until the flag is written below, even if the delegate lets go of it
  // during the call.
  auto keep = self<VZShopQRCodeView>();
  if (auto d = delegate()) d->downImageToAlbumWithImage(codeImageView_->image(), first_);
  first_ = false;
}

std::shared_ptr<VZShopQRCodeView> VZShopQRCodeView::showOn(kit::View& host, const kit::Rect& frame,
                                                           std::weak_ptr<VZShopQRCodeViewDelegate> delegate,
                                                           const std::string& address, std::function<void()> tapped) {
  auto card = kit::make<VZShopQRCodeView>();
  card->initWithFrame(frame);
  card->setDelegate(std::move(delegate));
  card->setBackgroundColor(kit::Color::whiteColor());
  card->setAlpha(0);
  host.addSubview(card);
  auto tap = kit::make<kit::TapGestureRecognizer>();
  tap->initWithTarget(card.get(), [tapped = std::move(tapped)](kit::GestureRecognizer&) {
    if (tapped) tapped();
  });
  card->addGestureRecognizer(tap);
  imageWithUrlStr(card->codeImageView(), address, nullptr);
  kit::View::animateWithDuration(kFadeSeconds, [card] { card->setAlpha(1); });
  return card;
}

void VZShopQRCodeView::fadeOut(std::function<void()> removed) {
  auto card = self<VZShopQRCodeView>();
  // Both blocks hold the card, so it outlives its owner's pointer until the fade has ended.
  kit::View::animateWithDuration(
      kFadeSeconds, [card] { card->setAlpha(0); },
      [card, removed = std::move(removed)](bool) {
        card->removeFromSuperview();
        if (removed) removed();
      });
}
