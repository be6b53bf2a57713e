/*
 * Turns the messaging client's stored private conversations into table rows. loadData refills
 * dataList_ and reloads the table, the table callbacks then read that list by row index, and each
 * cell looks up the other party for itself. A tap therefore takes the target and the nick from the
 * cell, since the list holds no user records.
 */
#include "chat/VZChatListVC.h"

#include "chat/VZChatCell.h"
#include "foundation/views/VZCells.h"
#include "kit/lists/TableView.h"
#include "lq/views/RefreshHeader.h"
#include "rongcloud/RCIMClient.h"
#include "service/VZServices.h"
#include "service/records/VZUserInfoItem.h"
#include "service/session/GlobalDataModel.h"
#include "service/users/VZUserService.h"
#include "ui/routes/VZChatRoutes.h"

namespace {
const char* const kCellIdentifier = "chatListCell";
}  // namespace

void VZChatListVC::createModel() {
  VZTableBaseVC::createModel();
  vzservices::madeOnce(userService_);
}

void VZChatListVC::viewDidLoad() {
  VZTableBaseVC::viewDidLoad();
  auto table = tableView();
  table->setSeparatorStyle(kit::TableViewCellSeparatorStyle::SingleLine);
  auto inset = table->contentInset();
  // Lets the last row scroll 64 points clear of the table's bottom edge.
  inset.bottom = 64;
  table->setContentInset(inset);
  table->setRowHeight(kRowHeight);
  startRefresh();
}

void VZChatListVC::startRefresh() {
  if (header()) header()->beginRefreshing();
}

void VZChatListVC::loadData() {
  VZTableBaseVC::loadData();
  // The header is stopped before the network check, so the early return below cannot leave it
  // spinning.
  if (header()) header()->endRefreshing();
  if (!checkNetWork()) {
    showNoNetTip();
    // Offline, dataList_ and the rows on screen stay as they were, because the list is cleared
    // only after this point.
    return;
  }
  dataList_.clear();
  // Without a user id the comparison text is "(null)", so ordinary conversations all stay in the
  // list.
  const std::string ownId = gdm()->userId().value_or("(null)");
  for (auto& conversation : RCIMClient::sharedRCIMClient()->getConversationList({ConversationType_PRIVATE})) {
    // Whose conversation it is: the identity without its one-character prefix.
    const std::string& target = conversation.targetId;
    // With own id "42", the targets "s42" and "b42" both reduce to "42" and are skipped, while
    // "s421" stays. An id of one character or none is compared whole.
    const std::string party = target.size() > 1 ? target.substr(1) : target;
    if (party == ownId) continue;
    // Moving comes last because target refers into the conversation and must not be read
    // afterwards.
    dataList_.push_back(std::move(conversation));
  }
  tableView()->reloadData();
  showEmptyView("您当前还没有聊天记录", dataList_.empty());
}

int64_t VZChatListVC::numberOfRowsInSection(kit::TableView&, int64_t) {
  return static_cast<int64_t>(dataList_.size());
}

std::shared_ptr<kit::TableViewCell> VZChatListVC::cellForRowAtIndexPath(kit::TableView& tableView,
                                                                        const kit::IndexPath& indexPath) {
  auto cell = vzcells::reusable<VZChatCell>(tableView, kCellIdentifier);
  cell->setSelectionStyle(kit::TableViewCellSelectionStyle::None);
  // at() throws for a row outside the list, so every change to dataList_ has to be followed by a
  // reload.
  cell->fillChatData(dataList_.at(static_cast<size_t>(indexPath.row)));
  return cell;
}

std::shared_ptr<kit::View> VZChatListVC::viewForFooterInSection(kit::TableView&, int64_t) {
  auto footer = kit::make<kit::View>();
  // The height repeats the 0.01 that heightForFooterInSection returns; change both together.
  footer->initWithFrame({0, 0, view()->bounds().size.width, 0.01});
  return footer;
}

void VZChatListVC::didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) {
  // The cast gives null when the table returns no cell or one of another type, and the tap is then
  // ignored, as it is while the party is still unknown.
  auto cell = std::dynamic_pointer_cast<VZChatCell>(tableView.cellForRowAtIndexPath(indexPath));
  if (!cell || !cell->userInfo() || !cell->item()) return;
  pushVC(VZRoutes::chat(ConversationType_PRIVATE, cell->item()->targetId, cell->userInfo()->user_nick().value_or("")));
}
