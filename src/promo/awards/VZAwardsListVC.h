/*
 * Declares a page that is both data source and delegate of a kit table, so the table calls back
 * into it for the row count, the cells and their heights. The page shares ownership of the summary
 * record, the pay service, the views and the row records, and lends them out through accessors.
 * The summary record is the one piece an opener can hand in from outside, through its setter.
 */
#pragma once

#include <memory>
#include <vector>

#include "kit/Forward.h"
#include "kit/lists/TableView.h"
#include "ui/base/VZBaseVC.h"

class VZPayService;
class VZShareRedListItem;
class VZShareRedPacketStatusItem;

// The award records "获奖记录": the total the user has earned, one row per friend who received her
// shared packet, and the programme's rules under them; an empty answer or a failure shows the
// empty state in place of the rules. The records are asked for once, when the view loads.
class VZAwardsListVC : public VZBaseVC, public kit::TableViewDataSource, public kit::TableViewDelegate {
 public:
  static constexpr const char* kReuse = "AwardsListTableViewCellReuse";

  void viewDidLoad() override;
  void createModels();
  void getAwardListData();
  void setUpNoMoney();

  int64_t numberOfSectionsInTableView(kit::TableView&) override { return 1; }
  int64_t numberOfRowsInSection(kit::TableView&, int64_t) override;
  std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& ip) override;
  std::optional<double> heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override { return 74; }
  // Leaves the footer a sliver of height, close to nothing but not zero.
  std::optional<double> heightForFooterInSection(kit::TableView&, int64_t) override { return 0.1; }
  std::shared_ptr<kit::View> viewForFooterInSection(kit::TableView&, int64_t) override;
  void willDisplayCell(kit::TableView& table, kit::TableViewCell& cell, const kit::IndexPath&) override;
  void didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override {}

  const std::shared_ptr<VZShareRedPacketStatusItem>& shareRedPacketStatusItem() const {
    return shareRedPacketStatusItem_;
  }
  // Stores the record and refreshes nothing, so a label already filled from an earlier record does
  // not change by this call. The recommend page calls it just before the push, and passes null
  // when it has no statistics yet.
  void setShareRedPacketStatusItem(std::shared_ptr<VZShareRedPacketStatusItem> item) {
    shareRedPacketStatusItem_ = std::move(item);
  }
  const std::shared_ptr<VZPayService>& payService() const { return payService_; }
  const std::shared_ptr<kit::TableView>& awardListTableView() const { return awardListTableView_; }
  const std::shared_ptr<kit::View>& headerView() const { return headerView_; }
  const std::shared_ptr<kit::Label>& sumMoneyLabel() const { return sumMoneyLabel_; }
  const std::shared_ptr<kit::Label>& rulesLabel() const { return rulesLabel_; }
  const std::shared_ptr<kit::Label>& emptyTextLabel() const { return emptyTextLabel_; }
  // A reference to the page's own vector, not a copy: it must not outlive the page, and a later
  // refill shows through it.
  const std::vector<std::shared_ptr<VZShareRedListItem>>& listDataArray() const { return listDataArray_; }

 private:
  std::shared_ptr<VZShareRedPacketStatusItem> shareRedPacketStatusItem_;
  std::shared_ptr<VZPayService> payService_;
  std::shared_ptr<kit::TableView> awardListTableView_;
  std::shared_ptr<kit::View> headerView_;
  std::shared_ptr<kit::Label> sumMoneyLabel_;
  std::shared_ptr<kit::Label> rulesLabel_;
  std::shared_ptr<kit::Label> emptyTextLabel_;
  std::vector<std::shared_ptr<VZShareRedListItem>> listDataArray_;
};
