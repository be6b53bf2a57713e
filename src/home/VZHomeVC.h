#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "home/VZHomeStartAdView.h"
#include "kit/Forward.h"
#include "kit/controls/AlertView.h"
#include "kit/lists/CollectionView.h"
#include "location/selectCityViewDelegate.h"
#include "lq/Forward.h"
#include "lq/views/WaterfallLayout.h"
#include "rongcloud/RCIMTypes.h"
#include "ui/base/VZBaseVC.h"
#include "ui/lists/VZPlazaCycleViewDelegate.h"
#include "ui/location/VZStoreLeftViewDelegate.h"
#include "ui/search/VZBaseSearchHeaderViewDelegate.h"

class VZActivityItem;
class VZBannerItem;
class VZHotCityItem;
class VZHomeService;
class VZPlazaCycleView;
class VZSearchService;
class VZStoreLeftView;
class VZBaseSearchHeaderView;
class VZSubscribeListItem;

// The Home tab: the city button, the search header and the customer-service button in the
// navigation bar over one waterfall list of four sections — the five service entries under the
// banner carousel, two sections of activity tiles and the goods near the user after the time of
// their last refresh. A pull reloads goods, banners, activities and the page style; the end of the
// list loads the next page of goods. The screen lives for the whole process.
class VZHomeVC : public VZBaseVC,
                 public VZHomeStartAdViewDelegate,
                 public kit::CollectionViewDataSource,
                 public kit::CollectionViewDelegate,
                 public lq::WaterfallLayoutDelegate,
                 public VZPlazaCycleViewDelegate,
                 public VZBaseSearchHeaderViewDelegate,
                 public VZStoreLeftViewDelegate,
                 public selectCityViewDelegate,
                 public RCIMUserInfoDataSource,
                 public RCIMReceiveMessageDelegate,
                 public kit::AlertViewDelegate {
 public:
  using BannerList = std::vector<std::shared_ptr<VZBannerItem>>;
  using ActivityList = std::vector<std::shared_ptr<VZActivityItem>>;
  using GoodsList = std::vector<std::shared_ptr<VZSubscribeListItem>>;

  // Cell and header identifiers of the list, and the carousel's tag in the header.
  static constexpr const char* kHeaderId = "goodsCoViewHeaderViewReuseOfHome";
  static constexpr const char* kFiveEntryCellId = "goodsCoViewFiveEntryCell";
  static constexpr const char* kActivityCellId = "goodsCoViewActivitySecondSectionCell";
  static constexpr const char* kTimeCellId = "goodsCoViewTimeCellReuseOfHome";
  static constexpr const char* kGoodsCellId = "goodsCoViewGoodsCellReuseOfHome";
  static constexpr long kCycleViewTag = 5500;

  ~VZHomeVC() override;
  void initWithNibName(const std::string& nibName, const std::string& bundle) override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void createModel() override;

  // ---- Loading ----
  void addNotifiction();
  virtual void endGuide();
  virtual void refreshData();
  virtual void loadConfigFile();
  nlohmann::json getParames() const;
  virtual void loadGoodsDataWith(bool loadMore);
  virtual void loadCircleImageData();
  virtual void loadHomeActivityData();
  void setUpActivityArrayWithArray(const ActivityList& list);
  // The height factor of the list: the screen height over 568 above 480 points, else 1.
  static double heightScale();

  // ---- Navigation-bar views and taps ----
  void createCityView();
  void createSearchView();
  void createServiceButton();
  virtual void onServiceBtnClick();
  void initializeWithUsersuccessBlock(std::function<void()> success,
                                      std::function<void(const std::optional<kit::Error>&)> failure);
  virtual void clickFirstSectionEntryWith(long index);
  virtual void checkUserBindStatus();
  virtual void showBindingController();
  virtual void showSelectCityController(bool hideBackBtn);
  void onSelectCityClick() override;
  void searchHeaderTap() override;
  void onPlazaCycleViewClick(long index) override;

  // ---- At-home entry and the back-to-top button ----
  virtual void loadSubscribeListForLocals();
  virtual void goIntoSubscribeToHomeVC(const GoodsList& goods);
  virtual void goIntoOrderToHomeInfoVC();
  const std::shared_ptr<kit::Button>& toTopBtn();
  void showTopButton(bool show);
  void scrollToTop();
  // The offset at which the back-to-top button last turned (one value for the process).
  static double lastTurnOffset() { return lastTurnOffset_; }
  static void setLastTurnOffsetForTests(double y) { lastTurnOffset_ = y; }

  // ---- The list ----
  int64_t numberOfSectionsInCollectionView(kit::CollectionView&) override { return 4; }
  int64_t numberOfItemsInSection(kit::CollectionView&, int64_t section) override;
  std::shared_ptr<kit::CollectionViewCell> cellForItemAtIndexPath(kit::CollectionView&,
                                                                  const kit::IndexPath& ip) override;
  std::shared_ptr<kit::CollectionReusableView> viewForSupplementaryElementOfKind(kit::CollectionView&,
                                                                                 const std::string& kind,
                                                                                 const kit::IndexPath& ip) override;
  void didSelectItemAtIndexPath(kit::CollectionView&, const kit::IndexPath& ip) override;
  void scrollViewDidScroll(kit::ScrollView& scrollView) override;
  kit::Size sizeForItemAtIndexPath(kit::CollectionView&, lq::WaterfallLayout&, const kit::IndexPath& ip) override;
  std::optional<int64_t> columnCountForSection(kit::CollectionView&, lq::WaterfallLayout&, int64_t section) override;
  std::optional<kit::EdgeInsets> insetForSectionAtIndex(kit::CollectionView&, lq::WaterfallLayout&,
                                                        int64_t section) override;
  std::optional<double> minimumColumnSpacingForSection(kit::CollectionView&, lq::WaterfallLayout&,
                                                       int64_t section) override;
  std::optional<double> minimumInteritemSpacingForSection(kit::CollectionView&, lq::WaterfallLayout&,
                                                          int64_t section) override;
  std::optional<double> heightForHeaderInSection(kit::CollectionView&, lq::WaterfallLayout&, int64_t section) override;
  std::optional<double> heightForFooterInSection(kit::CollectionView&, lq::WaterfallLayout&, int64_t) override {
    return 0.0;
  }

  // ---- Properties ----
  const std::shared_ptr<VZSearchService>& searchService() const { return searchService_; }
  const std::shared_ptr<VZHomeService>& homeService() const { return homeService_; }
  const std::shared_ptr<VZStoreLeftView>& leftView() const { return leftView_; }
  const std::shared_ptr<VZBaseSearchHeaderView>& searchHeaderView() const { return searchHeaderView_; }
  const std::shared_ptr<kit::Button>& serviceBtn() const { return serviceBtn_; }
  const std::shared_ptr<kit::Label>& messageCountLable() const { return messageCountLable_; }
  const std::shared_ptr<kit::CollectionView>& homeCollectionView() const { return homeCollectionView_; }
  const std::shared_ptr<lq::WaterfallLayout>& doubleLayout() const { return doubleLayout_; }
  const std::shared_ptr<lq::RefreshHeader>& refreshHeader() const { return refreshHeader_; }
  const std::shared_ptr<lq::RefreshFooter>& refreshFooter() const { return refreshFooter_; }
  const BannerList& dataOfbannerArray() const { return dataOfbannerArray_; }
  const ActivityList& dataOfactivityThreeArray() const { return dataOfactivityThreeArray_; }
  const GoodsList& dataOfGoodsListArray() const { return dataOfGoodsListArray_; }
  bool is_login() const { return is_login_; }
  void setIs_login(bool v) { is_login_ = v; }
  const std::string& mobile_phone() const { return mobile_phone_; }
  void setMobile_phone(std::string v) { mobile_phone_ = std::move(v); }
  bool is_check_success() const { return is_check_success_; }
  void setIs_check_success(bool v) { is_check_success_ = v; }
  // The located city and province (set from the location fix).
  const std::string& localCity() const { return localCity_; }
  void setLocalCity(std::string v) { localCity_ = std::move(v); }
  const std::string& localProvince() const { return localProvince_; }
  void setLocalProvince(std::string v) { localProvince_ = std::move(v); }
  // The user cancelled the loading view of the at-home request.
  bool cancelToHome = false;

  // ---- Start advertisement, version check, city from location, activation and IM ----
  void clickStartAd() override;
  void finishedAd() override;
  virtual void onAppBecomeActive();
  virtual void startCheckAppVersion();
  // Makes the screen the IM kit's user-information source and message hook.
  virtual void setUpIMDelegates();
  // Brings the tag catalogue file up to date, once per start.
  virtual void checkTagJsonFile();
  // (homeb: members of the city, advertisement and session parts go below this line.)

  // City, advertisement, version and session.
  // The city button's fix (province and city as located) and its failure, and the chooser's pick:
  // they settle the home city, asking with the city-change alert when the located city is new.
  void getUserProvinceName(const std::string& province, const std::string& city) override;
  void onGetUserLocationFailed(const std::optional<kit::Error>& error) override;
  void selectedCity(uint64_t cityType, const std::shared_ptr<VZHotCityItem>& item) override;
  // The city-change alert: 0 keeps the chosen city, 1 takes the located one.
  virtual void showAlert();
  void clickedButtonAtIndex(kit::AlertView& alert, long index) override;
  // Keep the chosen city, or take the located one; either shows it and reloads the page.
  virtual void showLastSelectCity();
  virtual void showCurrentLocalCity();
  // The signed-in user's own profile copied into the session.
  virtual void getMeUserInfo();
  // The IM kit's questions, from any thread: a user's display record, and a received message,
  // counted on the main loop.
  void getUserInfoWithUserId(const std::string& userId,
                             std::function<void(std::shared_ptr<RCUserInfo>)> completion) override;
  void onRCIMReceiveMessage(const RCMessage& message, int left) override;
  // The loading view's close button: stops the at-home request.
  void loadingViewCancle() override;

 private:
  void reportLocation();
  void showUpdateAlert(bool forced);
  void takeRevivedLogin(const nlohmann::json& response, bool social);
  void countMessage(const RCMessage& message);

  std::shared_ptr<kit::AlertView> cityAlert_;
  std::shared_ptr<lq::HTTPClient> versionClient_;

 private:
  void showNavigationBarViews(bool show);
  void endHeaderRefreshing();
  void endFooterRefreshing();

  std::shared_ptr<VZSearchService> searchService_;
  std::shared_ptr<VZHomeService> homeService_;
  std::shared_ptr<VZStoreLeftView> leftView_;
  std::shared_ptr<VZBaseSearchHeaderView> searchHeaderView_;
  std::shared_ptr<kit::Button> serviceBtn_;
  std::shared_ptr<kit::Label> messageCountLable_;
  std::shared_ptr<kit::CollectionView> homeCollectionView_;
  std::shared_ptr<lq::WaterfallLayout> doubleLayout_;
  std::shared_ptr<lq::RefreshHeader> refreshHeader_;
  std::shared_ptr<lq::RefreshFooter> refreshFooter_;
  BannerList dataOfbannerArray_;
  ActivityList dataOfactivitySecondArray_;
  ActivityList dataOfactivityThreeArray_;
  GoodsList dataOfGoodsListArray_;
  std::shared_ptr<VZPlazaCycleView> plazaCycleView_;
  std::shared_ptr<kit::Button> toTopBtn_;
  bool is_login_ = false;
  std::string mobile_phone_;
  bool is_check_success_ = false;
  std::string localCity_, localProvince_;
  static inline double lastTurnOffset_ = 0;
};
