#pragma once

#include <memory>

#include "kit/lists/TableView.h"
#include "ui/base/VZBaseVC.h"

// The page "支付管理": change the pay password, recover it, and set a security question as long as
// none is set (the session's `user_finance_issue_status`); the table is read again at every
// appearance.
class VZPayManageVC : public VZBaseVC, public kit::TableViewDataSource, public kit::TableViewDelegate {
 public:
  static constexpr const char* kCellIdentifier = "payManageCellReuseIdentifier";

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  PageAppearance pageAppearance() const override;

  const std::shared_ptr<kit::TableView>& payManageTableView() const { return payManageTableView_; }

  int64_t numberOfSectionsInTableView(kit::TableView&) override;
  int64_t numberOfRowsInSection(kit::TableView&, int64_t section) override;
  std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tv, const kit::IndexPath& ip) override;
  std::optional<double> heightForHeaderInSection(kit::TableView&, int64_t) override { return 11; }
  std::optional<double> heightForFooterInSection(kit::TableView&, int64_t) override { return 0.5; }
  std::shared_ptr<kit::View> viewForHeaderInSection(kit::TableView&, int64_t) override;
  std::shared_ptr<kit::View> viewForFooterInSection(kit::TableView&, int64_t) override;
  void didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath& ip) override;

 private:
  std::shared_ptr<kit::TableView> payManageTableView_;
};
