#pragma once

#include <memory>

#include "kit/graphics/Image.h"
#include "kit/views/View.h"
#include "shop/VZShopQRCodeViewDelegate.h"

namespace kit {
class Button;
class ImageView;
class Label;
}  // namespace kit

// The full-screen QR-code card: the code picture, "扫一扫" and a save button.
class VZShopQRCodeView : public kit::View {
 public:
  void initWithFrame(const kit::Rect& frame) override;

  std::shared_ptr<VZShopQRCodeViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<VZShopQRCodeViewDelegate> d) { delegate_ = std::move(d); }
  const std::shared_ptr<kit::ImageView>& codeImageView() const { return codeImageView_; }
  const std::shared_ptr<kit::Label>& scanLabel() const { return scanLabel_; }
  const std::shared_ptr<kit::Button>& downloadButton() const { return downloadButton_; }

  // What a tap on the save button does.
  void downloadTapped();

 private:
  std::weak_ptr<VZShopQRCodeViewDelegate> delegate_;
  std::shared_ptr<kit::ImageView> codeImageView_;
  std::shared_ptr<kit::Label> scanLabel_;
  std::shared_ptr<kit::Button> downloadButton_;
  bool tapped_ = false;
};
