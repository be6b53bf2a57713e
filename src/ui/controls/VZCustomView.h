#pragma once

#include <memory>

#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/views/View.h"

// The white titled card: a grey title at the top left and a thin line under it. Subclasses set
// the title text and fill the area below the line.
class VZCustomView : public kit::View {
 public:
  void initWithFrame(const kit::Rect& frame) override;
  const std::shared_ptr<kit::Label>& title_Label() const { return title_Label_; }
  void setTitle_Label(std::shared_ptr<kit::Label> label) { title_Label_ = std::move(label); }
  const std::shared_ptr<kit::ImageView>& lineView() const { return lineView_; }

 private:
  std::shared_ptr<kit::Label> title_Label_;
  std::shared_ptr<kit::ImageView> lineView_;
};
