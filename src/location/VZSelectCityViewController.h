#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "kit/lists/TableView.h"
#include "location/selectCityViewDelegate.h"
#include "ui/base/VZBaseVC.h"

// The city chooser: the cities of the city table; choosing one tells the delegate and closes.
class VZSelectCityViewController : public VZBaseVC, public kit::TableViewDataSource, public kit::TableViewDelegate {
 public:
  void viewDidLoad() override;

  std::shared_ptr<selectCityViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<selectCityViewDelegate> d) { delegate_ = std::move(d); }
  int64_t cityType() const { return cityType_; }
  void setCityType(int64_t t) { cityType_ = t; }
  const std::string& city() const { return city_; }
  // No back button: a city must be chosen (the first start).
  bool hideBackBtn() const { return hideBackBtn_; }
  void setHideBackBtn(bool hide) { hideBackBtn_ = hide; }
  // Consulted when the user leaves with the back button.
  bool isSelected() const { return isSelected_; }
  void setIsSelected(bool selected) { isSelected_ = selected; }
  const std::shared_ptr<kit::TableView>& tableView() const { return tableView_; }

  // Chooses the city of the row: the delegate is told, then the chooser closes.
  void chooseCityAtRow(int64_t row);

  int64_t numberOfRowsInSection(kit::TableView&, int64_t) override;
  std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
  void didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;

 private:
  std::weak_ptr<selectCityViewDelegate> delegate_;
  int64_t cityType_ = 0;
  std::string city_;
  bool hideBackBtn_ = false, isSelected_ = false;
  std::shared_ptr<kit::TableView> tableView_;
};
