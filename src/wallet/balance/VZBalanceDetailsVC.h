#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "kit/lists/TableView.h"
#include "lq/Forward.h"
#include "ui/base/VZBaseVC.h"

class VZBalanceDetailsItem;
class VZPayService;

// "余额明细": the movements of the signed-in user's balance, 20 a page, in the service's order,
// with pull-to-refresh and load-more. Only an empty page that arrived ends the paging; a failed
// page leaves the rows, the counter and the footer ready to try again.
class VZBalanceDetailsVC : public VZBaseVC, public kit::TableViewDataSource, public kit::TableViewDelegate {
 public:
  static constexpr const char* kCellIdentifier = "BalanceDetailsCellReuseIdentifier";
  static constexpr const char* kEmptyText = "您还没有交易记录哦！";

  void viewDidLoad() override;
  PageAppearance pageAppearance() const override;
  void createModels();

  // false: the first page (pull-to-refresh); true: the next one.
  void loadDataWith(bool loadMore);

  int64_t numberOfRowsInSection(kit::TableView&, int64_t) override;
  std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
  std::optional<double> heightForHeaderInSection(kit::TableView&, int64_t) override { return 0.1; }
  std::optional<double> heightForFooterInSection(kit::TableView&, int64_t) override { return 0.5; }
  std::shared_ptr<kit::View> viewForHeaderInSection(kit::TableView&, int64_t) override;
  std::shared_ptr<kit::View> viewForFooterInSection(kit::TableView&, int64_t) override;

  const std::shared_ptr<kit::TableView>& detailsTableView() const { return detailsTableView_; }
  const std::vector<std::shared_ptr<VZBalanceDetailsItem>>& detailsDataArray() const { return detailsDataArray_; }
  const std::shared_ptr<kit::View>& footerView() const { return footerView_; }
  const std::shared_ptr<lq::RefreshHeader>& refreshHeader() const { return header_; }
  const std::shared_ptr<lq::RefreshFooter>& refreshFooter() const { return footer_; }
  const std::shared_ptr<VZPayService>& payService() const { return payService_; }

 private:
  void pageArrived(bool loadMore, const std::vector<std::shared_ptr<VZBalanceDetailsItem>>& entries);

  std::shared_ptr<VZPayService> payService_;
  std::shared_ptr<kit::TableView> detailsTableView_;
  std::vector<std::shared_ptr<VZBalanceDetailsItem>> detailsDataArray_;
  std::shared_ptr<kit::View> footerView_;
  std::shared_ptr<lq::RefreshHeader> header_;
  std::shared_ptr<lq::RefreshFooter> footer_;
};
