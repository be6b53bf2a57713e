#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "location/SelectedLocationDelegate.h"
#include "location/selectCityViewDelegate.h"
#include "ui/base/VZTableBaseVC.h"

class VZHomeService;
class VZHotCityItem;

// The city choice screen, presented in its own navigation controller: the GPS row, the cities
// the service serves as buttons, and every city of the city table grouped by the first letter of
// its pinyin with a section index. The choice goes to the delegate with the screen's city type;
// the screen itself stores only the last located city and province.
class VZSelectCityViewController : public VZTableBaseVC, public SelectedLocationDelegate {
 public:
  using CityList = std::vector<std::shared_ptr<VZHotCityItem>>;

  ~VZSelectCityViewController() override;
  void viewDidLoad() override;
  void viewDidDisappear(bool animated) override;
  void createModel() override;
  // Closes the screen; leaving without a choice from the lists re-selects the current tab when
  // the screen was opened with isSelected.
  void goBack() override;

  std::shared_ptr<selectCityViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<selectCityViewDelegate> d) { delegate_ = std::move(d); }
  void setCityType(uint64_t t) { cityType_ = t; }
  // No back button: a city must be chosen.
  void setHideBackBtn(bool hide) { hideBackBtn_ = hide; }
  bool isSelected() const { return isSelected_; }
  void setIsSelected(bool selected) { isSelected_ = selected; }
  bool isLocation() const { return isLocation_; }
  bool isUnLocationSelected() const { return isUnLocationSelected_; }
  const std::string& province() const { return province_; }
  const std::string& city() const { return city_; }
  const CityList& openCitys() const { return openCitys_; }
  const std::vector<std::string>& titleData() const { return titleData_; }
  const std::vector<std::string>& numberData() const { return numberData_; }
  const std::vector<CityList>& nameData() const { return nameData_; }
  const std::vector<std::string>& indexData() const { return indexData_; }
  const std::shared_ptr<VZHomeService>& homeService() const { return homeService_; }

  // The cities under each letter "A" … "Z" that has any, in list order; a city is listed under the
  // pinyin initial of the first character of its pinyin.
  using LetterGroups = std::vector<std::pair<std::string, CityList>>;
  static LetterGroups groupByInitial(const CityList& cities);

  void reloadJsonDatas();
  void sortCityData();
  void getServedCities();
  // The fixed open cities when the service cannot name them.
  void updateCity();
  // Chooses the city of an open-city button.
  void chooseOpenCity(const std::shared_ptr<VZHotCityItem>& item);

  // SelectedLocationDelegate
  void locationedProvince(const std::string& province, const std::string& city, bool succeed) override;

  // Table
  int64_t numberOfSectionsInTableView(kit::TableView&) override;
  int64_t numberOfRowsInSection(kit::TableView&, int64_t section) override;
  std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& ip) override;
  std::vector<std::string> sectionIndexTitlesForTableView(kit::TableView&) override { return indexData_; }
  std::optional<int64_t> sectionForSectionIndexTitle(kit::TableView&, const std::string& title, int64_t index) override;
  std::optional<double> heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath& ip) override;
  std::optional<double> heightForHeaderInSection(kit::TableView&, int64_t section) override;
  std::shared_ptr<kit::View> viewForHeaderInSection(kit::TableView& table, int64_t section) override;
  void didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& ip) override;

 private:
  void choose(const std::shared_ptr<VZHotCityItem>& item);
  void observeLocationNotice();

  std::weak_ptr<selectCityViewDelegate> delegate_;
  uint64_t cityType_ = 0;
  bool hideBackBtn_ = false, isSelected_ = false;
  bool isAllDataComplete_ = false, isHotDataComplete_ = false, isLocation_ = false, isUnLocationSelected_ = false;
  std::string province_, city_;
  CityList openCitys_;
  std::vector<std::string> titleData_, numberData_, indexData_;
  std::vector<CityList> nameData_;
  std::shared_ptr<VZHomeService> homeService_;
};
