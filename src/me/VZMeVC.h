#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "kit/Forward.h"
#include "kit/lists/TableView.h"
#include "me/VZMeHeaderView.h"
#include "ui/VZOrderDetailCustomNavView.h"
#include "ui/base/VZBaseVC.h"

class VZUserInfoItem;

// The Me tab: a blurred cover made from the avatar, the header with avatar, nick, account number
// and three counters, and ten rows in six sections (balance, messages, shop, bookings, group
// deals, vouchers, red packets, posts, collections, the invitation reward) under a bar of its
// own with the settings icon and the scan icon, which fades in as the list scrolls up.
//
// It reloads the profile, the balance and the unread counts each time it appears and whenever the
// application announces a change to the user. A signed-out user sees nothing of the last user;
// rows, header and scan icon then lead to the login screen (a row without a network only shows
// the tip). When the Me tab is chosen ("UserClickMemberCenterSuccessName") the login is checked.
class VZMeVC : public VZBaseVC,
               public kit::TableViewDataSource,
               public kit::TableViewDelegate,
               public VZMeHeaderViewDelegate,
               public VZOrderDetailCustomNavViewDelegate {
 public:
  ~VZMeVC() override;
  void initWithNibName(const std::string& nibName, const std::string& bundle) override;
  void viewDidLoad() override;
  // Hides the navigation bar (the page shows its own) and shows the root tab bar again.
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void viewDidDisappear(bool animated) override;

  void createModels();
  void addUserNotity();
  virtual void checkLoginStatus();
  // The profile, then the session's copy of it, then the balance; nothing when signed out.
  virtual void getMeUserInfo();
  void getUserBalance();
  // The unread comments, likes and private messages; nothing when signed out.
  void checkUserMessage() override;
  void assigmentBackImageView();
  void getNewChatNoti();
  void userLoginOutSuccess();
  // After the balance help (closed by a tap or a swipe), the scan help once.
  void closeHelpView(kit::Point point, int64_t type) override;
  void closeHelpView(int64_t type) override;
  using VZBaseVC::closeHelpView;

  // The list.
  int64_t numberOfSectionsInTableView(kit::TableView&) override { return 6; }
  int64_t numberOfRowsInSection(kit::TableView&, int64_t section) override;
  std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& path) override;
  std::optional<double> heightForHeaderInSection(kit::TableView&, int64_t) override { return 10; }
  std::optional<double> heightForFooterInSection(kit::TableView&, int64_t) override { return 0.5; }
  std::shared_ptr<kit::View> viewForHeaderInSection(kit::TableView&, int64_t) override;
  std::shared_ptr<kit::View> viewForFooterInSection(kit::TableView&, int64_t) override;
  void didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath& path) override;
  void scrollViewDidScroll(kit::ScrollView& scrollView) override;

  // Header and bar.
  void clickHeaderImageView() override;
  void clickLikedButton() override;
  void clickFansButton() override;
  void clickFellowButton() override;
  void clickBackButton() override;
  void clickShareButton() override;

  // The red dot on the settings icon, made on first use.
  std::shared_ptr<kit::View> markView();

  const std::shared_ptr<VZUserInfoItem>& userInfo() const { return userInfo_; }
  // The balance in fen as last loaded.
  std::optional<int64_t> myBalance() const { return myBalance_; }
  int64_t numberOfMessage() const { return numberOfMessage_; }
  const std::shared_ptr<kit::ImageView>& backHeaderImageView() const { return backHeaderImageView_; }
  const std::shared_ptr<VZMeHeaderView>& meTableViewhaderView() const { return meTableViewhaderView_; }
  const std::shared_ptr<kit::TableView>& meTableView() const { return meTableView_; }
  const std::shared_ptr<VZOrderDetailCustomNavView>& customNavView() const { return customNavView_; }

 private:
  bool signedIn() const;
  bool isVisibleScreen() const;
  // Drops everything of the last user: the page shows as at first start.
  void forgetUser();
  std::shared_ptr<VZMeHeaderView> makeHeader() const;
  void setBarIcons(bool grey);
  void showScanHelpOnce(int64_t closedType);
  // Opens a page for a signed-in user; otherwise the login screen.
  void openSignedIn(const std::function<std::shared_ptr<kit::ViewController>()>& page);

  std::shared_ptr<VZUserInfoItem> userInfo_;
  std::optional<int64_t> myBalance_;
  int64_t numberOfMessage_ = 0;
  std::shared_ptr<kit::ImageView> backHeaderImageView_;
  std::shared_ptr<VZMeHeaderView> meTableViewhaderView_;
  std::shared_ptr<kit::TableView> meTableView_;
  std::shared_ptr<VZOrderDetailCustomNavView> customNavView_;
  std::shared_ptr<kit::View> markView_;
};
