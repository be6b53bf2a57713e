#pragma once

#include <memory>
#include <vector>

#include "ui/base/VZTableBaseVC.h"

class VZPayService;
class VZRedPacketItem;
class VZUserInfoItem;

// The user's red packets, "我的红包": every packet she holds, page by page, on red-packet cards; a
// tap opens the packet's detail page (on the parent page's stack when the list is embedded in
// one). Made with the three list flags; the keyboard manager is off while it is on screen.
class VZMyRedPackedViewController : public VZTableBaseVC {
 public:
  static constexpr const char* kReuse = "MyRedPacketCellReuse";
  static constexpr const char* kEmptyText = "还没有任何红包呢!~";

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  PageAppearance pageAppearance() const override;
  void viewDidDisappear(bool animated) override;
  void createModel() override;
  void startRefresh() override;
  void loadData() override;
  void loadMoreData() override;

  int64_t numberOfRowsInSection(kit::TableView&, int64_t) override;
  std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& ip) override;
  void didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& ip) override;

  const std::shared_ptr<VZUserInfoItem>& userInfo() const { return userInfo_; }
  void setUserInfo(std::shared_ptr<VZUserInfoItem> v) { userInfo_ = std::move(v); }
  const std::shared_ptr<VZPayService>& payService() const { return payService_; }
  const std::vector<std::shared_ptr<VZRedPacketItem>>& redPacketArray() const { return redPacketArray_; }

 private:
  void request(bool loadMore);

  std::shared_ptr<VZUserInfoItem> userInfo_;
  std::shared_ptr<VZPayService> payService_;
  std::vector<std::shared_ptr<VZRedPacketItem>> redPacketArray_;
};
