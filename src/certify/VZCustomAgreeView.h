#pragma once

#include <memory>

#include "kit/Forward.h"
#include "kit/views/View.h"

// The agreement row of the technician application: a tick box, "同意" and the agreement's title
// as a button.
class VZCustomAgreeView : public kit::View {
 public:
  void initWithFrame(const kit::Rect& frame) override;

  const std::shared_ptr<kit::Button>& agreeButton() const { return agreeButton_; }
  const std::shared_ptr<kit::Button>& protocolButton() const { return protocolButton_; }
  const std::shared_ptr<kit::Label>& agreeLabel() const { return agreeLabel_; }

 private:
  std::shared_ptr<kit::Button> agreeButton_;
  std::shared_ptr<kit::Button> protocolButton_;
  std::shared_ptr<kit::Label> agreeLabel_;
};
