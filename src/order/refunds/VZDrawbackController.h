#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kit/Forward.h"
#include "ui/base/VZBaseVC.h"
#include "ui/controls/customDelegate.h"

class VZPayService;
class drawbackReason;
class myCouponsItem;
class summitOrderView;

// "申请退款": the refund of some or all unconsumed codes of a paid group-deal order. The quantity
// block stops at the number of refundable codes (state 1); one code refunds the paid price over the
// order's code count, rounded to whole fen, and N codes N times that. A confirmed request takes
// the first N refundable codes; once accepted, the screen returns to the group-purchases page and
// has the order lists reload.
class VZDrawbackController : public VZBaseVC, public customDelegate {
 public:
  static constexpr const char* kRefundSuccess = "kRefundCounpusSuccessName";

  void createModel() override;
  void viewDidLoad() override;
  PageAppearance pageAppearance() const override;

  const std::shared_ptr<myCouponsItem>& item() const { return item_; }
  void setItem(std::shared_ptr<myCouponsItem> item) { item_ = std::move(item); }

  // Ticked reasons join the list in the order ticked; an unticked one leaves it.
  bool selectDrawBackReason(const std::string& reason, bool selected) override;
  const std::vector<std::string>& reasonArray() const { return reasonArray_; }

  // The confirm button: asks for a reason, then for confirmation.
  void backAlert();
  // Sends the request for the quantity shown.
  void confirmDrawBack();
  void dismissKeyBoard();

  // The "items_list" entries of the first `count` refundable codes.
  std::vector<std::string> refundEntries(int64_t count) const;
  // The number of codes that can be refunded.
  int64_t refundableCount() const;

  const std::shared_ptr<summitOrderView>& topView() const { return topView_; }
  const std::shared_ptr<drawbackReason>& backReason() const { return backReason_; }
  const std::shared_ptr<kit::Button>& confirmButton() const { return confirmButton_; }
  const std::shared_ptr<kit::View>& toolView() const { return toolView_; }
  const std::shared_ptr<VZPayService>& payService() const { return payService_; }

 private:
  std::shared_ptr<myCouponsItem> item_;
  int64_t refundUnitFen_ = 0;
  std::vector<std::string> reasonArray_;
  std::shared_ptr<VZPayService> payService_;
  std::shared_ptr<kit::ScrollView> baseScroView_;
  std::shared_ptr<summitOrderView> topView_;
  std::shared_ptr<kit::Label> refundTip_;
  std::shared_ptr<drawbackReason> backReason_;
  std::shared_ptr<kit::Button> confirmButton_;
  std::shared_ptr<kit::View> toolView_;
};
