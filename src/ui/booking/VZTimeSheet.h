#pragma once

#include <memory>

#include "kit/Forward.h"
#include "kit/screens/EscapeResponder.h"
#include "kit/views/View.h"

// What the booking's two time sheets (VZSelectTimeView at the shop, VZSelectTimeOfHomeView at
// home) share: a white panel that slides up over a dimmed backdrop, both spanning the sheet; a
// tap on the backdrop, "取消" or the system's back closes the sheet without a result.
class VZTimeSheet : public kit::View, public kit::EscapeResponder {
 public:
  // Puts the sheet on its window and slides the panel up.
  void show();
  // Slides the panel down; the sheet leaves its window when that ends.
  void hide();
  void cancleAction() { hide(); }
  void tapRemoveOfSelf() { hide(); }
  // Back closes the sheet; one already sliding away lets back go on.
  bool accessibilityPerformEscape() override;

  const std::shared_ptr<kit::View>& blackView() const { return blackView_; }
  const std::shared_ptr<kit::View>& backView() const { return backView_; }

 protected:
  // The window the sheet shows on, the panel's height and the slide's duration.
  virtual std::shared_ptr<kit::Window> sheetWindow() const = 0;
  virtual double panelHeight() const = 0;
  virtual double slideDuration() const = 0;
  // Builds the backdrop over the frame's size (transparent until shown) and the panel below it.
  void buildBackdropAndPanel(const kit::Rect& frame);

 private:
  std::shared_ptr<kit::View> blackView_;
  std::shared_ptr<kit::View> backView_;
  bool hiding_ = false;
};
