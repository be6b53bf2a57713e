#pragma once

#include <memory>
#include <string>
#include <vector>

#include "service/location/VZLocationModel.h"
#include "ui/base/VZTableBaseVC.h"

class VZPayService;
class VZRedPacketItem;
class VZShopProfileItem;

// The detail page "红包详情" of one of the user's red packets: a header card, then "适用商铺", the
// shops where it applies (asked for once, with the user's first known position), each opening its
// shop page. A platform packet shows one row "全国店铺均可使用" with its statement and asks nothing.
class VZRedPacketDetaildViewController : public VZTableBaseVC, public locationDelegate {
 public:
  static constexpr const char* kReuse = "redPacketDetailCellReuse";

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void createModel() override;
  void startLocation();
  void startRefresh() override;
  void loadData() override;
  void loadMoreData() override;
  void didMAlocationSuccess(const std::shared_ptr<kit::Location>& userLocation) override;
  void didMALocationFailWithError(const std::optional<kit::Error>& error) override;

  int64_t numberOfRowsInSection(kit::TableView&, int64_t) override;
  std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& ip) override;
  std::optional<double> heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
  std::optional<double> heightForHeaderInSection(kit::TableView&, int64_t) override { return 30; }
  std::shared_ptr<kit::View> viewForHeaderInSection(kit::TableView&, int64_t) override;
  void didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& ip) override;

  const std::shared_ptr<VZRedPacketItem>& redItem() const { return redItem_; }
  void setRedItem(std::shared_ptr<VZRedPacketItem> item) { redItem_ = std::move(item); }
  const std::vector<std::shared_ptr<VZShopProfileItem>>& redShopDataArray() const { return redShopDataArray_; }
  const std::shared_ptr<VZPayService>& payService() const { return payService_; }
  const std::string& lattude() const { return lattude_; }
  const std::string& longitude() const { return longitude_; }

 private:
  bool isPlatform() const;
  double statementHeight() const;
  void storePosition(const kit::Location& location);

  std::shared_ptr<VZRedPacketItem> redItem_;
  std::vector<std::shared_ptr<VZShopProfileItem>> redShopDataArray_;
  std::shared_ptr<VZPayService> payService_;
  std::string lattude_, longitude_;
  bool isFirstLoad_ = true;
};
