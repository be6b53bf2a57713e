#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/Forward.h"
#include "kit/core/IndexPath.h"
#include "ui/base/VZTableBaseVC.h"
#include "ui/popups/VZCustomTextFieldAlterView.h"

class VZCouponsItem;
class VZPayService;
class VZRedListFooter;
class VZRedPacketItem;
class myCouponsItem;
class redEnvelopesDelegate;

// The red-packet chooser of an order: the user's usable packets of one kind ("平台红包" 1, "店铺红包"
// otherwise) for the order's shop and goods or group deal, at most one marked. "确认" hands the
// marked packet (or nothing) to the delegate and goes back; the back button hands nothing. On the
// platform kind "绑定红包" binds a packet by its exchange code. The footer leads to the user's red
// packets and to the red-packet rules.
class VZRedEnvelopesController : public VZTableBaseVC, public VZCustomTextFieldAlterViewDelegate {
 public:
  static constexpr const char* kEmptyText = "没有可用的红包呢,快去领一个吧";

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void createModel() override;
  void loadData() override;
  void loadMoreData() override;

  // "确认": the marked packet (or nothing) to the delegate, then back.
  void useRedEnvelopes();
  // "绑定红包": the code dialog, behind the network and login checks.
  void bindRed();
  void clickOkButtonOfCustomTextFieldWithText(const std::string& text) override;
  void scrollToTop() override;

  // The "store_id" the list sends: the shop id, else by the deal's kind: "," for 0 (and for any
  // other kind), the order's shops joined with "," for 1 ("," without any).
  std::string shopFilter() const;
  // The list's own parameters (the same for every page).
  nlohmann::json listParameters() const;

  int64_t numberOfRowsInSection(kit::TableView&, int64_t section) override;
  std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& ip) override;
  void willDisplayCell(kit::TableView&, kit::TableViewCell& cell, const kit::IndexPath&) override;
  void didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& ip) override;

  void setDelegate(std::weak_ptr<redEnvelopesDelegate> d) { delegate_ = std::move(d); }
  const std::string& store_id() const { return store_id_; }
  void setStore_id(std::string v) { store_id_ = std::move(v); }
  const std::string& goods_id() const { return goods_id_; }
  void setGoods_id(std::string v) { goods_id_ = std::move(v); }
  const std::string& order_id() const { return order_id_; }
  void setOrder_id(std::string v) { order_id_ = std::move(v); }
  const std::shared_ptr<VZCouponsItem>& orderInfo() const { return orderInfo_; }
  void setOrderInfo(std::shared_ptr<VZCouponsItem> v) { orderInfo_ = std::move(v); }
  const std::shared_ptr<myCouponsItem>& myItem() const { return myItem_; }
  void setMyItem(std::shared_ptr<myCouponsItem> v) { myItem_ = std::move(v); }
  int64_t redType() const { return redType_; }
  void setRedType(int64_t v) { redType_ = v; }
  bool support_red_packet() const { return support_red_packet_; }
  void setSupport_red_packet(bool v) { support_red_packet_ = v; }
  const std::shared_ptr<VZRedPacketItem>& selectItem() const { return selectItem_; }
  void setSelectItem(std::shared_ptr<VZRedPacketItem> item) { selectItem_ = std::move(item); }

  const std::vector<std::shared_ptr<VZRedPacketItem>>& redArray() const { return redArray_; }
  const std::optional<kit::IndexPath>& lastIndexPath() const { return lastIndexPath_; }
  const std::shared_ptr<VZPayService>& payService() const { return payService_; }
  // The navigation bar's "绑定红包" (platform kind only, made on first use) and "确认".
  const std::shared_ptr<kit::Button>& rightBtn();
  const std::shared_ptr<kit::Button>& userButton() const { return userButton_; }
  const std::shared_ptr<VZRedListFooter>& footerView() const { return footerView_; }

 private:
  void request(bool loadMore);
  bool isVisiblePage() const;

  std::weak_ptr<redEnvelopesDelegate> delegate_;
  std::string store_id_, goods_id_, order_id_;
  std::shared_ptr<VZCouponsItem> orderInfo_;
  std::shared_ptr<myCouponsItem> myItem_;
  int64_t redType_ = 0;
  bool support_red_packet_ = false;
  std::shared_ptr<VZRedPacketItem> selectItem_;
  std::shared_ptr<VZPayService> payService_;
  std::vector<std::shared_ptr<VZRedPacketItem>> redArray_;
  std::optional<kit::IndexPath> lastIndexPath_;
  std::shared_ptr<kit::Button> rightBtn_, userButton_;
  std::shared_ptr<VZRedListFooter> footerView_;
};
