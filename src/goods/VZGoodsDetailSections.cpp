/*
 * Holds the goods and the answers fetched for them, and turns both into row counts, row kinds, row
 * data and heights for a table. A request reads its id from the goods, stores its answer in a
 * member and then reloads the part of the table that shows it, or calls the red packets handler.
 * The services must be created and the goods set before a request can go out. Callbacks hold this
 * object weakly, so it must be owned by a shared_ptr; otherwise the lock fails and answers are
 * dropped. The table is held weakly too, and reloads are skipped once it is gone.
 */
#include "goods/VZGoodsDetailSections.h"

#include <nlohmann/json.hpp>

#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZCells.h"
#include "kit/core/IndexPath.h"
#include "kit/lists/TableView.h"
#include "pay/VZPayService.h"
#include "service/VZServices.h"
#include "service/orders/VZSubscribeListItem.h"
#include "service/records/VZEvalutionItem.h"
#include "service/records/VZMantleStoreItem.h"
#include "shop/VZShopService.h"

using nlohmann::json;

std::shared_ptr<kit::TableView> VZGoodsDetailSections::makeTable(
    const void* owner, std::weak_ptr<kit::TableViewDataSource> dataSource,
    std::weak_ptr<kit::TableViewDelegate> delegate, kit::View& parent, const kit::Rect& frame, int64_t separatorHex,
    std::shared_ptr<kit::View> header, std::function<void(double offsetY)> scrolled) {
  auto table = vzcells::table(frame, kit::TableViewStyle::Grouped, std::move(dataSource), std::move(delegate));
  table->setShowsVerticalScrollIndicator(false);
  table->setShowsHorizontalScrollIndicator(false);
  table->setSeparatorColor(colorWithHex(separatorHex));
  table->setTableHeaderView(std::move(header));
  parent.addSubview(table);
  setTable(table);
  // Registered last, so offset changes made by the setup above don't reach the screen. The
  // callback is called unchecked and must not be empty.
  table->addContentOffsetObserver(
      owner, [scrolled = std::move(scrolled)](kit::ScrollView& scroll) { scrolled(scroll.contentOffset().y); });
  return table;
}

void VZGoodsDetailSections::createServices() {
  vzservices::madeOnce(shopService_);
  vzservices::madeOnce(payService_);
}

std::optional<int64_t> VZGoodsDetailSections::goodsId() const {
  return goodsItem_ ? goodsItem_->goods_id : std::nullopt;
}

std::optional<int64_t> VZGoodsDetailSections::storeId() const {
  return goodsItem_ && goodsItem_->store_info ? goodsItem_->store_info->store_id : std::nullopt;
}

void VZGoodsDetailSections::reportFailure(const std::optional<kit::Error>& error, const json& response) const {
  if (onFailure_) onFailure_(error, response);
}

// Sections count from 0: the goods' evaluations are in 1, the shop and its districts in 2.
void VZGoodsDetailSections::reloadSection(int64_t section) const {
  if (auto table = table_.lock()) table->reloadSections({section});
}

// The requests.

void VZGoodsDetailSections::getStoreScore() {
  const auto store = storeId();
  if (!store) return;
  // The type is state on the shared service, and getEvalutionCountOfGoods sets it to 1 there. It
  // must therefore be set right before each getEvaluationInfo call.
  shopService_->setEvalutionType(0);
  auto weak = weak_from_this();
  shopService_->getEvaluationInfo(
      json{{"store_id", *store}},
      [weak](const std::string&, const std::shared_ptr<VZEvalutionItem>& item) {
        auto self = weak.lock();
        if (!self) return;
        // A null answer is stored as well and replaces the earlier grades.
        self->evaluOfShopItem_ = item;
        self->reloadSection(2);
      },
      [weak](const std::optional<kit::Error>& error, const json& response) {
        if (auto self = weak.lock()) self->reportFailure(error, response);
      });
}

void VZGoodsDetailSections::getOneGoodsEvaluation() {
  const auto goods = goodsId();
  if (!goods) return;
  auto weak = weak_from_this();
  shopService_->getOneGoodsEvaluation(
      json{{"goods_id", *goods}},
      [weak](const std::string&, const std::shared_ptr<VZEvalutionItem>& item) {
        auto self = weak.lock();
        // Unlike the other evaluation requests, a null answer is ignored here and the earlier
        // evaluation stays.
        if (!self || !item) return;
        self->evaluOfGoodsInfoItem_ = item;
        // Having this evaluation changes the count numberOfRowsInSection gives, so the whole table
        // is reloaded, not one section. A failure below is not reported to the failure handler.
        if (auto table = self->table_.lock()) table->reloadData();
      },
      [](const std::optional<kit::Error>&, const json&) {});
}

void VZGoodsDetailSections::getEvalutionCountOfGoods() {
  const auto goods = goodsId();
  if (!goods) return;
  shopService_->setEvalutionType(1);
  auto weak = weak_from_this();
  shopService_->getEvaluationInfo(
      json{{"goods_id", *goods}},
      [weak](const std::string&, const std::shared_ptr<VZEvalutionItem>& item) {
        auto self = weak.lock();
        if (!self) return;
        self->evaluOfGoodsCountItem_ = item;
        self->reloadSection(1);
      },
      [weak](const std::optional<kit::Error>& error, const json& response) {
        if (auto self = weak.lock()) self->reportFailure(error, response);
      });
}

void VZGoodsDetailSections::getStoreRedPackets() {
  const auto store = storeId();
  if (!store) return;
  auto weak = weak_from_this();
  payService_->getStoreRedPacketsList(
      json{{"red_status", 0}, {"red_type", 0}, {"store_id", *store}}, false,
      [weak](const std::string&, const RedPackets& reds) {
        auto self = weak.lock();
        if (!self) return;
        // Stored before the handler runs, so the handler can read the new list through
        // storeRedArray. The table is not reloaded here.
        self->storeRedArray_ = reds;
        if (self->onRedPackets_) self->onRedPackets_();
      },
      [weak](const std::optional<kit::Error>& error, const json& response) {
        if (auto self = weak.lock()) self->reportFailure(error, response);
      });
}

// The rows.

int64_t VZGoodsDetailSections::isSubscribe() const {
  return goodsItem_ && goodsItem_->store_info ? goodsItem_->store_info->is_subscribe : 0;
}

std::optional<int64_t> VZGoodsDetailSections::tradAreaRow() const {
  return VZRoutes::goodsShotTradAreaRow(isSubscribe());
}

// Counts and row kinds both come from the same subscribe value and must agree. setGoodsItem
// reloads nothing, so the table has to be reloaded after the goods change.
int64_t VZGoodsDetailSections::numberOfRowsInSection(int64_t section) const {
  return VZRoutes::goodsShotRowCount(section, isSubscribe(), evaluOfGoodsInfoItem_ != nullptr);
}

VZRoutes::GoodsShotRow VZGoodsDetailSections::rowAt(const kit::IndexPath& ip) const {
  return VZRoutes::goodsShotRowAt(ip.section, ip.row, isSubscribe());
}

VZRoutes::GoodsShotRowData VZGoodsDetailSections::rowData(VZRoutes::GoodsShotRow row) const {
  VZRoutes::GoodsShotRowData data;
  data.goods = goodsItem_;
  // The head row gets the goods' count answer and the evaluation row the single evaluation; the
  // remaining rows get the shop's grades, whether they use them or not. The pointer may be null
  // before an answer arrives.
  data.evaluation = row == VZRoutes::GoodsShotRow::EvaluationsHead ? evaluOfGoodsCountItem_
                    : row == VZRoutes::GoodsShotRow::Evaluation    ? evaluOfGoodsInfoItem_
                                                                   : evaluOfShopItem_;
  data.isShowMore = isShowMoreArea_;
  return data;
}

double VZGoodsDetailSections::heightForRow(const kit::IndexPath& ip) const {
  // Each row takes the height of the cell it shows.
  const auto row = rowAt(ip);
  return VZRoutes::goodsShotRowHeight(row, rowData(row));
}

void VZGoodsDetailSections::toggleMoreArea() {
  // Flipped before the reload, because the row's new height is read from this flag through
  // rowData. The flag flips even when there is no table or no districts row.
  isShowMoreArea_ = !isShowMoreArea_;
  auto table = table_.lock();
  if (auto row = tradAreaRow(); row && table)
    table->reloadRowsAtIndexPaths({kit::IndexPath{2, *row}}, kit::TableViewRowAnimation::Fade);
}
