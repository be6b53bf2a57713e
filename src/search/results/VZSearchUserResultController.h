/*
 * Declares a table screen that acts as delegate for its own search bar, for its user rows and for
 * the keyword input, so all three report to the object that holds the keyword, the paging state
 * and the rows. The keyword is stored first and a load started separately, since setting it
 * triggers no request by itself. The read accessors hand out const references to the members, so a
 * caller sees later changes and must not keep such a reference longer than the controller lives.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/controls/SearchBar.h"
#include "search/bar/VZSearchTextDelegate.h"
#include "search/results/searchUserCellDelegate.h"
#include "ui/base/VZTableBaseVC.h"

// Forward declarations are enough here because the class holds these types only through
// shared_ptr; code that uses their members needs their own headers.
class VZSearchService;
class VZUserInfoItem;
class VZUserService;

// The users found for a keyword, page by page (no pull-to-refresh), each row with a follow
// button. The keyword sits in a bar on the navigation bar; touching the bar opens the search
// input page for users, whose keyword comes back here. A row opens the user's page.
class VZSearchUserResultController : public VZTableBaseVC,
                                     public kit::SearchBarDelegate,
                                     public searchUserCellDelegate,
                                     public VZSearchTextDelegate {
 public:
  static constexpr const char* kCellIdentifier = "cell";
  static constexpr double kRowHeight = 75;

  ~VZSearchUserResultController() override;

  const std::optional<std::string>& searchText() const { return searchText_; }
  // Stores the keyword and nothing else, so rows already shown stay until a load changes them. No
  // value and an empty text are different states.
  void setSearchText(std::optional<std::string> text) { searchText_ = std::move(text); }
  const std::optional<std::string>& last_key() const { return last_key_; }
  bool isReload() const { return isReload_; }
  // The reference follows the live vector: copy it before doing anything that may change the rows
  // while iterating.
  const std::vector<std::shared_ptr<VZUserInfoItem>>& dataArray() const { return dataArray_; }
  const std::shared_ptr<VZSearchService>& searchService() const { return searchService_; }
  const std::shared_ptr<kit::View>& topView() const { return topView_; }
  const std::shared_ptr<kit::SearchBar>& searchBar() const { return searchBar_; }

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void createResultModel();
  void loadData() override;
  void loadMoreData() override;

  int64_t numberOfRowsInSection(kit::TableView& table, int64_t section) override;
  std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& ip) override;
  void didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& ip) override;
  // Returns a value, not an empty optional, so the table gets an explicit, nearly invisible
  // height.
  std::optional<double> heightForHeaderInSection(kit::TableView&, int64_t) override { return 0.1; }
  std::optional<double> heightForFooterInSection(kit::TableView&, int64_t) override { return 0.1; }
  void scrollViewDidScroll(kit::ScrollView& scrollView) override;

  void follow(const std::shared_ptr<VZUserInfoItem>& user, kit::Button& sender) override;
  void textSearchWithKeyword(const std::string& keyword) override;

  bool searchBarShouldBeginEditing(kit::SearchBar& bar) override;
  void searchBarTextDidChange(kit::SearchBar& bar, const std::string& text) override;
  void searchBarSearchButtonClicked(kit::SearchBar& bar) override;
  void searchBarTextDidBeginEditing(kit::SearchBar& bar) override;
  void searchBarTextDidEndEditing(kit::SearchBar& bar) override;
  void searchBarCancelButtonClicked(kit::SearchBar& bar) override;

 private:
  void buildSearchBar();
  void load(bool loadMore);

  std::optional<std::string> searchText_;
  std::optional<std::string> last_key_;
  bool isReload_ = false;
  std::vector<std::shared_ptr<VZUserInfoItem>> dataArray_;
  std::shared_ptr<VZSearchService> searchService_;
  std::shared_ptr<VZUserService> userService_;
  std::shared_ptr<kit::View> topView_;
  std::shared_ptr<kit::SearchBar> searchBar_;
};
