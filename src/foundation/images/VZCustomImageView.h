#pragma once

#include "kit/controls/ImageView.h"

// The picture view of the feed, waterfall and goods cells: draws at the screen's scale, fills
// its bounds keeping the picture's proportions (cropped by the bounds), resizes with its parent.
class VZCustomImageView : public kit::ImageView {
 public:
  virtual void init();
  void initWithFrame(const kit::Rect& frame) override;

 private:
  void applySettings();
};
