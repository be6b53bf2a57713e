/*
 * Lists the packets that fit an order and lets the user mark one to hand to a delegate.
 * createModel makes the service and loads the first page; request fills redArray_, replacing it
 * for a first page and appending for later ones. The mark itself lives in selectItem_, and cells
 * are painted by comparing ids with it, so it outlasts a reload that brings new objects.
 * lastIndexPath_ only remembers which row to unmark at the next tap. The order's fields and
 * redType_ are read when a request is built, so they must be set before the page loads.
 */
#include "promo/redpackets/VZRedEnvelopesController.h"

#include <nlohmann/json.hpp>

#include "foundation/values/VZStringUtil.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/UIViewController+HUD.h"
#include "foundation/views/VZCells.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZPlainView.h"
#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/core/Guard.h"
#include "kit/lists/TableView.h"
#include "kit/screens/NavigationBar.h"
#include "kit/screens/NavigationController.h"
#include "kit/system/Device.h"
#include "lq/Convert.h"
#include "lq/views/RefreshFooter.h"
#include "lq/views/RefreshHeader.h"
#include "pay/VZPayService.h"
#include "promo/redpackets/VZRedCell.h"
#include "promo/redpackets/VZRedCodeBinding.h"
#include "promo/redpackets/VZRedListFooter.h"
#include "promo/redpackets/redEnvelopesDelegate.h"
#include "service/VZServices.h"
#include "service/orders/VZCouponsItem.h"
#include "service/orders/myCouponsItem.h"
#include "service/records/VZRedPacketItem.h"
#include "service/session/GlobalDataModel.h"
#include "ui/VZRoutes.h"
#include "ui/routes/VZPromoRoutes.h"
#include "umeng/MobClick.h"

using nlohmann::json;

namespace {

constexpr const char* kReuse = "redPacketCellReuse";

// An id as "%@" prints it.
std::string printed(const std::optional<std::string>& text) {
  // A missing id becomes plain text, so ids can be compared without testing the optional first.
  return text ? *text : "(null)";
}

}  // namespace

void VZRedEnvelopesController::viewDidLoad() {
  VZTableBaseVC::viewDidLoad();
  view()->setBackgroundColor(colorWithHex(0xEBEBEB));
  setTitle(redType_ == 1 ? "平台红包" : "店铺红包");
  const auto screen = kit::Screen::main().bounds().size;
  const double v = view()->bounds().size.width;

  auto table = tableView();
  table->setFrame({0, 0, v, view()->bounds().size.height});
  table->setContentInset({64, 0, 64, 0});
  table->setRowHeight(93);
  setShowTopBtn(false);
  if (footer()) {
    auto f = footer()->frame();
    f.origin.y += 64;
    footer()->setFrame(f);
  }

  footerView_ = kit::make<VZRedListFooter>();
  footerView_->initWithFrame({0, 0, screen.width, 50});
  auto weak = weakSelf<VZRedEnvelopesController>();
  // The page owns the footer view, so the block holds the page weakly to avoid an ownership cycle.
  footerView_->setClickBlock([weak](long index) {
    auto self = weak.lock();
    if (!self) return;
    self->pushVC(index == 0 ? VZRoutes::myRedPackets(nullptr) : VZRoutes::explainPage(0));
  });
  table->setTableFooterView(footerView_);

  auto bar = vzview::filled({0, screen.height - 53, screen.width, 53}, kit::Color::whiteColor());
  bar->layer()->setBorderWidth(0.5);
  bar->layer()->setBorderColor(colorWithHex(0xCDCDCD));
  view()->addSubview(bar);
  userButton_ = kit::Button::buttonWithType(kit::ButtonType::Custom);
  // Centred in the 53-high bar: 7 above, 39 for the button and 7 below. The sides leave 15 each,
  // so a view 375 wide gives a button 345 wide.
  userButton_->setFrame({15, 7, v - 30, 39});
  userButton_->layer()->setCornerRadius(2);
  userButton_->setBackgroundColor(colorWithHex(0xFF4770));
  userButton_->setTitle(std::string("确认"), kit::ControlStateNormal);
  userButton_->setTitleColor(kit::Color::whiteColor(), kit::ControlStateNormal);
  userButton_->titleLabel()->setFont(vzfont::appFont(15));
  userButton_->addTarget(this, std::function<void()>(kit::guard(weak, [this] { useRedEnvelopes(); })),
                         kit::ControlEventTouchUpInside);
  bar->addSubview(userButton_);
  // The base's set-up has run createModel, which asked for the first page.
}

const std::shared_ptr<kit::Button>& VZRedEnvelopesController::rightBtn() {
  if (!rightBtn_) {
    rightBtn_ = kit::Button::buttonWithType(kit::ButtonType::Custom);
    rightBtn_->setTitle(std::string("绑定红包"), kit::ControlStateNormal);
    rightBtn_->setTitleColor(colorWithHex(0x666666), kit::ControlStateNormal);
    rightBtn_->titleLabel()->setFont(vzfont::appFont(15));
    rightBtn_->addTarget(this,
                         std::function<void()>(kit::guard(weakSelf<VZRedEnvelopesController>(), [this] { bindRed(); })),
                         kit::ControlEventTouchUpInside);
  }
  return rightBtn_;
}

void VZRedEnvelopesController::viewWillAppear(bool animated) {
  VZTableBaseVC::viewWillAppear(animated);
  MobClick::beginLogPageView(redType_ == 1 ? "进入使用平台红包页面" : "进入使用店铺红包页面");
  if (redType_ == 1) {
    if (auto nav = navigationController()) {
      const auto& navBar = nav->navigationBar();
      const auto size = navBar->bounds().size;
      // Calling rightBtn() makes the button if needed, so rightBtn_ can be used directly on the
      // next line. In a bar of 375 by 44 the frame is {305, 2, 60, 40}, which leaves 10 at the
      // right edge.
      rightBtn()->setFrame({size.width - 70, (size.height - 40) / 2, 60, 40});
      // The page can appear many times; the button is added only if it is not already in this bar.
      if (rightBtn_->superview().get() != navBar.get()) navBar->addSubview(rightBtn_);
    }
  }
  // Tests the member and not rightBtn(), which would create the button for the shop kind too.
  if (rightBtn_) rightBtn_->setHidden(false);
  VZRoutes::hidesTabBar(true, true);
  // The remembered row is dropped and found again: the reload rebuilds the cells, and
  // cellForRowAtIndexPath sets it when it meets the packet in selectItem_.
  lastIndexPath_.reset();
  tableView()->reloadData();
}

void VZRedEnvelopesController::viewWillDisappear(bool animated) {
  VZTableBaseVC::viewWillDisappear(animated);
  MobClick::endLogPageView("离开使用红包页面");
  // The navigation bar is shared with the other pages of the stack, so the button would stay
  // visible on them if it were not hidden here.
  if (rightBtn_) rightBtn_->setHidden(true);
}

void VZRedEnvelopesController::createModel() {
  vzservices::madeOnce(payService_);
  loadData();
}

// A set store_id_ wins over everything else. Without orderInfo_ or its coupons_type the kind
// counts as 0, which gives ",". For kind 1, two shops described as 12 and 15 give "12,15"; the
// comma is put in front of each entry but the first.
std::string VZRedEnvelopesController::shopFilter() const {
  if (!store_id_.empty()) return store_id_;
  const int64_t kind = orderInfo_ ? orderInfo_->coupons_type.value_or(0) : 0;
  if (kind == 1 && myItem_ && myItem_->store_list && myItem_->store_list->is_array() && !myItem_->store_list->empty()) {
    std::string joined;
    for (const auto& entry : *myItem_->store_list) joined += (joined.empty() ? "" : ",") + lq::convert::describe(entry);
    return joined;
  }
  return ",";
}

// The order id is tried before the goods id, so with both set only "coupons_id" is sent. With
// neither, the result is a null JSON value and not an empty object.
json VZRedEnvelopesController::listParameters() const {
  const auto util = VZStringUtil::shareInstance();
  const std::string kind = std::to_string(redType_);
  if (util->isNONil(order_id_))
    return {{"store_id", shopFilter()}, {"red_status", "1"}, {"coupons_id", order_id_}, {"red_type", kind}};
  if (util->isNONil(goods_id_))
    return {{"store_id", shopFilter()}, {"red_status", "1"}, {"goods_id", goods_id_}, {"red_type", kind}};
  return json();
}

void VZRedEnvelopesController::loadData() {
  VZTableBaseVC::loadData();
  if (!checkNetWork()) {
    // No request will follow to end the pull-to-refresh, so it is ended here; the rows already
    // loaded stay.
    if (header()) header()->endRefreshing();
    showErrorTip(*this, "您当前没有网络,请选择您的网络。");
    return;
  }
  request(false);
}

void VZRedEnvelopesController::loadMoreData() {
  VZTableBaseVC::loadMoreData();
  // Takes the empty-list notice away before more rows are asked for.
  showEmptyView(std::nullopt, false);
  request(true);
}

// False without a navigation controller as well. It keeps a late error from being shown over
// another page.
bool VZRedEnvelopesController::isVisiblePage() const {
  auto nav = navigationController();
  return nav && nav->topViewController().get() == this;
}

// Does nothing until createModel has made the service. Both callbacks use a bare this, which is
// why they go through kit::guard with a weak pointer to the page.
void VZRedEnvelopesController::request(bool loadMore) {
  if (!payService_) return;
  auto weak = weakSelf<VZRedEnvelopesController>();
  payService_->getUserRedPacketsList(
      listParameters(), loadMore,
      kit::guard(weak,
                 [this, loadMore](const std::string&, const std::vector<std::shared_ptr<VZRedPacketItem>>& reds) {
                   if (!loadMore) {
                     // A first page replaces the rows, so a refresh or a newly bound packet cannot
                     // leave old entries behind.
                     redArray_ = reds;
                     if (redArray_.empty())
                       showEmptyView(std::string(kEmptyText), true);
                     else
                       showEmptyView(std::string(), false);
                     tableView()->reloadData();
                     loadDataFinishWithHeader(true, reds);
                     return;
                   }
                   // The rows must be in redArray_ before the reload, since the row count and the
                   // cells are read from it. loadDataFinishWithHeader gets only the new batch, not
                   // the whole list.
                   redArray_.insert(redArray_.end(), reds.begin(), reds.end());
                   loadDataFinishWithHeader(false, reds);
                   tableView()->reloadData();
                 }),
      // A failed page keeps the rows and the counter; the footer can ask for it again.
      kit::guard(weak, [this, loadMore](const std::optional<kit::Error>& error, const json& response) {
        if (isVisiblePage()) showNetWrokError(error, response);
        loadDataFailWithHeader(!loadMore);
      }));
}

int64_t VZRedEnvelopesController::numberOfRowsInSection(kit::TableView&, int64_t) {
  return static_cast<int64_t>(redArray_.size());
}

std::shared_ptr<kit::TableViewCell> VZRedEnvelopesController::cellForRowAtIndexPath(kit::TableView& table,
                                                                                    const kit::IndexPath& ip) {
  auto cell = vzcells::reusable<VZRedCell>(table, kReuse, kit::TableViewCellStyle::Default, [&](VZRedCell& made) {
    made.setSelectionStyle(kit::TableViewCellSelectionStyle::None);
  });
  // A negative row turns into a huge unsigned number, so the one comparison below rejects it along
  // with rows past the end.
  const auto row = static_cast<size_t>(ip.row);
  if (row >= redArray_.size()) return cell;
  const auto& red = redArray_[row];
  cell->redDataWith(red);
  const bool marked = red && selectItem_ && printed(red->red_id) == printed(selectItem_->red_id);
  // Set for unmarked rows too, because a reused cell may still carry the mark of its former row.
  cell->setIsSelected(marked);
  if (marked) lastIndexPath_ = ip;
  return cell;
}

void VZRedEnvelopesController::willDisplayCell(kit::TableView&, kit::TableViewCell& cell, const kit::IndexPath&) {
  cell.setBackgroundColor(kit::Color::clearColor());
}

// Tapping toggles the mark. With row 2 marked, a tap on row 5 marks 5, unmarks 2 and stores packet
// 5; a second tap on 5 clears both selectItem_ and lastIndexPath_.
void VZRedEnvelopesController::didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& ip) {
  const auto row = static_cast<size_t>(ip.row);
  if (row >= redArray_.size()) return;
  auto cell = std::dynamic_pointer_cast<VZRedCell>(table.cellForRowAtIndexPath(ip));
  // Without a cell the state comes from selectItem_ instead, and a tap on the stored packet
  // unmarks it.
  const bool marked = cell ? !cell->isSelected() : selectItem_ != redArray_[row];
  if (cell) cell->setIsSelected(marked);
  if (marked) {
    if (lastIndexPath_ && !(lastIndexPath_->section == ip.section && lastIndexPath_->row == ip.row)) {
      // If the old row has no cell at the moment there is nothing to repaint; it is compared with
      // the new selectItem_ when its cell is next built.
      if (auto last = std::dynamic_pointer_cast<VZRedCell>(table.cellForRowAtIndexPath(*lastIndexPath_)))
        last->setIsSelected(false);
    }
    selectItem_ = redArray_[row];
    lastIndexPath_ = ip;
  } else {
    selectItem_.reset();
    lastIndexPath_.reset();
  }
}

void VZRedEnvelopesController::useRedEnvelopes() {
  // The delegate gets a null packet when nothing is marked, so it must accept one. If the delegate
  // is gone, the page still goes back.
  if (auto d = delegate_.lock()) d->get(*this, selectItem_);
  goBack();
}

void VZRedEnvelopesController::scrollToTop() {
  tableView()->setContentOffset({0, 0}, true);
}

void VZRedEnvelopesController::bindRed() {
  vzredcode::askForCode(*this, weakSelf<VZRedEnvelopesController>());
}

void VZRedEnvelopesController::clickOkButtonOfCustomTextFieldWithText(const std::string& text) {
  // Stops here, with the tip already shown, when the user is signed out or the code is missing.
  if (!vzredcode::maySend(*this, text)) return;
  auto weak = weakSelf<VZRedEnvelopesController>();
  payService_->bindRedPacketCodeToUser(
      json{{"red_code", text}},
      kit::guard(weak,
                 [this](const std::string&, const json&) {
                   showErrorTip(*this, "绑定成功");
                   // Starts again from the first page so that the bound packet can appear; the
                   // current mark is left as it is.
                   loadData();
                 }),
      kit::guard(weak, [this](const std::optional<kit::Error>& error, const json& response) {
        if (isVisiblePage()) showNetWrokError(error, response);
      }));
}
