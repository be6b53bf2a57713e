#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "ui/base/VZTableBaseVC.h"

class VZCouponsItem;
class VZShopProfileItem;
class VZShopService;

// "适用店铺": the shops where a platform group deal can be used, ten a page in the service's
// order; a row opens that shop's page.
class VZApplyStoresController : public VZTableBaseVC {
 public:
  static constexpr const char* kCellIdentifier = "recommendIdentifier";

  void viewDidLoad() override;
  void createModel() override;
  void loadData() override;
  void loadMoreData() override;
  int64_t numberOfRowsInSection(kit::TableView&, int64_t) override;
  std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
  void didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;

  const std::shared_ptr<VZCouponsItem>& item() const { return item_; }
  void setItem(std::shared_ptr<VZCouponsItem> item) { item_ = std::move(item); }
  const std::shared_ptr<VZShopService>& shopService() const { return shopService_; }
  const std::vector<std::shared_ptr<VZShopProfileItem>>& storeArray() const { return storeArray_; }
  // The stores request's parameters, made once by createModel (null before).
  const nlohmann::json& storeParmas() const;

 private:
  void request(bool loadMore);
  std::shared_ptr<VZCouponsItem> item_;
  std::shared_ptr<VZShopService> shopService_;
  std::vector<std::shared_ptr<VZShopProfileItem>> storeArray_;
  std::shared_ptr<nlohmann::json> storeParmas_;
};
