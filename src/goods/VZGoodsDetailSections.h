#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <vector>

#include "kit/Forward.h"
#include "kit/core/Error.h"
#include "ui/routes/VZGoodsRoutes.h"

class VZEvalutionItem;
class VZPayService;
class VZRedPacketItem;
class VZShopService;
class VZSubscribeListItem;

// What the goods page and an order's goods snapshot show alike below the goods' head: the goods,
// its evaluations, the shop's grades and red packets, the requests that fetch them (each fills its
// own part of the table when it returns) and the table's three sections of rows.
class VZGoodsDetailSections : public std::enable_shared_from_this<VZGoodsDetailSections> {
 public:
  using RedPackets = std::vector<std::shared_ptr<VZRedPacketItem>>;
  using Failure = std::function<void(const std::optional<kit::Error>&, const nlohmann::json&)>;

  // The services, made once.
  void createServices();
  // The table the answers reload, what a failed request reports, and what the screen does once
  // the shop's red packets arrived.
  void setTable(const std::shared_ptr<kit::TableView>& table) { table_ = table; }
  // The screen's grouped table at the frame, made for these sections and set as their table: the
  // screen (`owner`) its data source, delegate and offset observer (each offset's y goes to
  // `scrolled`), no scroll indicators, separators of `separatorHex`, `header` above the sections;
  // added to `parent`.
  template <class Screen>
  std::shared_ptr<kit::TableView> makeTable(const std::shared_ptr<Screen>& owner, kit::View& parent,
                                            const kit::Rect& frame, int64_t separatorHex,
                                            std::shared_ptr<kit::View> header,
                                            std::function<void(double offsetY)> scrolled) {
    return makeTable(owner.get(), std::dynamic_pointer_cast<kit::TableViewDataSource>(owner),
                     std::dynamic_pointer_cast<kit::TableViewDelegate>(owner), parent, frame, separatorHex,
                     std::move(header), std::move(scrolled));
  }
  std::shared_ptr<kit::TableView> makeTable(const void* owner, std::weak_ptr<kit::TableViewDataSource> dataSource,
                                            std::weak_ptr<kit::TableViewDelegate> delegate, kit::View& parent,
                                            const kit::Rect& frame, int64_t separatorHex,
                                            std::shared_ptr<kit::View> header,
                                            std::function<void(double offsetY)> scrolled);
  void setFailureHandler(Failure onFailure) { onFailure_ = std::move(onFailure); }
  void setRedPacketsHandler(std::function<void()> onRedPackets) { onRedPackets_ = std::move(onRedPackets); }

  // The requests, each a no-op without the goods' or the shop's id.
  void getStoreScore();
  void getOneGoodsEvaluation();
  void getEvalutionCountOfGoods();
  void getStoreRedPackets();

  // The rows.
  int64_t isSubscribe() const;
  // The row of section 2 that holds the business districts, if any.
  std::optional<int64_t> tradAreaRow() const;
  int64_t numberOfRowsInSection(int64_t section) const;
  VZRoutes::GoodsShotRow rowAt(const kit::IndexPath& ip) const;
  // The goods, the evaluation the row shows and whether the districts are expanded.
  VZRoutes::GoodsShotRowData rowData(VZRoutes::GoodsShotRow row) const;
  double heightForRow(const kit::IndexPath& ip) const;
  // The districts' arrow: expands or collapses their row.
  void toggleMoreArea();

  const std::shared_ptr<VZShopService>& shopService() const { return shopService_; }
  const std::shared_ptr<VZPayService>& payService() const { return payService_; }
  const std::shared_ptr<VZSubscribeListItem>& goodsItem() const { return goodsItem_; }
  void setGoodsItem(std::shared_ptr<VZSubscribeListItem> goods) { goodsItem_ = std::move(goods); }
  const std::shared_ptr<VZEvalutionItem>& evaluOfShopItem() const { return evaluOfShopItem_; }
  const std::shared_ptr<VZEvalutionItem>& evaluOfGoodsCountItem() const { return evaluOfGoodsCountItem_; }
  const std::shared_ptr<VZEvalutionItem>& evaluOfGoodsInfoItem() const { return evaluOfGoodsInfoItem_; }
  const RedPackets& storeRedArray() const { return storeRedArray_; }
  void clearStoreRedArray() { storeRedArray_.clear(); }
  bool isShowMoreArea() const { return isShowMoreArea_; }

 private:
  std::optional<int64_t> goodsId() const;
  std::optional<int64_t> storeId() const;
  void reportFailure(const std::optional<kit::Error>& error, const nlohmann::json& response) const;
  void reloadSection(int64_t section) const;

  std::shared_ptr<VZShopService> shopService_;
  std::shared_ptr<VZPayService> payService_;
  std::weak_ptr<kit::TableView> table_;
  Failure onFailure_;
  std::function<void()> onRedPackets_;
  std::shared_ptr<VZSubscribeListItem> goodsItem_;
  std::shared_ptr<VZEvalutionItem> evaluOfShopItem_, evaluOfGoodsCountItem_, evaluOfGoodsInfoItem_;
  RedPackets storeRedArray_;
  bool isShowMoreArea_ = false;
};
