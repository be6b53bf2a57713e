#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/Forward.h"

class AffirExtinfo;
class VZEvalutionItem;
class VZRedPacketItem;
class VZSubscribeListItem;

// The goods screens other areas open (src/goods/VZGoodsRoutes.cpp).
namespace VZRoutes {
// A goods page by the goods' and the store's ids (either may be missing).
std::shared_ptr<kit::ViewController> goods(const std::optional<std::string>& goodsID,
                                           const std::optional<std::string>& storeID);
// A goods page opened for a booking of the order type (1 at the shop, 2 at home).
std::shared_ptr<kit::ViewController> goods(const std::optional<std::string>& goodsID,
                                           const std::optional<std::string>& storeID, int64_t orderType);
// The goods list: 1 goods served at the shop, 2 at home, 3 the goods found for the search text.
std::shared_ptr<kit::ViewController> goodsList(int64_t filtertype, const std::optional<std::string>& searchText);
// The goods that can be booked at home for the booking form, narrowed by the keyword, as the
// at-home choice page embeds them under its own top bar (a child screen, loading when it loads).
std::shared_ptr<kit::ViewController> stylesToHome(std::shared_ptr<AffirExtinfo> info,
                                                  const std::optional<std::string>& keyword);
// Gives such an embedded list a new keyword and loads its first page again; nothing for another
// screen.
void searchStylesToHome(kit::ViewController& styles, const std::optional<std::string>& keyword);
// Whether the screen is a goods page (a flow that began there returns to it).
bool isGoodsPage(const kit::ViewController& vc);

// The goods page's head and rows, which the page and an order's goods snapshot (read-only) show
// alike (defined in src/goods/VZGoodsRoutes.cpp).
// The head of the goods: pictures, title, prices and marks, "已下架" over the pictures when the
// goods is off sale, no touches, as high as its content.
std::shared_ptr<kit::View> goodsShotTopView(const kit::Rect& frame, const std::shared_ptr<VZSubscribeListItem>& goods);
// Adds the shop's red-packet strip to such a head and fits its height to it.
void goodsShotTopViewAddRedPackets(kit::View& top, const std::vector<std::shared_ptr<VZRedPacketItem>>& reds);
// The rows: description, tags, the evaluations' head, the newest evaluation, the shop with its
// grades, the shop's address and its business districts.
enum class GoodsShotRow { Description, Tags, EvaluationsHead, Evaluation, Shop, Address, TradAreas };
// The table's three sections: the description and the tags; the evaluations' head and, when
// there is one, the newest evaluation; the shop, then by its is_subscribe (1 served at the shop,
// 2 at home, 3 both) the address (1, 3) and the business districts (2, 3). The districts' row,
// if any, and the row at an index of the table.
int64_t goodsShotRowCount(int64_t section, int64_t isSubscribe, bool hasEvaluation);
std::optional<int64_t> goodsShotTradAreaRow(int64_t isSubscribe);
GoodsShotRow goodsShotRowAt(int64_t section, int64_t row, int64_t isSubscribe);
struct GoodsShotRowData {
  std::shared_ptr<VZSubscribeListItem> goods;
  // The goods' summary for the head, the evaluation for its row, the shop's grades for the shop.
  std::shared_ptr<VZEvalutionItem> evaluation;
  bool isShowMore = false;           // the districts expanded
  std::function<void()> onMoreArea;  // the districts' arrow, bound when the cell is made
  // The goods page, which hears the shop's, the address's and the districts' cells (none for the
  // snapshot).
  std::shared_ptr<kit::ViewController> cellDelegate;
};
// The row's cell, taken from the table's reuse queue under the identifier or made, without a
// selection style.
std::shared_ptr<kit::TableViewCell> goodsShotCell(kit::TableView& table, const std::string& identifier,
                                                  GoodsShotRow row, const GoodsShotRowData& data);
double goodsShotRowHeight(GoodsShotRow row, const GoodsShotRowData& data);
}  // namespace VZRoutes
