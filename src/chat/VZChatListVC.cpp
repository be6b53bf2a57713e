#include "chat/VZChatListVC.h"

#include "kit/lists/TableView.h"
#include "lq/RefreshHeader.h"
#include "ui/routes/VZChatRoutes.h"

void VZChatListVC::viewDidLoad() {
  VZTableBaseVC::viewDidLoad();
  auto table = tableView();
  auto inset = table->contentInset();
  inset.bottom = 64;
  table->setContentInset(inset);
  table->setRowHeight(60);
  startRefresh();
}

void VZChatListVC::startRefresh() {
  if (header()) header()->beginRefreshing();
}

void VZChatListVC::loadData() {
  VZTableBaseVC::loadData();
  // The conversations are read from the phone: nothing to wait for.
  tableView()->reloadData();
  loadDataFinishWithHeader(true, std::size_t{0});
}

std::shared_ptr<kit::ViewController> VZRoutes::chatList(std::weak_ptr<VZBeginChatViewDelegate> delegate) {
  auto list = kit::make<VZChatListVC>();
  list->initWithShowBackButton(false, true, false);
  list->setDelegate(std::move(delegate));
  return list;
}
