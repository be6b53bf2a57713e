/*
 * Declares a page that is the delegate of its own table, search bar, city label and location
 * model, so their answers all arrive as methods of one object. Location and city answers change
 * the stored city and position, requests turn these into dataArray_, and the table draws from that
 * list. The setters are meant for the opener, the getters expose the state, and the private
 * helpers hold the steps the callbacks share.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/controls/SearchBar.h"
#include "kit/lists/TableView.h"
#include "location/selectCityViewDelegate.h"
#include "publish/VZPostSearchDelegate.h"
#include "service/location/VZLocationModel.h"
#include "ui/base/VZBaseVC.h"
#include "ui/location/VZStoreLeftViewDelegate.h"

// Forward declarations suffice here, because the header holds these types only through shared
// pointers and references.
class VZSearchService;
class VZShopProfileItem;
class VZShopService;
class VZStoreLeftView;

// The shop picker of a new post: the post's current shop (`store_id`) first, the shops near
// the user, a search by name or place in the chosen city; the choice goes back through the
// delegate. The opener keeps one picker, so the list, city and position last between showings.
class VZPostSearchVC : public VZBaseVC,
                       public locationDelegate,
                       public VZStoreLeftViewDelegate,
                       public selectCityViewDelegate,
                       public kit::SearchBarDelegate,
                       public kit::TableViewDataSource,
                       public kit::TableViewDelegate {
 public:
  using ShopList = std::vector<std::shared_ptr<VZShopProfileItem>>;

  ~VZPostSearchVC() override;
  void initWithNibName(const std::string& nibName, const std::string& bundle) override;
  void createModel() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  PageAppearance pageAppearance() const override;
  void viewDidDisappear(bool animated) override;

  std::shared_ptr<VZPostSearchDelegate> delegate() const { return delegate_.lock(); }
  // Kept weakly, so the opener can own the picker without a cycle. delegate() may therefore return
  // null and is tested at each use.
  void setDelegate(std::weak_ptr<VZPostSearchDelegate> d) { delegate_ = std::move(d); }
  // When set, both requests also send store_type 0. It has to be set before the page appears to
  // affect the first load.
  void setIsPost(bool v) { isPost_ = v; }
  const std::optional<std::string>& store_id() const { return store_id_; }
  // Set before a showing: viewWillAppear reloads the rows, and the tick follows this id. The list
  // itself is reordered only when an answer arrives.
  void setStore_id(std::optional<std::string> id) { store_id_ = std::move(id); }
  // The shop picked on this page; null before a first pick and after an un-pick. setStore_id does
  // not change it.
  const std::shared_ptr<VZShopProfileItem>& store_item() const { return store_item_; }
  const ShopList& dataArray() const { return dataArray_; }
  const std::optional<std::string>& city() const { return city_; }
  const std::optional<std::string>& province() const { return province_; }
  const std::shared_ptr<VZShopService>& shopService() const { return shopService_; }
  const std::shared_ptr<VZSearchService>& searchService() const { return searchService_; }
  const std::shared_ptr<VZStoreLeftView>& leftView() const { return leftView_; }
  // Not const like its neighbours, because the first call builds the bar.
  const std::shared_ptr<kit::SearchBar>& searchBar();
  const std::shared_ptr<kit::TableView>& tableView() const { return tableView_; }

  // Needs the location model to be filled already; it reads the model and does not start locating.
  void getCity();
  void initLoad();
  void beginSearch(const std::string& text);
  // Repeats the search with the bar's current text, used after a city change.
  void reloadSearchData();
  void onCitySelected(const nlohmann::json& userInfo);
  // Works on dataArray_ in place and does not reload the table; the caller does that afterwards.
  void checkSelectStore();
  // Forgets the remembered shop in the session, and leaves store_id_ and store_item_ to the
  // caller.
  void clearStoreName();
  void resignSearchBar();
  void goBack() override;

  // locationDelegate
  void didMAlocationSuccess(const std::shared_ptr<kit::Location>& userLocation) override;
  void didMALocationFailWithError(const std::optional<kit::Error>& error) override;
  // VZStoreLeftViewDelegate
  void onSelectCityClick() override;
  void getUserProvinceName(const std::string& province, const std::string& city) override;
  void onGetUserLocationFailed(const std::optional<kit::Error>& error) override;
  // selectCityViewDelegate
  void selectedCity(uint64_t cityType, const std::shared_ptr<VZHotCityItem>& item) override;
  // Search bar
  void searchBarTextDidBeginEditing(kit::SearchBar&) override;
  void searchBarSearchButtonClicked(kit::SearchBar&) override;
  void searchBarCancelButtonClicked(kit::SearchBar&) override;
  // Table
  int64_t numberOfRowsInSection(kit::TableView&, int64_t section) override;
  std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
  std::optional<double> heightForHeaderInSection(kit::TableView&, int64_t) override;
  std::optional<double> heightForFooterInSection(kit::TableView&, int64_t) override;
  std::shared_ptr<kit::View> viewForHeaderInSection(kit::TableView&, int64_t) override;
  void didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
  void scrollViewWillBeginDragging(kit::ScrollView&) override;

 private:
  void search(const std::string& text);
  // emptyText is shown only if the list is still empty after checkSelectStore.
  void showShops(const ShopList& shops, const std::string& emptyText);
  void locationFailed(const std::optional<kit::Error>& error);
  void requestFailed(const std::optional<kit::Error>& error, const nlohmann::json& response);
  bool isVisibleInItsStack() const;
  bool isPostShop(const VZShopProfileItem& shop) const;

  std::weak_ptr<VZPostSearchDelegate> delegate_;
  bool isPost_ = false;
  std::optional<std::string> store_id_;
  std::shared_ptr<VZShopProfileItem> store_item_;
  // Entries may be null, so the code tests each one before using it.
  ShopList dataArray_;
  // No value means not known yet, and initLoad then leaves the key out. lai_ and lon_ are the text
  // forms of the two numbers below and are set together with them.
  std::optional<std::string> city_, province_, lai_, lon_;
  double laitude_ = 0, lonlatude_ = 0;
  // The row tapped last, kept so that the dismissal's completion can move that shop to the front.
  int64_t currentIndex_ = 0;
  // An un-pick during this showing: the back button then tells the opener.
  bool unpicked_ = false;
  std::shared_ptr<VZShopService> shopService_;
  std::shared_ptr<VZSearchService> searchService_;
  std::shared_ptr<VZStoreLeftView> leftView_;
  std::shared_ptr<kit::SearchBar> searchBar_;
  // Holds searchBar_ as its subview, and both live as long as the page.
  std::shared_ptr<kit::View> searchHeader_;
  std::shared_ptr<kit::TableView> tableView_;
};
