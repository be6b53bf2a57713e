#pragma once

#include <memory>
#include <vector>

#include "kit/Forward.h"
#include "kit/lists/TableView.h"
#include "kit/screens/ViewController.h"
#include "rongcloud/RCIMTypes.h"

// Stand-in for the IM kit's conversation-list screen: the client's stored conversations of the
// displayed types, one row each with the party's name from the kit's display records, its last
// message and time. Subclasses hook the tap (onSelectedTableRow), each received message
// (didReceiveMessageNotification, which by default refreshes the list on the main loop) and the
// empty background (showCustomEmptyBackView).
class RCConversationListViewController : public kit::ViewController,
                                         public kit::TableViewDataSource,
                                         public kit::TableViewDelegate {
 public:
  static constexpr double kRowHeight = 64;

  ~RCConversationListViewController() override;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  void setDisplayConversationTypes(std::vector<int> types) { displayTypes_ = std::move(types), needsRefresh_ = true; }
  const std::vector<int>& displayConversationTypes() const { return displayTypes_; }
  void setCollectionConversationType(std::vector<int> types) { collectionTypes_ = std::move(types); }
  const std::vector<int>& collectionConversationType() const { return collectionTypes_; }
  // Reloads the rows when a received message or a change of types asked for it.
  void refreshConversationTableViewIfNeeded();

  virtual void onSelectedTableRow(int conversationModelType, const RCConversationModel& model,
                                  const kit::IndexPath& indexPath);
  virtual void didReceiveMessageNotification(const kit::Notification& notification);
  // True: the kit's own picture on an empty list.
  virtual bool showCustomEmptyBackView() { return true; }

  const std::shared_ptr<kit::TableView>& conversationListTableView() const { return table_; }
  const std::vector<RCConversationModel>& conversationListDataSource() const { return models_; }

  int64_t numberOfRowsInSection(kit::TableView&, int64_t) override { return static_cast<int64_t>(models_.size()); }
  std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
  void didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;

 protected:
  void reload();

 private:
  std::vector<int> displayTypes_{ConversationType_PRIVATE};
  std::vector<int> collectionTypes_;
  std::vector<RCConversation> conversations_;
  std::vector<RCConversationModel> models_;
  std::shared_ptr<kit::TableView> table_;
  bool needsRefresh_ = true;
};
