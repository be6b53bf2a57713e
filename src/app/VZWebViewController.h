#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "evaluation/VZEditEvaluateController.h"
#include "kit/media/ImagePickerController.h"
#include "kit/web/WebView.h"
#include "location/VZShopLocationController.h"
#include "pay/VZOrderPayMoneyVC.h"
#include "photo/VZSelectImageTypeView.h"
#include "shop/VZShopQRCodeView.h"
#include "ui/VZBaseVC.h"

namespace kit {
class ActivityIndicatorView;
class Button;
class Label;
class NavigationBar;
class ProgressView;
}  // namespace kit
namespace lq {
class RefreshHeader;
}  // namespace lq
class VZActivityView;
class VZPostService;
class VZSnsModel;

// The screen that shows the service's web pages: it loads `url`, puts the page's title, a close
// button, a share button and a progress bar into the navigation bar, walks back through the
// page's history before it leaves, shares to WeChat, and answers the page's bridge actions
// (links whose scheme names an action, see VZWebBridge).
class VZWebViewController : public VZBaseVC,
                            public kit::WebViewDelegate,
                            public kit::ImagePickerControllerDelegate,
                            public VZShopLocationDelegate,
                            public VZSelectImageTypeViewDelegate,
                            public VZEditEvaluateControllerDelegate,
                            public VZShopQRCodeViewDelegate,
                            public VZOrderPayMoneyVCDelegate {
 public:
  VZWebViewController();
  ~VZWebViewController() override;

  // Set by the opener before the view loads.
  const std::optional<std::string>& url() const { return url_; }
  void setUrl(std::optional<std::string> url) { url_ = std::move(url); }
  const std::optional<std::string>& baseTitle() const { return baseTitle_; }
  void setBaseTitle(std::optional<std::string> title) { baseTitle_ = std::move(title); }
  bool isPresent() const { return isPresent_; }
  void setIsPresent(bool v) { isPresent_ = v; }
  bool showShare() const { return showShare_; }
  void setShowShare(bool v) { showShare_ = v; }
  bool isFromLq() const { return isFromLq_; }
  void setIsFromLq(bool v) { isFromLq_ = v; }
  bool isBackToRoot() const { return isBackToRoot_; }
  void setIsBackToRoot(bool v) { isBackToRoot_ = v; }
  // The page view, created on first use.
  const std::shared_ptr<kit::WebView>& h5WebView();
  void setH5WebView(std::shared_ptr<kit::WebView> view) { h5WebView_ = std::move(view); }

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void didReceiveMemoryWarning() override;

  // One step back in the page's history, or close.
  void goBack() override;
  // Closes the screen by the flags (dismiss, pop to root, pop).
  void closeWebWith(const void* sender = nullptr);
  // The share panel.
  void share();
  // Throws the web view away and loads `url` again in a new one.
  void refreshWebView();
  // The close button shows when the page can go back or the fragment is non-empty.
  void checkGoback(const std::string& fragment);
  void performBlock(std::function<void()> block, double delay);

  // Page-load delegate.
  bool shouldStartLoadWithRequest(kit::WebView& webView, const kit::URLRequest& request,
                                  kit::WebViewNavigationType type) override;
  void webViewDidStartLoad(kit::WebView& webView) override;
  void webViewDidFinishLoad(kit::WebView& webView) override;
  void didFailLoadWithError(kit::WebView& webView, const kit::Error& error) override;

  // The bridge (VZWebViewControllerBridge.cpp).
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

  // The views in the navigation bar and on the screen (null until made).
  const std::shared_ptr<kit::Label>& titleLabel() const { return titleLabel_; }
  const std::shared_ptr<kit::Button>& closeBtn() const { return closeBtn_; }
  const std::shared_ptr<kit::Button>& rightBtn() const { return rightBtn_; }
  const std::shared_ptr<kit::ProgressView>& progressView() const { return progressView_; }
  const std::shared_ptr<kit::ActivityIndicatorView>& indictorView() const { return indictorView_; }
  const std::shared_ptr<kit::Label>& placeLabel() const { return placeLabel_; }
  const std::shared_ptr<VZActivityView>& activityView() const { return activityView_; }
  const std::string& webTitle() const { return webTitle_; }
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
  std::shared_ptr<kit::NavigationBar> navigationBar() const;
  void loadURL();
  void createUserAgent();
  void showShareButton();
  void ensureCloseButton();
  void setCloseVisible(bool visible);
  void hideBarItems();
  bool mainDocumentIsOwn() const;
  void dispatchAction(const std::string& action, const kit::URLRequest& request);
  void reply(const PendingReply& to, int64_t code, const nlohmann::json* content);
  PendingReply replyForAction(const std::string& action) const;
  void shareTo(bool moments);
  void sendPickedImage(kit::ImagePtr image, bool fromCamera);
  void imageSaveFinished(const std::optional<kit::Error>& error);

  std::optional<std::string> url_, baseTitle_;
  bool isPresent_ = false, showShare_ = false, isFromLq_ = false, isBackToRoot_ = false;
  std::shared_ptr<kit::WebView> h5WebView_;
  std::shared_ptr<kit::Label> titleLabel_;
  std::shared_ptr<kit::Button> closeBtn_, rightBtn_;
  std::shared_ptr<kit::ProgressView> progressView_;
  std::shared_ptr<kit::ActivityIndicatorView> indictorView_;
  std::shared_ptr<kit::Label> placeLabel_;
  std::shared_ptr<VZActivityView> activityView_;
  std::shared_ptr<VZSnsModel> snsModel_;
  std::string webTitle_;
  std::shared_ptr<nlohmann::json> mallShareDic_;
  std::optional<std::string> currentFunction_, startFunction_, reloadFunction_;
  std::shared_ptr<VZPostService> postService_;
  std::shared_ptr<VZShopLocationController> mapVC_;
  std::shared_ptr<VZSelectImageTypeView> selectImageTypeView_;
  std::shared_ptr<kit::ImagePickerController> pickerVC_;
  std::shared_ptr<VZShopQRCodeView> codeView_;
  std::shared_ptr<lq::RefreshHeader> refreshHeader_;
  // Where the answers of the actions in flight go.
  PendingReply geolocationReply_, mapReply_, photoReply_, payReply_, evaluationReply_, codeReply_;
  bool codeSaved_ = false, codeSaving_ = false;
  bool progressHidden_ = false;
};
