#include "chat/VZServiceVC.h"

#include "kit/screens/NavigationItem.h"

void VZServiceVC::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  setTitle("在线客服");
  if (hideRightBarButton_) navigationItem()->setRightBarButtonItem(nullptr);
  showEmptyView(std::string("正在为您接通客服,请稍候"), true);
}
