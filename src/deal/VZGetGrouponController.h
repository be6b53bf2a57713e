#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "deal/GroupFooterDelegate.h"
#include "deal/GroupHeaderDelegate.h"
#include "deal/VZBaseSearchController.h"

class VZCouponsItem;
class VZPayService;
class VZShopProfileItem;
class couponContentItem;

// The group-deal list of the selected city: deals grouped by shop (a section per shop, its first
// two deals and a footer that unfolds the rest) or a flat list, in pages of 10 that append.
class VZGetGrouponController : public VZBaseSearchController, public GroupHeaderDelegate, public GroupFooterDelegate {
 public:
  void createModel() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  PageAppearance pageAppearance() const override;
  void createTableViewHeader();
  void loadData() override;
  void loadMoreData() override;
  // The list request's parameters for the current city, district, keyword and sort order.
  nlohmann::json getParames() const;
  // The distance text from the user to the shop; empty without both of its coordinates.
  static std::string getStoreDistance(const VZShopProfileItem& shop);

  int64_t numberOfSectionsInTableView(kit::TableView& table) override;
  int64_t numberOfRowsInSection(kit::TableView& table, int64_t section) override;
  std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& ip) override;
  std::optional<double> heightForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& ip) override;
  std::optional<double> heightForHeaderInSection(kit::TableView& table, int64_t section) override;
  std::optional<double> heightForFooterInSection(kit::TableView& table, int64_t section) override;
  std::shared_ptr<kit::View> viewForHeaderInSection(kit::TableView& table, int64_t section) override;
  std::shared_ptr<kit::View> viewForFooterInSection(kit::TableView& table, int64_t section) override;
  void didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& ip) override;
  void didselectedHeaderInSection(int64_t section) override;
  void didselectedFooterInSection(int64_t section) override;
  using VZBaseSearchController::numberOfRowsInSection;

  const std::shared_ptr<VZPayService>& payService() const { return payService_; }
  const std::shared_ptr<couponContentItem>& groupItem() const { return groupItem_; }
  const std::optional<int64_t>& content_type() const { return content_type_; }

 private:
  // The section's shop record (by shop) or nothing.
  std::shared_ptr<VZCouponsItem> shopSection(int64_t section) const;
  // The deal of a row in either shape.
  std::shared_ptr<VZCouponsItem> dealAt(const kit::IndexPath& ip) const;
  void failed(bool isHeader, const std::optional<kit::Error>& error, const nlohmann::json& response);

  std::shared_ptr<VZPayService> payService_;
  std::shared_ptr<couponContentItem> groupItem_;
  std::optional<int64_t> content_type_;
};
