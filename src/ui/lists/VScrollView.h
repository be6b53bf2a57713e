#pragma once

#include <memory>

#include "kit/lists/ScrollView.h"

// The content area of form and detail pages: 64 points reserved at the top (systems 7 and
// later), and a drag that starts on a control scrolls.
class VScrollView : public kit::ScrollView {
 public:
  // A page's content area with the frame: no scroll indicators, a clear background, and drags
  // that start at once and may cancel a touch on a control.
  static std::shared_ptr<VScrollView> content(const kit::Rect& frame);

  void initWithFrame(const kit::Rect& frame) override;
  bool touchesShouldCancelInContentView(kit::View* view) override;
  // Touches that begin on the scroll view itself go no further.
  void touchesBegan(const kit::TouchList& touches, const kit::Event* event) override;
};
