#include "chat/VZRequestVC.h"

#include "kit/screens/NavigationController.h"

void VZRequestVC::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  setTitle("意见反馈");
  showEmptyView(std::string("请描述您遇到的问题或建议"), true);
}

void VZRequestVC::goBack() {
  auto nav = navigationController();
  if (nav && nav->viewControllers().size() <= 1 && nav->presentingViewController()) {
    nav->dismissViewControllerAnimated(true);
    return;
  }
  VZBaseVC::goBack();
}
