// The goods page's head and rows, made for an order's goods snapshot.
#include "evaluation/VZEvalutionCell.h"
#include "goods/VZGoodsDetailEvaHeaderCell.h"
#include "goods/VZGoodsDetailGoodsInfoCell.h"
#include "goods/VZGoodsDetailShopInfoCell.h"
#include "goods/VZGoodsDetailStoreAddressCell.h"
#include "goods/VZGoodsDetailTopView.h"
#include "goods/VZGoodsDetailTradAreaCell.h"
#include "goods/VZGoodsTagCell.h"
#include "kit/controls/Button.h"
#include "kit/lists/TableView.h"
#include "ui/routes/VZGoodsRoutes.h"

namespace {

// Copies the height the view reports into its frame and keeps origin and width. Both callers run
// it last, after the change that may alter that height.
void fitHeight(VZGoodsDetailTopView& top) {
  auto frame = top.frame();
  frame.size.height = top.getSelfHeight();
  top.setFrame(frame);
}

// The cell of the class under the identifier: reused, or made with the default style.
template <class Cell>
std::shared_ptr<Cell> dequeue(kit::TableView& table, const std::string& identifier, bool& made) {
  // The cast gives null both when the table has nothing to reuse and when the reused cell is of
  // another class, so in either case a new cell is made.
  auto cell = std::dynamic_pointer_cast<Cell>(table.dequeueReusableCellWithIdentifier(identifier));
  // Tells the caller that set-up done once per cell, such as wiring a button, is still due.
  made = !cell;
  if (made) {
    cell = kit::make<Cell>();
    cell->initWithStyle(kit::TableViewCellStyle::Default, identifier);
    cell->setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    cell->setBackgroundColor(kit::Color::whiteColor());
  }
  return cell;
}

}  // namespace

std::shared_ptr<kit::View> VZRoutes::goodsShotTopView(const kit::Rect& frame,
                                                      const std::shared_ptr<VZSubscribeListItem>& goods) {
  auto top = kit::make<VZGoodsDetailTopView>();
  top->initWithFrame(frame, goods);
  top->setGoodsShotSoldOut();
  // The head is for display only here, so taps on it do nothing.
  top->setUserInteractionEnabled(false);
  fitHeight(*top);
  return top;
}

void VZRoutes::goodsShotTopViewAddRedPackets(kit::View& top,
                                             const std::vector<std::shared_ptr<VZRedPacketItem>>& reds) {
  // Acts only on a head of the class that goodsShotTopView makes; another kind of view is left
  // unchanged.
  auto* goodsTop = dynamic_cast<VZGoodsDetailTopView*>(&top);
  if (!goodsTop) return;
  goodsTop->setHasStoreRedPacketsWith(reds);
  fitHeight(*goodsTop);
}

std::shared_ptr<kit::TableViewCell> VZRoutes::goodsShotCell(kit::TableView& table, const std::string& identifier,
                                                            GoodsShotRow row, const GoodsShotRowData& data) {
  bool made = false;
  switch (row) {
    case GoodsShotRow::Description: {
      auto cell = dequeue<VZGoodsDetailGoodsInfoCell>(table, identifier, made);
      cell->assigmentGoodsInfoCellWith(data.goods);
      return cell;
    }
    case GoodsShotRow::Tags: {
      auto cell = dequeue<VZGoodsTagCell>(table, identifier, made);
      cell->assigmentGoodsTagCellWith(data.goods);
      return cell;
    }
    case GoodsShotRow::EvaluationsHead: {
      auto cell = dequeue<VZGoodsDetailEvaHeaderCell>(table, identifier, made);
      cell->assigmentEvaHeaderCell(data.evaluation);
      return cell;
    }
    case GoodsShotRow::Evaluation: {
      auto cell = dequeue<VZEvalutionCell>(table, identifier, made);
      cell->fillEvalutionListCellData(data.evaluation);
      return cell;
    }
    case GoodsShotRow::Shop: {
      auto cell = dequeue<VZGoodsDetailShopInfoCell>(table, identifier, made);
      cell->assigmentShopInfoCell(data.goods, data.evaluation);
      return cell;
    }
    case GoodsShotRow::Address: {
      auto cell = dequeue<VZGoodsDetailStoreAddressCell>(table, identifier, made);
      cell->assigmentAddressCell(data.goods);
      return cell;
    }
    case GoodsShotRow::TradAreas: {
      auto cell = dequeue<VZGoodsDetailTradAreaCell>(table, identifier, made);
      // Wired only when the cell is new, because a reused cell keeps its button together with the
      // target on it. The action given at that moment stays in use: later fills change the cell's
      // content, not its target.
      if (made && data.onMoreArea)
        cell->moreButton()->addTarget(cell.get(), data.onMoreArea, kit::ControlEventTouchUpInside);
      cell->assigmentTradAreaCell(data.goods, data.isShowMore);
      return cell;
    }
  }
  // Reached only by a value that matches no case. The goods page uses the returned cell without a
  // null check, so it relies on its rows being among the cases above.
  return nullptr;
}

// A height is either a constant or the cell class's own calculation from the data. A row kind
// added to the enum needs a case here as well as in goodsShotCell, or it gets height 0.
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
      // Pass the same isShowMore as for the cell's fill, or the height will not fit the content.
      return VZGoodsDetailTradAreaCell::getTradAreaHeightWith(data.goods, data.isShowMore);
  }
  return 0;
}
