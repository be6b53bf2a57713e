/*
 * Carries the state of a district list: the chosen city's item, its province name, and weak links
 * to the screen to return to and the delegate to answer. The setters bring these in from outside,
 * and the class serves its own table through both table interfaces.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kit/lists/TableView.h"
#include "location/seleectLocationDelegate.h"
#include "ui/base/VZBaseVC.h"

// Forward declarations are enough here, because the members hold these types only through
// shared_ptr.
class VZHotCityItem;
class sqlService;

// The last step: the districts of the chosen city; a tap answers the opening screen and returns
// to it.
class VZSelectDistrictController : public VZBaseVC, public kit::TableViewDataSource, public kit::TableViewDelegate {
 public:
  void viewDidLoad() override;

  // Gives null once the opening screen is gone, so test the result before use; delegate() behaves
  // the same way.
  std::shared_ptr<kit::ViewController> backView() const { return backView_.lock(); }
  void setBackView(std::weak_ptr<kit::ViewController> vc) { backView_ = std::move(vc); }
  std::shared_ptr<seleectLocationDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<seleectLocationDelegate> d) { delegate_ = std::move(d); }
  const std::shared_ptr<VZHotCityItem>& item() const { return item_; }
  void setItem(std::shared_ptr<VZHotCityItem> item) { item_ = std::move(item); }
  const std::string& provinceName() const { return provinceName_; }
  void setProvinceName(std::string name) { provinceName_ = std::move(name); }
  const std::shared_ptr<kit::TableView>& tableview() const { return tableview_; }

  int64_t numberOfRowsInSection(kit::TableView&, int64_t) override;
  std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& ip) override;
  void didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& ip) override;

 private:
  std::shared_ptr<sqlService> sqlService_;
  // Weak, as is delegate_, so this page never keeps the screen that opened it alive.
  std::weak_ptr<kit::ViewController> backView_;
  std::string provinceName_;
  std::weak_ptr<seleectLocationDelegate> delegate_;
  std::shared_ptr<VZHotCityItem> item_;
  std::shared_ptr<kit::TableView> tableview_;
};
