#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/Forward.h"
#include "kit/lists/TableViewCell.h"
#include "ui/base/VZTableBaseVC.h"

class VZCouponsItem;
class VZPayService;
class consumeItem;

// One voucher code: its password and its state.
class VZMyCouponsTableViewCell : public kit::TableViewCell {
 public:
  void initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) override;
  void layoutSubviews() override;
  // Fills the row; a state without a text empties the state label.
  void fillMyCouponsWith(const std::shared_ptr<consumeItem>& code);
  // The text of a code state written as a decimal number ("1" -> "未消费"); "" for a missing
  // value, a text that is not a whole number, or a number without a state.
  static std::string stateText(const std::optional<std::string>& instanceStatus);

  const std::shared_ptr<kit::Label>& consumeLabel() const { return consumeLabel_; }
  const std::shared_ptr<kit::Label>& statusLabel() const { return statusLabel_; }

 private:
  std::shared_ptr<kit::Label> consumeLabel_;
  std::shared_ptr<kit::Label> statusLabel_;
  std::shared_ptr<kit::ImageView> fengeImageView1_;
};

// The user's voucher codes, "我的团购券": one section per shop and deal of the answer, one
// read-only row per code. Made with the three list flags (back, pull-to-refresh, no paging).
class VZMyCouponsViewController : public VZTableBaseVC {
 public:
  static constexpr const char* kEmptyText = "还没有任何卡券记录哦";

  void createModel() override;
  void viewDidLoad() override;
  PageAppearance pageAppearance() const override;
  void loadData() override;
  void startRefresh() override;

  const std::vector<std::shared_ptr<VZCouponsItem>>& dataArray() const { return dataArray_; }

  int64_t numberOfSectionsInTableView(kit::TableView&) override;
  int64_t numberOfRowsInSection(kit::TableView&, int64_t section) override;
  std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& ip) override;
  std::optional<double> heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override { return 44; }
  std::optional<double> heightForHeaderInSection(kit::TableView&, int64_t) override { return 34; }
  std::optional<double> heightForFooterInSection(kit::TableView&, int64_t) override { return 15; }
  std::shared_ptr<kit::View> viewForHeaderInSection(kit::TableView&, int64_t section) override;
  std::shared_ptr<kit::View> viewForFooterInSection(kit::TableView&, int64_t section) override;
  // No back-to-top button on this page.
  void scrollViewDidScroll(kit::ScrollView&) override {}

 private:
  std::vector<std::shared_ptr<VZCouponsItem>> dataArray_;
  std::shared_ptr<VZPayService> payService_;
};
