#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "kit/Forward.h"
#include "kit/lists/TableViewCell.h"
#include "ui/base/VZTableBaseVC.h"

class VZCouponsItem;
class VZPayService;

// The owner of an order row: its button was tapped.
class orderCellDelegate {
 public:
  virtual ~orderCellDelegate() = default;
  virtual void payOrder(const std::shared_ptr<VZCouponsItem>& item) { (void)item; }
};

// The owner of an order list: a row or its button was tapped, with the row's state.
class VZMyVouchersControllerDelegate {
 public:
  virtual ~VZMyVouchersControllerDelegate() = default;
  virtual void onVouchersIndexSelected(const std::shared_ptr<VZCouponsItem>& item, int64_t state) {
    (void)item, (void)state;
  }
  virtual void onVouchersPayClick(const std::shared_ptr<VZCouponsItem>& item, int64_t state) {
    (void)item, (void)state;
  }
};

// One group-deal order: number, cover, title, total, count, validity and the state button.
class VZMyVoucherCell : public kit::TableViewCell {
 public:
  static constexpr double kHeight = 146;

  void initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) override;
  // Fills the row for a list of the kind `state`; nothing happens without a record.
  void dataWithObject(const std::shared_ptr<VZCouponsItem>& item, int64_t state);
  // The button's action: hands the row to the delegate.
  void payVoucher();

  const std::shared_ptr<VZCouponsItem>& item() const { return item_; }
  std::shared_ptr<orderCellDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<orderCellDelegate> d) { delegate_ = std::move(d); }
  const std::shared_ptr<kit::View>& bgView() const { return bgView_; }
  const std::shared_ptr<kit::Label>& order_idLabel() const { return order_idLabel_; }
  const std::shared_ptr<kit::Label>& order_nameLabel() const { return order_nameLabel_; }
  const std::shared_ptr<kit::Label>& priceLabel() const { return priceLabel_; }
  const std::shared_ptr<kit::Label>& countLabel() const { return countLabel_; }
  const std::shared_ptr<kit::Label>& validityLabel() const { return validityLabel_; }
  const std::shared_ptr<kit::Button>& state_button() const { return state_button_; }

 private:
  std::shared_ptr<VZCouponsItem> item_;
  std::weak_ptr<orderCellDelegate> delegate_;
  std::shared_ptr<kit::View> bgView_;
  std::shared_ptr<kit::Label> order_idLabel_;
  std::shared_ptr<kit::ImageView> order_imageView_;
  std::shared_ptr<kit::Label> order_nameLabel_;
  std::shared_ptr<kit::Label> priceLabel_;
  std::shared_ptr<kit::Label> countLabel_;
  std::shared_ptr<kit::Label> validityLabel_;
  std::shared_ptr<kit::Button> state_button_;
};

// One list of the user's group-deal orders, all of them or those of one state, ten a page. It
// reloads when an order is cancelled, a refund applied for, an evaluation sent, or the pay result
// returns to the group purchases.
class VZMyVouchersController : public VZTableBaseVC, public orderCellDelegate {
 public:
  // The list kinds, and a cancelled order's row state.
  enum : int64_t { kUnconsumed = 0, kUnpaid = 1, kCompleted = 2, kRefund = 3, kCancelled = 4, kAll = 5 };

  ~VZMyVouchersController() override;
  void initWithVoucherCellState(int64_t state);

  void createModel() override;
  void viewDidLoad() override;
  void loadData() override;
  void loadMoreData() override;
  void startRefresh() override;
  void scrollToTop() override;

  nlohmann::json getServiceParames() const;
  // The row's state: the list's kind, or in the all list the state its `mix_status` names.
  int64_t getVoucherState(const std::shared_ptr<VZCouponsItem>& item) const;
  static int64_t rowState(const VZCouponsItem& item, int64_t listKind);
  static std::string emptyText(int64_t listKind);
  void didSelectedItemIndex(int64_t index);
  void payOrder(const std::shared_ptr<VZCouponsItem>& item) override;

  int64_t cellState() const { return cellState_; }
  void setCellState(int64_t s) { cellState_ = s; }
  std::shared_ptr<VZMyVouchersControllerDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<VZMyVouchersControllerDelegate> d) { delegate_ = std::move(d); }
  const std::vector<std::shared_ptr<VZCouponsItem>>& voucherArray() const { return voucherArray_; }
  void setVoucherArray(std::vector<std::shared_ptr<VZCouponsItem>> v) { voucherArray_ = std::move(v); }
  const std::shared_ptr<VZPayService>& payService() const { return payService_; }
  void setPayService(std::shared_ptr<VZPayService> s) { payService_ = std::move(s); }
  const std::shared_ptr<kit::Button>& rightBtn() const { return rightBtn_; }
  void setRightBtn(std::shared_ptr<kit::Button> b) { rightBtn_ = std::move(b); }

  int64_t numberOfRowsInSection(kit::TableView&, int64_t) override;
  std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& ip) override;
  std::optional<double> heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override {
    return VZMyVoucherCell::kHeight;
  }
  void willDisplayCell(kit::TableView&, kit::TableViewCell& cell, const kit::IndexPath&) override;
  void didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath& ip) override;

 private:
  void request(bool loadMore);
  void showErrorIfOnTop(const std::optional<kit::Error>& error, const nlohmann::json& response);

  int64_t cellState_ = kAll;
  std::weak_ptr<VZMyVouchersControllerDelegate> delegate_;
  std::vector<std::shared_ptr<VZCouponsItem>> voucherArray_;
  std::shared_ptr<VZPayService> payService_;
  std::shared_ptr<kit::Button> rightBtn_;
  int64_t currentIndex_ = 0;
};
