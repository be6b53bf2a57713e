#include "pay/VZScanCodeToPayVC.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/UIViewController+HUD.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZLabel.h"
#include "foundation/views/VZPlainView.h"
#include "kit/capture/CaptureDevice.h"
#include "kit/capture/CaptureVideoPreviewLayer.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/core/Guard.h"
#include "kit/core/Json.h"
#include "kit/core/Notification.h"
#include "kit/graphics/Image.h"
#include "kit/screens/NavigationController.h"
#include "kit/views/Layer.h"
#include "kit/views/ShapeLayer.h"
#include "pay/VZOrderPayMoneyVC.h"
#include "pay/VZPayService.h"
#include "service/orders/VZSubscribeOrderPayInfo.h"
#include "service/session/GlobalDataModel.h"
#include "service/session/NetworkModel.h"
#include "ui/routes/VZPayRoutes.h"

using nlohmann::json;

namespace {
constexpr double kBarHeight = 64, kSquareLift = 72;
constexpr double kLineTop = 20, kLineBottom = 230;
constexpr char kNotPayCode[] = "请扫码甲漆坊支付码";
}  // namespace

const std::vector<std::string>& VZScanCodeToPayVC::refusedCodeKeys() {
  static const std::vector<std::string> keys = {"user_id", "red_list", "geoID", "api_ver", "lq_dt"};
  return keys;
}

VZScanCodeToPayVC::~VZScanCodeToPayVC() {
  kit::NotificationCenter::defaultCenter().removeObserver(this);
  if (captureSession_) captureSession_->stopRunning();
}

kit::Rect VZScanCodeToPayVC::scanRect(const kit::Rect& bounds) {
  return {(bounds.size.width - kScanSide) / 2, (bounds.size.height - kScanSide - kSquareLift) / 2, kScanSide,
          kScanSide};
}

std::optional<json> VZScanCodeToPayVC::payCodeParameters(const std::string& text) {
  // A code is outside input: a flat object is all a pay code may be, so one level of nesting is
  // enough to refuse anything deeper.
  json code = kit::parseJsonLimited(text, 2);
  if (code.is_discarded() || !code.is_object() || !code.contains("subscribe_func")) return std::nullopt;
  const auto& refused = refusedCodeKeys();
  for (auto it = code.begin(); it != code.end(); ++it) {
    if (!(it->is_string() || it->is_number() || it->is_null())) return std::nullopt;
    if (std::find(refused.begin(), refused.end(), it.key()) != refused.end()) return std::nullopt;
  }
  return code;
}

void VZScanCodeToPayVC::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  setTitle("扫码支付");
  createModels();
  view()->setBackgroundColor(kit::Color::blackColor());
  const kit::Rect square = scanRect(view()->bounds());
  setUpCamera(square);
  setUpOverlay(square);
  sweepAnimation();
  kit::NotificationCenter::defaultCenter().addObserver(
      this, NetworkModel::kChange,
      kit::guard(weakSelf<VZScanCodeToPayVC>(), [this](const kit::Notification&) { showScanNotNetTips(); }));
}

void VZScanCodeToPayVC::createModels() {
  if (!payService_) payService_ = kit::make<VZPayService>();
}

void VZScanCodeToPayVC::setUpCamera(const kit::Rect& square) {
  // No error of the set-up is examined: without a camera the session runs and reads nothing.
  kit::Error error;
  auto input = kit::CaptureDeviceInput::deviceInputWithDevice(
      kit::CaptureDevice::defaultDeviceWithMediaType(kit::kMediaTypeVideo), &error);
  captureOutput_ = kit::make<kit::CaptureMetadataOutput>();
  captureOutput_->setMetadataObjectsDelegate(weakSelf<VZScanCodeToPayVC>(), nullptr);
  captureSession_ = kit::make<kit::CaptureSession>();
  captureSession_->setSessionPreset(kit::kCaptureSessionPresetHigh);
  if (input && captureSession_->canAddInput(input)) captureSession_->addInput(input);
  if (captureSession_->canAddOutput(captureOutput_)) captureSession_->addOutput(captureOutput_);
  if (input) captureOutput_->setMetadataObjectTypes({kit::kMetadataObjectTypeQRCode});
  previewLayer_ = kit::CaptureVideoPreviewLayer::layerWithSession(captureSession_);
  previewLayer_->setVideoGravity(kit::kLayerVideoGravityResizeAspectFill);
  previewLayer_->setFrame(view()->bounds());
  view()->layer()->insertSublayer(previewLayer_, 0);
  captureOutput_->setRectOfInterest(previewLayer_->metadataOutputRectOfInterestForRect(square));
  captureSession_->startRunning();
}

void VZScanCodeToPayVC::setUpOverlay(const kit::Rect& square) {
  const kit::Rect bounds = view()->bounds();
  // The dimming below the bar, masked by the whole screen less the rounded scan square (moved up
  // by the view's offset), which leaves the square clear.
  dimmingView_ = kit::make<kit::View>();
  dimmingView_->initWithFrame({0, kBarHeight, bounds.size.width, bounds.size.height - kBarHeight});
  dimmingView_->setUserInteractionEnabled(false);
  dimmingView_->setBackgroundColor(kit::Color::blackColor().withAlpha(0.6));
  kit::Path cut = kit::Path::rect(bounds);
  cut.addRoundedRect({square.origin.x, square.origin.y - kBarHeight, square.size.width, square.size.height}, 1);
  auto mask = kit::make<kit::ShapeLayer>();
  mask->setPath(cut);
  mask->setFillRule("even-odd");
  dimmingView_->layer()->setMask(mask);
  view()->addSubview(dimmingView_);

  frameView_ = vzview::picture(square, kit::Image::imageNamed("scan_code_frame.png"));
  view()->addSubview(frameView_);
  sweepLineView_ = vzview::picture({1, kLineTop, 248, 2}, kit::Image::imageNamed("scan_code_line.png"));
  frameView_->addSubview(sweepLineView_);
  notNetLabel_ = vzlabel::make({15, 110, 220, 35}, vzfont::appFont(15), kit::Color::whiteColor());
  notNetLabel_->setNumberOfLines(2);
  notNetLabel_->setTextAlignment(kit::TextAlignment::Center);
  notNetLabel_->setText("当前网络不可用\n请检查网络设置");
  notNetLabel_->setHidden(checkNetWork());
  frameView_->addSubview(notNetLabel_);

  hintLabel_ = vzlabel::make({(bounds.size.width - 250) / 2, square.maxY() + 48, 250, 24}, 12, 0xDFDFDF);
  hintLabel_->setText("请将二维码放入框内，即可自动扫描");
  hintLabel_->setTextAlignment(kit::TextAlignment::Center);
  hintLabel_->setBackgroundColor(colorWithHex(0xFF4770).withAlpha(0.5));
  hintLabel_->layer()->setCornerRadius(2);
  hintLabel_->setClipsToBounds(true);
  view()->addSubview(hintLabel_);
}

void VZScanCodeToPayVC::sweepAnimation() {
  kit::Rect start = sweepLineView_->frame();
  start.origin.y = kLineTop;
  sweepLineView_->setFrame(start);
  auto line = sweepLineView_;
  kit::View::animateWithDuration(
      2, 0,
      kit::ViewAnimationOptionCurveEaseInOut | kit::ViewAnimationOptionRepeat | kit::ViewAnimationOptionAutoreverse,
      [line] {
        kit::Rect end = line->frame();
        end.origin.y = kLineBottom;
        line->setFrame(end);
      },
      nullptr);
}

void VZScanCodeToPayVC::showScanNotNetTips() {
  const bool reachable = checkNetWork();
  notNetLabel_->setHidden(reachable);
  sweepLineView_->setHidden(!reachable);
}

void VZScanCodeToPayVC::captureOutputDidOutputMetadataObjects(
    kit::CaptureMetadataOutput&, const std::vector<kit::MetadataMachineReadableCodeObject>& objects,
    kit::CaptureConnection&) {
  if (!checkNetWork() || objects.empty()) return;
  auto parameters = payCodeParameters(objects.front().stringValue);
  if (!parameters) {
    showErrorTip(*this, kNotPayCode);
    return;
  }
  captureSession_->stopRunning();
  executCommitOrderWith(*parameters);
}

void VZScanCodeToPayVC::executCommitOrderWith(const json& code) {
  if (!gdm()->isLogin()) {
    showErrorTip(*this, "你还没有登录呢");
    showLoginVC();
    return;
  }
  json parameters = code;
  const std::string mobile = gdm()->user_moible_phone().value_or("");
  parameters["mobile_phone"] = mobile;
  parameters["mobilephone"] = mobile;
  showLoadingView(*this, "订单正在处理中");
  payService_->addGoodsToOrder(
      parameters,
      kit::guard(weakSelf<VZScanCodeToPayVC>(),
                 [this](const std::string&, const std::shared_ptr<VZSubscribeOrderPayInfo>& order) {
                   hidLoadingView(*this);
                   orderItem_ = order;
                   auto pay = kit::make<VZOrderPayMoneyVC>();
                   pay->initWithShowBackButton(true);
                   pay->setOrderItem(order);
                   pay->setFromeType(VZOrderPayMoneyVC::Origin::ScanToPay);
                   pushVC(pay);
                 }),
      kit::guard(weakSelf<VZScanCodeToPayVC>(), [this](const std::optional<kit::Error>& error, const json& response) {
        hidLoadingView(*this);
        captureSession_->startRunning();
        if (isVisibleScreen()) showNetWrokError(error, response);
      }));
}

bool VZScanCodeToPayVC::isVisibleScreen() const {
  auto nav = navigationController();
  return nav && dynamic_cast<VZScanCodeToPayVC*>(nav->visibleViewController().get()) != nullptr;
}
