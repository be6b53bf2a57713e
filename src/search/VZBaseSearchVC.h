#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "kit/controls/SearchBar.h"
#include "search/history/searchHistoryViewDelegate.h"
#include "ui/base/VZBaseVC.h"

class VZSearchHistoryView;

// The page on which a search of one kind begins (`styleType`: 0 tutorials, 1 videos, 2 group
// deals, 3 shops, 4 styles): a bar on the navigation bar over the kind's history. A searched or
// picked keyword opens the kind's results; videos and shops only record it.
class VZBaseSearchVC : public VZBaseVC, public kit::SearchBarDelegate, public searchHistoryViewDelegate {
 public:
  // What a kind shows and keeps.
  struct Style {
    const char* placeholder;
    int64_t history;
  };
  static std::optional<Style> styleOf(int64_t styleType);

  ~VZBaseSearchVC() override;

  int64_t styleType() const { return styleType_; }
  void setStyleType(int64_t t) { styleType_ = t; }
  const std::optional<std::string>& searchText() const { return searchText_; }
  void setSearchText(std::optional<std::string> t) { searchText_ = std::move(t); }
  const std::optional<std::string>& city() const { return city_; }
  void setCity(std::optional<std::string> v) { city_ = std::move(v); }
  const std::optional<std::string>& locationCity() const { return locationCity_; }
  void setLocationCity(std::optional<std::string> v) { locationCity_ = std::move(v); }
  const std::optional<std::string>& district() const { return district_; }
  void setDistrict(std::optional<std::string> v) { district_ = std::move(v); }
  const std::optional<std::string>& lati() const { return lati_; }
  void setLati(std::optional<std::string> v) { lati_ = std::move(v); }
  const std::optional<std::string>& loti() const { return loti_; }
  void setLoti(std::optional<std::string> v) { loti_ = std::move(v); }
  // Made on first use, on the navigation bar.
  const std::shared_ptr<kit::SearchBar>& searchBar();
  const std::shared_ptr<VZSearchHistoryView>& histtoryView() const { return histtoryView_; }

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  // Opens the results of the kind for `searchText`.
  void pushToDetailController();

  bool searchBarShouldBeginEditing(kit::SearchBar& bar) override;
  void searchBarTextDidBeginEditing(kit::SearchBar& bar) override;
  void searchBarCancelButtonClicked(kit::SearchBar& bar) override;
  void searchBarSearchButtonClicked(kit::SearchBar& bar) override;
  void didSelectedHistory(const std::string& text, int64_t searchType) override;

 private:
  int64_t styleType_ = 0;
  std::optional<std::string> searchText_, city_, locationCity_, district_, lati_, loti_;
  std::shared_ptr<kit::SearchBar> searchBar_;
  std::shared_ptr<VZSearchHistoryView> histtoryView_;
};
