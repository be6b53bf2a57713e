#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/lists/TableView.h"
#include "kit/views/GestureRecognizer.h"
#include "order/results/VZOrderResultHeaderViewDelegate.h"
#include "order/results/VZOrderResultSectionHeaderViewDelegate.h"
#include "shop/VZShopQRCodeSave.h"
#include "ui/base/VZBaseIndicatorVC.h"
#include "ui/shop/VZShopQRCodeViewDelegate.h"

class VZBannerItem;
class VZHomeService;
class VZOrderResultHeaderView;
class VZOrderResultSectionHeaderView;
class VZPayService;
class VZShopProfileItem;
class VZShopQRCodeView;
class VZShopService;
class VZSubscribeDetailItem;

// The result page "预约结果" of a paid booking. It loads the booking of subscribe_id and shows the
// header with the steps and the booking's essentials (with banners once they arrive), the consume
// code, the shop with the booked goods, the money rows, and the order number and time. From here
// the code opens as a QR card, the shop, a chat with its owner and the goods snapshot open, a
// banner is followed, and "返回首页" returns to the root screen; there is no way back.
class VZNewOrderResultVC : public VZBaseIndicatorVC,
                           public kit::TableViewDataSource,
                           public kit::TableViewDelegate,
                           public kit::GestureRecognizerDelegate,
                           public VZShopQRCodeViewDelegate,
                           public VZOrderResultSectionHeaderViewDelegate,
                           public VZOrderResultHeaderViewDelegate {
 public:
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  PageAppearance pageAppearance() const override;
  void createModel() override;

  const std::optional<std::string>& subscribe_id() const { return subscribe_id_; }
  void setSubscribe_id(std::optional<std::string> id) { subscribe_id_ = std::move(id); }

  // The steps of the page.
  void getMyOrderDetail();
  void enterShowView();
  void getShopInfo();
  void getActivityInfo();
  void loadActivityCycleImage();
  void codeOfConsumeSecretAction();
  void codeTapGesture();
  void rightButtonAction();
  // Whether the booking has a consume-code row: a booking paid online with a code.
  bool hasCodeRow() const;

  // The table.
  int64_t numberOfSectionsInTableView(kit::TableView&) override { return 2; }
  int64_t numberOfRowsInSection(kit::TableView&, int64_t section) override;
  std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
  std::optional<double> heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override { return 44; }
  void didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath& ip) override;
  std::optional<double> heightForHeaderInSection(kit::TableView&, int64_t section) override;
  std::shared_ptr<kit::View> viewForHeaderInSection(kit::TableView&, int64_t section) override;
  std::optional<double> heightForFooterInSection(kit::TableView&, int64_t section) override;
  std::shared_ptr<kit::View> viewForFooterInSection(kit::TableView&, int64_t section) override;

  // The section header.
  void clickShopIcon() override;
  void clickContactService() override;
  void clickNailInfo() override;
  // The result header's banners.
  void clickCycleActivityWithIndex(long index) override;
  // The QR card's save button.
  void downImageToAlbumWithImage(const kit::ImagePtr& image, bool isFirst) override;
  // Only "返回首页" leaves the page: the swipe-back gesture never begins.
  bool gestureRecognizerShouldBegin(kit::GestureRecognizer& gesture) override;

  // State.
  const std::shared_ptr<VZSubscribeDetailItem>& orderDetailItem() const { return orderDetailItem_; }
  const std::shared_ptr<VZShopProfileItem>& chatItem() const { return chatItem_; }
  const std::vector<std::shared_ptr<VZBannerItem>>& activityArray() const { return activityArray_; }
  int64_t type() const { return type_; }
  const std::shared_ptr<kit::TableView>& resultTableView() const { return resultTableView_; }
  const std::shared_ptr<VZOrderResultHeaderView>& orderResultHeaderView() const { return orderResultHeaderView_; }
  const std::shared_ptr<VZOrderResultSectionHeaderView>& sectionHeaderView() const { return sectionHeaderView_; }
  const std::shared_ptr<VZShopQRCodeView>& codeView() const { return codeView_; }
  // The footer of a result page's last section: the order number and the order time (local).
  static std::shared_ptr<kit::View> orderFooter(const std::shared_ptr<VZSubscribeDetailItem>& item);
  // The address of the consume code's QR picture.
  std::string codeImageAddress() const;

 private:
  std::optional<std::string> subscribe_id_;
  std::shared_ptr<VZPayService> payService_;
  std::shared_ptr<VZShopService> shopService_;
  std::shared_ptr<VZHomeService> homeService_;
  std::shared_ptr<VZSubscribeDetailItem> orderDetailItem_;
  std::shared_ptr<VZShopProfileItem> chatItem_;
  std::vector<std::shared_ptr<VZBannerItem>> activityArray_;
  int64_t type_ = 1;
  std::shared_ptr<kit::TableView> resultTableView_;
  std::shared_ptr<VZOrderResultHeaderView> orderResultHeaderView_;
  std::shared_ptr<VZOrderResultSectionHeaderView> sectionHeaderView_;
  std::shared_ptr<VZShopQRCodeView> codeView_;
  VZShopQRCodeSave codeSave_;
};
