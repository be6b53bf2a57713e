#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "kit/controls/AlertView.h"
#include "service/session/VZSessionNotifications.h"
#include "share/VZResultDelegate.h"
#include "ui/base/VZBaseVC.h"

class VScrollView;
class VZCouponsItem;
class VZPayService;
class VZSnsModel;
class loginView;
class myCouponsItem;
class orderHeader;
class payView;
class summitOrderView;
class verifyPhoneNumber;

// The submission screen "提交订单" of a group deal: the deal, the quantity and the mobile number
// the order is made for, then "api/add_to_order" and the confirm screen with the created order.
// Which number, after the session query ("mapi/mobile_bind_status"):
// - signed in with a bound number: that number at once;
// - signed in without one: the typed number proved by SMS code ("mapi/check_user_mobile"), or,
//   when it belongs to another account, a switch to that account by the same code;
// - signed out: the typed number proved by SMS code, which signs the user in ("mapi/login_from_gate").
// No red packet and no other discount: the order costs the deal's price times the quantity, in fen.
class VZSummitOrderController : public VZBaseVC, public VZResultDelegate, public kit::AlertViewDelegate {
 public:
  using Block = std::function<void(const std::string& path, const nlohmann::json& response)>;
  using FailureBlock = std::function<void(const std::optional<kit::Error>& error, const nlohmann::json& response)>;

  static constexpr const char* kLoginSuccess = vzsession::kLoginSuccess;

  ~VZSummitOrderController() override;

  void viewDidLoad() override;
  PageAppearance pageAppearance() const override;
  void createModel() override;

  // The session query: the binding status of the signed-in account sets the phone block and the
  // sign-in hint.
  void uploadView();
  void onLoginSucced();
  // The pay bar follows the total that the quantity block publishes.
  void totalStringChanged(const std::optional<std::string>& total);
  void showLoginView(bool show);
  // "mapi/mobile_bind_status": nil asks about the signed-in account, "mobilephone" about a number.
  void checkUserMessage(const nlohmann::json& parameters, Block success, FailureBlock failure);
  using VZBaseVC::checkUserMessage;
  void getVerifyCode();
  void summitOrder();
  void checkUserMobile();
  void quickLoginSuccess(Block success, FailureBlock failure);
  void swithAccount();
  void loginOut();
  void addNotification();
  void showSwitchAccountAlert();
  void clickedButtonAtIndex(kit::AlertView& alert, long index) override;
  void getorderInfomation(const std::string& mobile);
  void toConfirmWithorderID(const std::string& orderId);

  // The number as the bound phone block shows it: the 4th to 7th characters replaced by "****";
  // a shorter number masked from its 4th character to its end ("12345" → "123**").
  static std::string maskedNumber(const std::string& number);

  const std::shared_ptr<VZCouponsItem>& item() const { return item_; }
  void setItem(std::shared_ptr<VZCouponsItem> item) { item_ = std::move(item); }
  const std::shared_ptr<orderHeader>& headerView() const { return headerView_; }
  const std::shared_ptr<summitOrderView>& topView() const { return topView_; }
  const std::shared_ptr<verifyPhoneNumber>& numberView() const { return numberView_; }
  // Made on first use.
  const std::shared_ptr<loginView>& lgView();
  const std::shared_ptr<::payView>& payView() const { return payView_; }
  const std::shared_ptr<VScrollView>& conScrol() const { return conScrol_; }
  const std::shared_ptr<VZSnsModel>& snsModel() const { return snsModel_; }
  const std::shared_ptr<myCouponsItem>& myItem() const { return myItem_; }
  // The order total in fen, as last published by the quantity block.
  int64_t total() const { return total_; }

 private:
  // Whether the navigation controller's visible screen is a submission screen.
  bool isOnTop() const;
  void reportWhenOnTop(const std::optional<kit::Error>& error, const nlohmann::json& response);
  void setMaxCount();
  std::string phoneText() const;
  std::string codeText() const;

  std::shared_ptr<VZCouponsItem> item_;
  std::shared_ptr<orderHeader> headerView_;
  std::shared_ptr<summitOrderView> topView_;
  std::shared_ptr<verifyPhoneNumber> numberView_;
  std::shared_ptr<loginView> lgView_;
  std::shared_ptr<::payView> payView_;
  std::shared_ptr<VScrollView> conScrol_;
  std::shared_ptr<VZPayService> sendService_;
  std::shared_ptr<VZSnsModel> snsModel_;
  std::shared_ptr<myCouponsItem> myItem_;
  std::optional<std::string> bindNumber_;
  int64_t total_ = 0;
};
