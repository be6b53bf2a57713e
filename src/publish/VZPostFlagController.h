#pragma once

#include <memory>
#include <vector>

#include "publish/VZPostFlagSelectedDelegate.h"
#include "ui/VZBaseVC.h"

namespace kit {
class Button;
}

// The tag picker of a new post: the chosen tags are chips (buttons titled with the tag) in bar
// order. Confirm and back both close it and tell the delegate, which reads `selectedflags`.
class VZPostFlagController : public VZBaseVC {
 public:
  std::shared_ptr<VZPostFlagSelectedDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<VZPostFlagSelectedDelegate> d) { delegate_ = std::move(d); }
  const std::vector<std::shared_ptr<kit::Button>>& selectedflags() const { return selectedflags_; }
  void setSelectedflags(std::vector<std::shared_ptr<kit::Button>> flags) { selectedflags_ = std::move(flags); }

  void viewDidLoad() override;
  void confirmFlags();
  void goBack() override;

 private:
  void close(bool confirmed);
  std::weak_ptr<VZPostFlagSelectedDelegate> delegate_;
  std::vector<std::shared_ptr<kit::Button>> selectedflags_;
};
