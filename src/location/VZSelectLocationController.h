#pragma once

#include <memory>

#include "location/seleectLocationDelegate.h"
#include "ui/base/VZBaseVC.h"

// The province chooser of the location chooser: it keeps the calling screen, and its answers go
// to its delegate (the located place) and to the calling screen (a district of the lists). Its
// own issue fills the lists.
class VZSelectLocationController : public VZBaseVC {
 public:
  void initWithCallbackView(const std::shared_ptr<kit::ViewController>& callbackView);
  void viewDidLoad() override;

  std::shared_ptr<seleectLocationDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<seleectLocationDelegate> d) { delegate_ = std::move(d); }
  std::shared_ptr<kit::ViewController> callbackView() const { return callbackView_.lock(); }

 private:
  std::weak_ptr<seleectLocationDelegate> delegate_;
  std::weak_ptr<kit::ViewController> callbackView_;
};
