/*
 * Declares the city step as its own table source: item_ goes in before loading, cityArray_ is
 * built from it, and taps lead on to the district step.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kit/lists/TableView.h"
#include "ui/base/VZBaseVC.h"

class VZHotCityItem;
class sqlService;

// The second step: the cities of the chosen province, in the order of the city file.
class VZSelectCityController : public VZBaseVC, public kit::TableViewDataSource, public kit::TableViewDelegate {
 public:
  using CityList = std::vector<std::shared_ptr<VZHotCityItem>>;
  void viewDidLoad() override;

  // Null once the opening screen is gone, in which case a tapped row opens nothing.
  std::shared_ptr<kit::ViewController> backVC() const { return backVC_.lock(); }
  void setBackVC(std::weak_ptr<kit::ViewController> vc) { backVC_ = std::move(vc); }
  const std::shared_ptr<VZHotCityItem>& item() const { return item_; }
  // Read in viewDidLoad, so setting it later does not rebuild the city list.
  void setItem(std::shared_ptr<VZHotCityItem> item) { item_ = std::move(item); }
  const CityList& cityArray() const { return cityArray_; }
  const std::shared_ptr<kit::TableView>& tableview() const { return tableview_; }

  // The section is ignored because the list has a single group of rows.
  int64_t numberOfRowsInSection(kit::TableView&, int64_t) override { return static_cast<int64_t>(cityArray_.size()); }
  std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& ip) override;
  void didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& ip) override;

 private:
  CityList cityArray_;
  // Weak, so that a step pushed on top does not keep the opening screen alive.
  std::weak_ptr<kit::ViewController> backVC_;
  std::shared_ptr<sqlService> sqlService_;
  std::shared_ptr<VZHotCityItem> item_;
  std::shared_ptr<kit::TableView> tableview_;
};
