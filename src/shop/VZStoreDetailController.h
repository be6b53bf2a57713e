#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "kit/Forward.h"
#include "kit/controls/ActionSheet.h"
#include "shop/VZShopQRCodeSave.h"
#include "shop/storeHeaderDelegate.h"
#include "ui/base/VZBaseVC.h"
#include "ui/controls/VZMyVoucherSelectHeader.h"
#include "ui/lists/VZFeedViewDelegate.h"
#include "ui/shop/VZShopQRCodeViewDelegate.h"

class GlobalDataModel;
class VZFeedList;
class VZFeedView;
class VZPayService;
class VZRedPacketItem;
class VZShopProfileItem;
class VZShopQRCodeView;
class VZShopService;
class VZActivityView;
class VZStoreHeader;
class redPacketView;

// The page of one shop: inside one scrolling list, the shop header, the strip of the shop's red
// packets when it has any and a bar of tabs (goods to book, group deals, posts, technicians; a
// virtual shop has no group-deal tab) over the selected tab's list. Back and menu buttons float
// over the header; once the list moves, a bar with the shop's name shows and the tabs pin under
// it. Openers set the shop (`distanceItem`) or only its id (`store_id`) before pushing it.
class VZStoreDetailController : public VZBaseVC,
                                public VZFeedViewDelegate,
                                public selectedHeaderDelegate,
                                public storeHeaderDelegate,
                                public VZShopQRCodeViewDelegate,
                                public kit::ActionSheetDelegate {
 public:
  ~VZStoreDetailController() override;

  const std::shared_ptr<VZShopProfileItem>& distanceItem() const { return distanceItem_; }
  void setDistanceItem(std::shared_ptr<VZShopProfileItem> item) { distanceItem_ = std::move(item); }
  // The shop to load when it is opened by its id alone.
  const std::optional<std::string>& store_id() const { return store_id_; }
  void setStore_id(std::optional<std::string> id) { store_id_ = std::move(id); }
  // The shop's name as the Me page and a user's page know it; the page itself shows the loaded one.
  const std::optional<std::string>& store_name() const { return store_name_; }
  void setStore_name(std::optional<std::string> name) { store_name_ = std::move(name); }

  bool isMyStore() const { return isMyStore_; }
  bool virtualStore() const { return virtualStore_; }
  int type() const { return type_; }
  long currentIndex() const { return currentIndex_; }
  bool floating() const { return floating_; }
  bool loadingRed() const { return loadingRed_; }
  // {"store_id": id} once the page knows an id.
  const std::vector<std::shared_ptr<VZRedPacketItem>>& redsArray() const { return redsArray_; }

  const std::shared_ptr<VZShopService>& shopService() const { return shopService_; }
  const std::shared_ptr<VZPayService>& payService() const { return payService_; }
  const std::shared_ptr<VZFeedList>& feedView() const { return feedView_; }
  const std::shared_ptr<kit::View>& feedHeaderBG() const { return feedHeaderBG_; }
  // The parts below are made on first use.
  const std::shared_ptr<VZStoreHeader>& storeHeader();
  const std::shared_ptr<VZMyVoucherSelectHeader>& selectView();
  const std::shared_ptr<redPacketView>& creatRed(const std::vector<std::shared_ptr<VZRedPacketItem>>& reds);
  const std::shared_ptr<redPacketView>& redPV() const { return redPV_; }
  bool hasStoreHeader() const { return storeHeader_ != nullptr; }
  bool hasSelectView() const { return selectView_ != nullptr; }
  const std::shared_ptr<kit::Button>& backBtn();
  const std::shared_ptr<kit::Button>& rightBtn();
  const std::shared_ptr<kit::Control>& headerCtl();
  const std::shared_ptr<kit::View>& navBar();
  bool hasNavBar() const { return navBar_ != nullptr; }
  const std::shared_ptr<kit::Label>& navTitleLabel() const { return navTitleLabel_; }
  const std::shared_ptr<VZShopQRCodeView>& codeView() const { return codeView_; }
  const std::shared_ptr<VZActivityView>& activityView() const { return activityView_; }

  // Lifecycle.
  void createModel() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void createFeedView();

  // The shop, its scores and its red packets.
  void getStoreRedPacked();
  void loadRedPackets();
  void reloadView();
  void redPackeClickAtIndex(long index) override;

  // Tabs and lists.
  void didSelectedItemIndex(long index) override;
  void setupFeedView();
  void onFeedViewLoadData() override;
  void onFeedViewLoadMoreData() override;
  void onNailLoadData(const std::vector<std::shared_ptr<kit::Object>>& nails);
  void didSelectCell(VZFeedView& feedView, lq::WaterfallGridCell& cell, int64_t index) override;
  void onFeedViewBottomClick(const std::shared_ptr<kit::Object>& item) override;
  void sendorDeletePost();

  // Scrolling: the bar with the shop's name and the pinned tabs.
  void collectionViewDidScroll(lq::WaterfallGridView& grid) override;
  void ViewDidScroll(kit::ScrollView& scrollView);
  void showNavBar();
  void hideNavBar();

  // The menu and the header's actions.
  void rightButtonClick();
  void share();
  void appeal();
  void fillQRcodeView();
  void codeTapGesture();
  void downImageToAlbumWithImage(const kit::ImagePtr& image, bool isFirst) override;
  void storePhoneCall() override;
  void clickedButtonAtIndex(kit::ActionSheet& sheet, long index) override;
  void storeFollow(kit::Button& followButton) override;
  void sendMessage() override;
  void followlabelClick() override;
  void toAddress() override;
  void logoClick() override;
  void headerCtlClick();
  void toManageMyStore() override;

  // The menu's rows.
  static const std::vector<std::string>& rightMenuTitles();
  // The hand-off address of the merchant edition for the session's account (no password in it).
  static std::string merchantAddress(const GlobalDataModel& session);
  const std::optional<std::string>& phoneNum1() const { return phoneNum1_; }
  const std::optional<std::string>& phoneNum2() const { return phoneNum2_; }

 private:
  // The shop id as the requests send it: the item's, else the page's; empty without either.
  std::string shopIdText() const;
  void reportFailure(const std::optional<kit::Error>& error, const nlohmann::json& response);
  void fillHeader();
  void removeRedStrip();
  void takeRedPacket(const nlohmann::json& response);
  void follow(kit::Button& button, bool follow);
  void pinTabs(bool pin);
  void setBarButtonImages(bool shown);

  std::shared_ptr<VZShopProfileItem> distanceItem_;
  std::optional<std::string> store_id_;
  std::optional<std::string> store_name_;
  bool isMyStore_ = false;
  bool virtualStore_ = false;
  int type_ = 4;
  long currentIndex_ = 0;
  bool floating_ = false;
  double orgin_h_ = 0;
  double lastPosition_ = 0;
  bool loadingRed_ = false;
  bool edgeSwipeFirst_ = false;
  // Moves on with every first-page request; a late answer of an older list is dropped.
  uint64_t listRequest_ = 0;
  std::optional<std::string> storeIdParameter_;
  std::vector<std::shared_ptr<VZRedPacketItem>> redsArray_;
  std::shared_ptr<VZShopService> shopService_;
  std::shared_ptr<VZPayService> payService_;
  std::shared_ptr<VZFeedList> feedView_;
  std::shared_ptr<kit::View> feedHeaderBG_;
  std::shared_ptr<VZStoreHeader> storeHeader_;
  std::shared_ptr<VZMyVoucherSelectHeader> selectView_;
  std::shared_ptr<redPacketView> redPV_;
  std::shared_ptr<kit::Button> backBtn_, rightBtn_;
  std::shared_ptr<kit::Control> headerCtl_;
  std::shared_ptr<kit::View> navBar_;
  std::shared_ptr<kit::Label> navTitleLabel_;
  std::shared_ptr<VZShopQRCodeView> codeView_;
  VZShopQRCodeSave codeSave_;
  std::shared_ptr<VZActivityView> activityView_;
  std::optional<std::string> phoneNum1_, phoneNum2_;
};
