#include "chat/VZTicketVC.h"

void VZTicketVC::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  setTitle("查看反馈");
  showEmptyView(std::string("您还没有提交过反馈"), true);
}
