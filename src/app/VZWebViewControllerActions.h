#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "evaluation/VZEditEvaluateControllerDelegate.h"
#include "kit/Forward.h"
#include "kit/core/Make.h"
#include "kit/media/ImagePickerController.h"
#include "location/VZShopLocationDelegate.h"
#include "lq/Forward.h"
#include "pay/VZOrderPayMoneyVCDelegate.h"
#include "shop/VZShopQRCodeSave.h"
#include "ui/photo/VZSelectImageTypeViewDelegate.h"
#include "ui/shop/VZShopQRCodeViewDelegate.h"

class VZPostDetailItem;
class VZPostService;
class VZSelectImageTypeView;
class VZShopLocationController;
class VZShopQRCodeView;
class VZWebViewController;

// The bridge actions of a web page container (links whose scheme names an action, see
// VZWebBridge): reads an action link's payload, runs the action (opening a screen over the
// container, the photo sheet, the QR-code card, …) and answers the page in the call-back the
// action named. The container owns it and hands it every action link; it holds the container
// weakly and acts on it.
class VZWebViewControllerActions : public kit::Object,
                                   public kit::ImagePickerControllerDelegate,
                                   public VZShopLocationDelegate,
                                   public VZSelectImageTypeViewDelegate,
                                   public VZEditEvaluateControllerDelegate,
                                   public VZShopQRCodeViewDelegate,
                                   public VZOrderPayMoneyVCDelegate {
 public:
  VZWebViewControllerActions();
  ~VZWebViewControllerActions() override;

  void initWithScreen(const std::shared_ptr<VZWebViewController>& screen);
  std::shared_ptr<VZWebViewController> screen() const { return screen_.lock(); }
  // Makes the photo upload's service when there is none yet (when the container's view loads).
  void preparePostService();

  // Runs an action link the page followed (VZWebViewControllerBridge.cpp).
  void dispatchAction(const std::string& action, const kit::URLRequest& request);
  // The payload of an action link; nothing when it has none or it does not parse. Updates the
  // call-back registers.
  std::shared_ptr<nlohmann::json> dicFromSourceUrl(const std::string& url, const std::string& scheme);
  // Answers the page: isCallBack true runs the reply in the current call-back, false runs the
  // start notice in the "loading" function.
  void webViewCallBackWithCode(int64_t code, const nlohmann::json* content, bool isCallBack);
  const std::optional<std::string>& currentFunction() const { return currentFunction_; }
  const std::optional<std::string>& startFunction() const { return startFunction_; }
  const std::optional<std::string>& reloadFunction() const { return reloadFunction_; }
  const std::shared_ptr<nlohmann::json>& mallShareDic() const { return mallShareDic_; }

  // Navigation and container actions.
  void jumpToShop(const std::string& storeId);
  void jumpToQuickPhoto(const std::string& orderId);
  void jumpToPostDetail(const std::optional<std::string>& postId);
  void jumpToImageTextDetail(const std::optional<std::string>& postId);
  void jumpToGoodsDetailWith(const std::string& goodsId, const std::string& storeId);
  void jumpToCouponsDetailWith(int64_t couponsId);
  void jumpToRechargeWith(const nlohmann::json* payload);
  void jumpToCamera();
  void onlineService(const std::optional<std::string>& userId, const std::optional<std::string>& userName,
                     const std::optional<std::string>& title);
  void addHeaderRefresh();

  // Actions that answer the page (VZWebViewControllerActions.cpp).
  void postSelectCityAndGeoId();
  void editHeader(bool allowsEditing);
  void postImage(const kit::ImagePtr& image);
  void jumpToPay(const std::string& subscribeId);
  // Whether a page that pays or books (a booking's pay page, the goods page) opened over the
  // container since the last ask (once true, then false): the container shows its page afresh on
  // the return, so that it shows the bookings as they are now (the page runs no scripts to hear the
  // payment's reply, and a booking made on the way has none).
  bool takeReturnFromOrderPage();
  void jumpToEvalutionWithStoreName(const std::optional<std::string>& storeName,
                                    const std::optional<std::string>& orderId,
                                    const std::optional<std::string>& storeLogo, int64_t type);
  void codeOfConsumeSecret(const std::string& consumeSecret);
  void codeTapGesture();
  // The map screen of "js-openmap", made on first use and kept.
  const std::shared_ptr<VZShopLocationController>& mapVC();

  // Delegates of the screens and views the actions open.
  void getAddress(const std::string& address, VZCoordinate coordinate, const std::optional<std::string>& province,
                  const std::optional<std::string>& city, const std::optional<std::string>& district) override;
  void clickCamera() override;
  void clickAlbum() override;
  void didTapRemoveView() override;
  bool didFinishPickingMediaWithInfo(kit::ImagePickerController& picker, const kit::ImagePickerInfo& info) override;
  bool imagePickerControllerDidCancel(kit::ImagePickerController& picker) override;
  void paySuccess(const std::string& orderId) override;
  void evalutionCallBackWithCode(int64_t code, const nlohmann::json* content) override;
  void downImageToAlbumWithImage(const kit::ImagePtr& image, bool isFirst) override;

  // The views and screens the actions made (null until made).
  const std::shared_ptr<kit::ImagePickerController>& pickerVC() const { return pickerVC_; }
  const std::shared_ptr<VZSelectImageTypeView>& selectImageTypeView() const { return selectImageTypeView_; }
  const std::shared_ptr<VZShopQRCodeView>& codeView() const { return codeView_; }
  const std::shared_ptr<VZPostService>& postService() const { return postService_; }
  const std::shared_ptr<lq::RefreshHeader>& refreshHeader() const { return refreshHeader_; }

 private:
  // A reply bound to the call-back of the action that asked, and to the own hosts when the
  // action hands out personal data.
  struct PendingReply {
    std::optional<std::string> function;
    std::optional<std::string> loading;
    bool personal = false;
  };
  void reply(const PendingReply& to, int64_t code, const nlohmann::json* content);
  PendingReply replyForAction(const std::string& action) const;

  // The container's parts the actions use; nothing happens once the container has gone.
  std::shared_ptr<kit::WebView> webView() const;
  bool mainDocumentIsOwn() const;
  std::shared_ptr<kit::NavigationController> navigationController() const;
  std::shared_ptr<kit::NavigationItem> navigationItem() const;
  bool checkNetWork() const;
  void showNoNetTip() const;
  void showNetWrokError(const std::optional<kit::Error>& error, const nlohmann::json& response) const;
  void showLoginVC(bool isChangeTab) const;
  void pushVC(const std::shared_ptr<kit::ViewController>& vc) const;
  void presentViewController(const std::shared_ptr<kit::ViewController>& vc, bool animated) const;
  void showDetailVC(const std::vector<std::shared_ptr<VZPostDetailItem>>& posts, uint64_t index, bool showTabbar) const;
  void closeWebWith() const;
  void share() const;
  void showShareButton() const;

  std::weak_ptr<VZWebViewController> screen_;
  std::optional<std::string> currentFunction_, startFunction_, reloadFunction_;
  std::shared_ptr<nlohmann::json> mallShareDic_;
  std::shared_ptr<VZPostService> postService_;
  std::shared_ptr<VZShopLocationController> mapVC_;
  std::shared_ptr<VZSelectImageTypeView> selectImageTypeView_;
  std::shared_ptr<kit::ImagePickerController> pickerVC_;
  std::shared_ptr<VZShopQRCodeView> codeView_;
  std::shared_ptr<lq::RefreshHeader> refreshHeader_;
  // Where the answers of the actions in flight go.
  PendingReply geolocationReply_, mapReply_, photoReply_, payReply_, evaluationReply_, codeReply_;
  VZShopQRCodeSave codeSave_;
  bool orderPageOpened_ = false;
};
