/*
 * Lists the client's stored conversations in a table and keeps the rows current. reload reads the
 * conversations, builds one model for each with a title from the cached user records, and redraws;
 * the cells then draw on both vectors. needsRefresh_ starts true and is set again by a received
 * message or new display types. viewWillAppear and the task posted for each message reload only
 * while it is set.
 */
#include "rongcloud/RCConversationListViewController.h"

#include "kit/controls/Label.h"
#include "kit/core/Guard.h"
#include "kit/core/Notification.h"
#include "kit/core/RunLoop.h"
#include "kit/graphics/Color.h"
#include "kit/lists/TableViewCell.h"
#include "kit/views/View.h"
#include "rongcloud/RCIM.h"
#include "rongcloud/RCIMClient.h"

RCConversationListViewController::~RCConversationListViewController() {
  kit::NotificationCenter::defaultCenter().removeObserver(this);
}

void RCConversationListViewController::viewDidLoad() {
  kit::ViewController::viewDidLoad();
  view()->setBackgroundColor(kit::Color::whiteColor());
  table_ = kit::make<kit::TableView>();
  table_->initWithFrame(view()->bounds(), kit::TableViewStyle::Plain);
  table_->setRowHeight(kRowHeight);
  table_->setDataSource(weakSelf<RCConversationListViewController>());
  table_->setDelegate(weakSelf<RCConversationListViewController>());
  view()->addSubview(table_);
  // The handler captures a plain this, so it is registered through kit::guard with a weak
  // reference to the controller.
  kit::NotificationCenter::defaultCenter().addObserver(
      this, RCKitDispatchMessageNotification,
      kit::guard(weakSelf<RCConversationListViewController>(),
                 [this](const kit::Notification& n) { didReceiveMessageNotification(n); }));
}

void RCConversationListViewController::viewWillAppear(bool animated) {
  kit::ViewController::viewWillAppear(animated);
  refreshConversationTableViewIfNeeded();
}

void RCConversationListViewController::refreshConversationTableViewIfNeeded() {
  if (!needsRefresh_) return;
  reload();
}

void RCConversationListViewController::reload() {
  needsRefresh_ = false;
  conversations_ = RCIMClient::sharedRCIMClient()->getConversationList(displayTypes_);
  models_.clear();
  for (const auto& c : conversations_) {
    RCConversationModel model;
    model.conversationType = c.conversationType;
    model.targetId = c.targetId;
    auto info = RCIM::sharedRCIM()->cachedUserInfo(c.targetId);
    // A cached record wins over the stored title, even if its name is empty; the cell then falls
    // back to the target id.
    model.conversationTitle = info ? info->name : c.conversationTitle;
    models_.push_back(std::move(model));
  }
  // There is no table before viewDidLoad; the models are still filled for it.
  if (table_) table_->reloadData();
}

void RCConversationListViewController::onSelectedTableRow(int, const RCConversationModel&, const kit::IndexPath&) {}

void RCConversationListViewController::didReceiveMessageNotification(const kit::Notification&) {
  needsRefresh_ = true;
  // The reload is put off to the main loop, and the flag merges bursts: if three messages arrive
  // before the first task runs, that task reloads and clears the flag, and the other two do
  // nothing.
  kit::RunLoop::main().post(
      kit::guard(weakSelf<RCConversationListViewController>(), [this] { refreshConversationTableViewIfNeeded(); }));
}

std::shared_ptr<kit::TableViewCell> RCConversationListViewController::cellForRowAtIndexPath(kit::TableView& tableView,
                                                                                            const kit::IndexPath& ip) {
  static const std::string kIdentifier = "RCConversationCell";
  auto cell = tableView.dequeueReusableCellWithIdentifier(kIdentifier);
  if (!cell) {
    cell = kit::make<kit::TableViewCell>();
    cell->initWithStyle(kit::TableViewCellStyle::Subtitle, kIdentifier);
  }
  // Both vectors are filled in the same loop of reload, so one row number fits both; they must be
  // changed together.
  const auto& model = models_.at(static_cast<size_t>(ip.row));
  const auto& conversation = conversations_.at(static_cast<size_t>(ip.row));
  cell->textLabel()->setText(model.conversationTitle.empty() ? model.targetId : model.conversationTitle);
  cell->detailTextLabel()->setText(RCMessageSummary(conversation.lastestMessage));
  // A missing name is requested when its row is drawn. The answer calls reload directly, whatever
  // the flag says, because the titles are copies inside the models and a redraw alone would not
  // change them.
  if (!RCIM::sharedRCIM()->cachedUserInfo(model.targetId)) {
    RCIM::sharedRCIM()->userInfoFor(model.targetId, kit::guard(weakSelf<RCConversationListViewController>(),
                                                               [this](std::shared_ptr<RCUserInfo>) { reload(); }));
  }
  return cell;
}

void RCConversationListViewController::didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath& ip) {
  // A tap on a row that is no longer in the models is ignored.
  if (static_cast<size_t>(ip.row) >= models_.size()) return;
  onSelectedTableRow(0, models_[static_cast<size_t>(ip.row)], ip);
}
