#pragma once

#include <memory>

#include "kit/controls/AlertView.h"
#include "kit/graphics/Image.h"

namespace kit {
class ImageView;
}

namespace devchannel {

// The development sheet of a share: the channel's title, the picture the share carries as the
// channel's own sheet shows it (under the title, fitted to the sheet's width and at most
// kPictureHeight high, never enlarged), the message and the outcome buttons.
class ShareSheet : public kit::AlertView {
 public:
  static constexpr double kPictureHeight = 150;
  static constexpr double kPictureGap = 8;

  void setPicture(kit::ImagePtr picture);
  const kit::ImagePtr& picture() const { return picture_; }
  // The view that shows the picture (made when the sheet is shown with one).
  const std::shared_ptr<kit::ImageView>& pictureView() const { return pictureView_; }

 protected:
  void buildBox() override;

 private:
  kit::ImagePtr picture_;
  std::shared_ptr<kit::ImageView> pictureView_;
};

}  // namespace devchannel
