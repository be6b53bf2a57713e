/*
 * Gives the rest of the program goods screens and goods-shot table rows without exposing their
 * classes. The screen functions create a controller, set its inputs and return it as a plain
 * kit::ViewController. For the goods-shot table, a section and row are first turned into a
 * GoodsShotRow by goodsShotRowAt, and that kind then selects both the cell and its height. The row
 * count, the kind and the height must agree, so a new row has to be added in each of those
 * functions.
 */
#include "ui/routes/VZGoodsRoutes.h"

#include "foundation/views/VZCells.h"
#include "goods/VZGoodsDetailEvaHeaderCell.h"
#include "goods/VZGoodsDetailGoodsInfoCell.h"
#include "goods/VZGoodsDetailShopInfoCell.h"
#include "goods/VZGoodsDetailShopInfoCellDelegate.h"
#include "goods/VZGoodsDetailStoreAddressCell.h"
#include "goods/VZGoodsDetailStoreAddressCellDelegate.h"
#include "goods/VZGoodsDetailTopView.h"
#include "goods/VZGoodsDetailTradAreaCell.h"
#include "goods/VZGoodsDetailTradAreaCellDelegate.h"
#include "goods/VZGoodsTagCell.h"
#include "goods/VZOrderGoodsDetailVC.h"
#include "goods/VZSearchOrderVC.h"
#include "kit/controls/Button.h"
#include "kit/lists/TableView.h"
#include "service/orders/AffirExtinfo.h"
#include "ui/evaluation/VZEvalutionCell.h"

// Leaves the order type at whatever the controller starts with; the overload below sets it.
std::shared_ptr<kit::ViewController> VZRoutes::goods(const std::optional<std::string>& goodsID,
                                                     const std::optional<std::string>& storeID) {
  auto vc = kit::make<VZOrderGoodsDetailVC>();
  vc->initWithShowBackButton(true);
  vc->setGoodsID(goodsID);
  vc->setStoreID(storeID);
  return vc;
}

std::shared_ptr<kit::ViewController> VZRoutes::goods(const std::optional<std::string>& goodsID,
                                                     const std::optional<std::string>& storeID, int64_t orderType) {
  auto vc = kit::make<VZOrderGoodsDetailVC>();
  vc->initWithShowBackButton(true);
  vc->setGoodsID(goodsID);
  vc->setStoreID(storeID);
  vc->setOrderType(orderType);
  return vc;
}

// The cast also accepts classes derived from the goods page.
bool VZRoutes::isGoodsPage(const kit::ViewController& vc) {
  return dynamic_cast<const VZOrderGoodsDetailVC*>(&vc) != nullptr;
}

std::shared_ptr<kit::ViewController> VZRoutes::goodsList(int64_t filtertype,
                                                         const std::optional<std::string>& searchText) {
  auto vc = kit::make<VZSearchOrderVC>();
  vc->initWithShowBackButton(true);
  vc->setFiltertype(filtertype);
  vc->setSearchText(searchText);
  return vc;
}

std::shared_ptr<kit::ViewController> VZRoutes::stylesToHome(std::shared_ptr<AffirExtinfo> info,
                                                            const std::optional<std::string>& keyword) {
  auto vc = kit::make<VZSearchOrderVC>();
  vc->init();
  vc->setAffirExtinfo(std::move(info));
  vc->setSearchText(keyword);
  vc->setFiltertype(2);
  return vc;
}

// Does nothing for a controller that is not a goods list. The text is set first so that the reload
// finds it in place.
void VZRoutes::searchStylesToHome(kit::ViewController& styles, const std::optional<std::string>& keyword) {
  auto* list = dynamic_cast<VZSearchOrderVC*>(&styles);
  if (!list) return;
  list->setSearchText(keyword);
  list->onFeedViewLoadData();
}

namespace {

// Replaces only the height and keeps the origin and width. It must run again after each change
// that affects getSelfHeight, such as adding the red-packet strip.
void fitHeight(VZGoodsDetailTopView& top) {
  auto frame = top.frame();
  frame.size.height = top.getSelfHeight();
  top.setFrame(frame);
}

}  // namespace

// Returns a display-only head: with interaction off there is no paging, no photo browser and no
// tap on the red-packet strip. The height in the given frame is replaced by the one the content
// needs.
std::shared_ptr<kit::View> VZRoutes::goodsShotTopView(const kit::Rect& frame,
                                                      const std::shared_ptr<VZSubscribeListItem>& goods) {
  auto top = kit::make<VZGoodsDetailTopView>();
  top->initWithFrame(frame, goods);
  top->setGoodsShotSoldOut();
  top->setUserInteractionEnabled(false);
  fitHeight(*top);
  return top;
}

// Accepts the view made by goodsShotTopView and ignores any other kind. The strip makes the head
// 62 points taller, so the caller should lay out again whatever depends on its height.
void VZRoutes::goodsShotTopViewAddRedPackets(kit::View& top,
                                             const std::vector<std::shared_ptr<VZRedPacketItem>>& reds) {
  auto* goodsTop = dynamic_cast<VZGoodsDetailTopView*>(&top);
  if (!goodsTop) return;
  goodsTop->setHasStoreRedPacketsWith(reds);
  fitHeight(*goodsTop);
}

int64_t VZRoutes::goodsShotRowCount(int64_t section, int64_t isSubscribe, bool hasEvaluation) {
  switch (section) {
    case 0:
      return 2;
    case 1:
      return hasEvaluation ? 2 : 1;
    case 2:
      // The shop row is there in each case. A value of 1 adds the address, 2 the districts and 3
      // both, giving 2, 2 and 3 rows.
      return isSubscribe == 3 ? 3 : isSubscribe == 1 || isSubscribe == 2 ? 2 : 1;
    default:
      return 0;
  }
}

// The districts come last: straight after the shop for 2, after the address for 3. No value means
// the section has no such row.
std::optional<int64_t> VZRoutes::goodsShotTradAreaRow(int64_t isSubscribe) {
  switch (isSubscribe) {
    case 2:
      return 1;
    case 3:
      return 2;
    default:
      return std::nullopt;
  }
}

// Expects a position within goodsShotRowCount and does not check it; sections other than 0 and 1
// are treated as the shop section.
VZRoutes::GoodsShotRow VZRoutes::goodsShotRowAt(int64_t section, int64_t row, int64_t isSubscribe) {
  if (section == 0) return row == 0 ? GoodsShotRow::Description : GoodsShotRow::Tags;
  if (section == 1) return row == 0 ? GoodsShotRow::EvaluationsHead : GoodsShotRow::Evaluation;
  if (row == 0) return GoodsShotRow::Shop;
  // An empty optional never equals a row number, so with isSubscribe 1 row 1 is the address. With
  // 2, row 1 is the districts; with 3, row 1 is the address and row 2 the districts.
  return goodsShotTradAreaRow(isSubscribe) == row ? GoodsShotRow::TradAreas : GoodsShotRow::Address;
}

// Takes a cell for the row kind and fills it from the shared data. The delegate is set on each
// fill because a reused cell may still carry an earlier one; it becomes null when the given object
// does not implement that cell's delegate interface.
std::shared_ptr<kit::TableViewCell> VZRoutes::goodsShotCell(kit::TableView& table, const std::string& identifier,
                                                            GoodsShotRow row, const GoodsShotRowData& data) {
  bool made = false;
  switch (row) {
    case GoodsShotRow::Description: {
      auto cell = vzcells::plainReusable<VZGoodsDetailGoodsInfoCell>(table, identifier, &made);
      cell->assigmentGoodsInfoCellWith(data.goods);
      return cell;
    }
    case GoodsShotRow::Tags: {
      auto cell = vzcells::plainReusable<VZGoodsTagCell>(table, identifier, &made);
      cell->assigmentGoodsTagCellWith(data.goods);
      return cell;
    }
    case GoodsShotRow::EvaluationsHead: {
      auto cell = vzcells::plainReusable<VZGoodsDetailEvaHeaderCell>(table, identifier, &made);
      cell->assigmentEvaHeaderCell(data.evaluation);
      return cell;
    }
    case GoodsShotRow::Evaluation: {
      auto cell = vzcells::plainReusable<VZEvalutionCell>(table, identifier, &made);
      cell->fillEvalutionListCellData(data.evaluation);
      return cell;
    }
    case GoodsShotRow::Shop: {
      auto cell = vzcells::plainReusable<VZGoodsDetailShopInfoCell>(table, identifier, &made);
      cell->setDelegate(std::dynamic_pointer_cast<VZGoodsDetailShopInfoCellDelegate>(data.cellDelegate));
      cell->assigmentShopInfoCell(data.goods, data.evaluation);
      return cell;
    }
    case GoodsShotRow::Address: {
      auto cell = vzcells::plainReusable<VZGoodsDetailStoreAddressCell>(table, identifier, &made);
      cell->setDelegate(std::dynamic_pointer_cast<VZGoodsDetailStoreAddressCellDelegate>(data.cellDelegate));
      cell->assigmentAddressCell(data.goods);
      return cell;
    }
    case GoodsShotRow::TradAreas: {
      auto cell = vzcells::plainReusable<VZGoodsDetailTradAreaCell>(table, identifier, &made);
      // Added only to a newly made cell: a reused one already has the handler, and adding it on
      // each fill would run it several times per tap. It works beside the cell's own target, which
      // calls clickMoreArea on the delegate.
      if (made && data.onMoreArea)
        cell->moreButton()->addTarget(cell.get(), data.onMoreArea, kit::ControlEventTouchUpInside);
      cell->setDelegate(std::dynamic_pointer_cast<VZGoodsDetailTradAreaCellDelegate>(data.cellDelegate));
      cell->assigmentTradAreaCell(data.goods, data.isShowMore);
      return cell;
    }
  }
  // Reached only for a value outside the listed kinds.
  return nullptr;
}

// Must be given the same data as goodsShotCell. For the districts that includes isShowMore, or the
// row would be sized for the collapsed text while showing the full one, or the reverse. The tags,
// evaluation head and shop rows have fixed heights whatever the data.
double VZRoutes::goodsShotRowHeight(GoodsShotRow row, const GoodsShotRowData& data) {
  switch (row) {
    case GoodsShotRow::Description:
      return VZGoodsDetailGoodsInfoCell::heightFor(data.goods);
    case GoodsShotRow::Tags:
      return 47;
    case GoodsShotRow::EvaluationsHead:
      return 42;
    case GoodsShotRow::Evaluation:
      return VZEvalutionCell::heightForEvalutionListCell(data.evaluation);
    case GoodsShotRow::Shop:
      return 105;
    case GoodsShotRow::Address:
      return VZGoodsDetailStoreAddressCell::heightFor(data.goods);
    case GoodsShotRow::TradAreas:
      return VZGoodsDetailTradAreaCell::getTradAreaHeightWith(data.goods, data.isShowMore);
  }
  return 0;
}
