#pragma once

#include <functional>
#include <memory>
#include <string>

#include "kit/Forward.h"
#include "kit/graphics/Image.h"
#include "kit/views/View.h"
#include "ui/shop/VZShopQRCodeViewDelegate.h"

// The full-screen QR-code card: a 200 × 200 code picture in the middle of the screen, "扫一扫"
// under it and a save button in the lower left corner. The card has no background colour and no
// way of closing itself: the screen that shows it gives it both, and loads the code picture.
class VZShopQRCodeView : public kit::View {
 public:
  static constexpr double kFadeSeconds = 0.3;

  void initWithFrame(const kit::Rect& frame) override;

  std::shared_ptr<VZShopQRCodeViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<VZShopQRCodeViewDelegate> d) { delegate_ = std::move(d); }
  const std::shared_ptr<kit::ImageView>& codeImageView() const { return codeImageView_; }
  const std::shared_ptr<kit::Label>& scanLabel() const { return scanLabel_; }
  const std::shared_ptr<kit::Button>& downloadButton() const { return downloadButton_; }
  // True until the save button has been tapped once on this card.
  bool first() const { return first_; }
  void setFirst(bool first) { first_ = first; }

  // The save button (touch up inside): hands the code picture and `first` to the delegate, then
  // drops the flag, with or without a delegate.
  void downloadTapped();

  // A new white card at the frame on `host`, fading in over 0.3 s while its picture loads from the
  // address; a tap on it runs `tapped`.
  static std::shared_ptr<VZShopQRCodeView> showOn(kit::View& host, const kit::Rect& frame,
                                                  std::weak_ptr<VZShopQRCodeViewDelegate> delegate,
                                                  const std::string& address, std::function<void()> tapped);
  // Fades the card out over 0.3 s, then takes it off its host and runs `removed`.
  void fadeOut(std::function<void()> removed);

 private:
  std::weak_ptr<VZShopQRCodeViewDelegate> delegate_;
  std::shared_ptr<kit::ImageView> codeImageView_;
  std::shared_ptr<kit::Label> scanLabel_;
  std::shared_ptr<kit::Button> downloadButton_;
  bool first_ = true;
};
