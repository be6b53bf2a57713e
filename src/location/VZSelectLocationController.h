#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kit/Forward.h"
#include "kit/lists/TableView.h"
#include "location/seleectLocationDelegate.h"
#include "service/location/VZLocationModel.h"
#include "ui/base/VZBaseVC.h"

class VZHotCityItem;
class sqlService;

// The first step of the province, city and district chooser: an automatic row with the located
// place (its delegate hears of it) and the provinces, which lead to their cities and districts;
// a district answers the opening screen, which the chooser returns to in one step.
class VZSelectLocationController : public VZBaseVC,
                                   public kit::TableViewDataSource,
                                   public kit::TableViewDelegate,
                                   public locationDelegate {
 public:
  using CityList = std::vector<std::shared_ptr<VZHotCityItem>>;

  // The opening screen, which the district step answers and returns to.
  void initWithCallbackView(const std::shared_ptr<kit::ViewController>& callbackView);
  void viewDidLoad() override;
  PageAppearance pageAppearance() const override;

  std::shared_ptr<seleectLocationDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<seleectLocationDelegate> d) { delegate_ = std::move(d); }
  std::shared_ptr<kit::ViewController> backViewController() const { return backViewController_.lock(); }
  const std::shared_ptr<kit::TableView>& tableview() const { return tableview_; }
  const CityList& proviceArray() const { return proviceArray_; }
  const std::shared_ptr<kit::Label>& autoLocationLabel() const { return autoLocationLabel_; }
  const std::string& provinceName() const { return provinceName_; }
  const std::string& cityName() const { return cityName_; }
  const std::shared_ptr<sqlService>& service() const { return service_; }

  void startStandLocation();
  // Takes the located names from the location model into the automatic row.
  void geoUserCity();

  // locationDelegate
  void didMAlocationSuccess(const std::shared_ptr<kit::Location>& userLocation) override;

  // Table
  int64_t numberOfSectionsInTableView(kit::TableView&) override { return 2; }
  int64_t numberOfRowsInSection(kit::TableView&, int64_t section) override;
  std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& ip) override;
  std::optional<double> heightForHeaderInSection(kit::TableView&, int64_t) override { return 30.0; }
  std::shared_ptr<kit::View> viewForHeaderInSection(kit::TableView& table, int64_t section) override;
  void didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& ip) override;

 private:
  std::shared_ptr<sqlService> service_;
  std::weak_ptr<kit::ViewController> backViewController_;
  std::shared_ptr<kit::TableView> tableview_;
  CityList proviceArray_;
  std::shared_ptr<kit::Label> autoLocationLabel_;
  std::weak_ptr<seleectLocationDelegate> delegate_;
  std::string cityName_, provinceName_, xianName_;
  bool located_ = false;
};
