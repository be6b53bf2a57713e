#pragma once

#include <memory>

#include "kit/Forward.h"
#include "kit/views/View.h"

// One service-mode switch row of the filter panel: a label, an icon and a check mark; a tap
// anywhere on the row turns it on or off.
class SubscribeModeView : public kit::View {
 public:
  void initWithFrame(const kit::Rect& frame) override;

  const std::shared_ptr<kit::Label>& modeLabel() const { return modeLabel_; }
  const std::shared_ptr<kit::ImageView>& modeImage() const { return modeImage_; }
  bool selected() const { return selected_; }
  void setSelected(bool on);
  // The row's tap: switches it over.
  void selectMode();

 private:
  std::shared_ptr<kit::Label> modeLabel_;
  std::shared_ptr<kit::ImageView> modeImage_;
  std::shared_ptr<kit::Button> statusBtn_;
  bool selected_ = false;
};
