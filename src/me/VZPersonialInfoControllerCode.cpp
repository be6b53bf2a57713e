// The invitation-code scanner (complete mode) and the QR card (edit mode) of the profile page.
#include <nlohmann/json.hpp>

#include "foundation/images/UIImageView+WebImage.h"
#include "foundation/values/VZStringUtil.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZPlainView.h"
#include "kit/capture/CaptureDevice.h"
#include "kit/capture/CodeScanner.h"
#include "kit/controls/AlertView.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/core/Guard.h"
#include "kit/graphics/Image.h"
#include "kit/system/Device.h"
#include "kit/text/Font.h"
#include "kit/text/Text.h"
#include "kit/views/Window.h"
#include "lq/Convert.h"
#include "me/VZMeParts.h"
#include "me/VZMePersonInfoCellView.h"
#include "me/VZPersonialInfoController.h"
#include "service/VZInterface.h"
#include "service/records/VZUserInfoItem.h"
#include "ui/shop/VZShopQRCodeView.h"
#include "zbar/ZBarImageScanner.h"
#include "zbar/ZBarReaderView.h"
#include "zbar/ZBarReaderViewController.h"

// The closing slash matters: didFinishPickingMediaWithInfo cuts off exactly this many characters,
// and without the slash in the prefix it would end up at the front of the code.
std::string VZPersonialInfoController::invitationPrefix() {
  return "https://" + vzme::setting("mobile_web_host") + "/adj/download/";
}

std::string VZPersonialInfoController::codeAddress(const std::string& userId) {
  // The base is joined without a separator, so the configured value has to end in a slash. For
  // user 42 the result ends in "image/qrcode/U42_400_400". A missing setting yields the text
  // "(null)" as base instead of an exception.
  const std::string base = VZInterface::sharedInstance()->getAPIWithKey("onLineImageApi").value_or("(null)");
  return base + "image/qrcode" + "/U" + userId + "_400_400";
}

void VZPersonialInfoController::inviteCodeAction() {
  if (type_ == 0) {
    openScanner();
  } else {
    showCodeCard();
  }
}

void VZPersonialInfoController::openScanner() {
  // The version test comes first, so the authorization status is queried only on system seven or
  // later. Only Denied stops here; every other status goes on to the reader. Returning before the
  // flag is set leaves isCodeSweep_ false.
  if (vzme::systemSevenOrLater() &&
      kit::CaptureDevice::authorizationStatusForMediaType(kit::kMediaTypeVideo) == kit::AuthorizationStatus::Denied) {
    auto alert = kit::make<kit::AlertView>();
    alert->initWithTitle("授权请求", "访问相机需要授权\n\n请在设置-隐私-相机中打开甲漆坊", {}, std::string("确定"), {});
    alert->show();
    return;
  }
  isCodeSweep_ = true;
  const kit::Size screen = kit::Screen::main().bounds().size;
  auto reader = kit::make<ZBarReaderViewController>();
  reader->init();
  reader->setReaderDelegate(std::dynamic_pointer_cast<ZBarReaderDelegate>(self<VZPersonialInfoController>()));
  reader->readerView()->setTorchMode(0);
  // With the reader's own controls hidden, the cancel button added below is what lets the user
  // leave without a scan.
  reader->setShowsZBarControls(false);
  reader->setSupportedOrientationsMask(30);
  reader->setShowsHelpOnFail(false);
  // Given as fractions of the image, so offset plus size must not exceed 1: here 0.1 + 0.8 = 0.9
  // and 0.2 + 0.8 = 1.0.
  reader->setScanCrop({0.1, 0.2, 0.8, 0.8});
  // Setting the enable option to 0 switches Interleaved 2 of 5, a linear barcode, off. Other
  // symbologies keep their settings.
  reader->scanner()->setSymbology(kit::CodeScanner::kSymbologyI25, kit::CodeScanner::kConfigEnable, 0);

  auto overlay = vzview::filled({0, 0, screen.width, 420}, kit::Color::clearColor());
  auto hint = kit::make<kit::Label>();
  hint->initWithFrame({20, 20, 280, 40});
  hint->setText("请将扫描的二维码至于下面的框内\n谢谢！");
  hint->setTextColor(kit::Color::whiteColor());
  hint->setTextAlignment(kit::TextAlignment::Center);
  hint->setNumberOfLines(2);
  hint->setLineBreakMode(kit::LineBreakMode::WordWrap);
  hint->setBackgroundColor(kit::Color::clearColor());
  overlay->addSubview(hint);
  // The hint ends at y 60, so the square starts 20 points below it and ends at 360, inside the
  // 420-point overlay.
  auto frame = vzview::picture({20, 80, 280, 280}, kit::Image::imageNamed("pick_bg.png"));
  overlay->addSubview(frame);
  reader->setCameraOverlayView(overlay);

  auto cancel = kit::Button::buttonWithType(kit::ButtonType::Custom);
  // Placed from the bottom edge: on a screen 568 points high the button spans 523 to 553, leaving
  // 15 points beneath it.
  cancel->setFrame({20, screen.height - 45, 40, 30});
  cancel->setTitle(std::string("取消"), kit::ControlStateNormal);
  cancel->titleLabel()->setFont(vzfont::appFont(18));
  cancel->setBackgroundColor(kit::Color::clearColor());
  cancel->setAlpha(1);
  // The lambda uses a raw this while the button belongs to the reader's view, so the weak
  // reference to the page has to be passed along with it.
  cancel->addTarget(this, vzme::tapAction(weakSelf<VZPersonialInfoController>(), [this] { dismissOverlayView(); }),
                    kit::ControlEventTouchUpInside);
  reader->view()->addSubview(cancel);
  // Remembered before presenting, since dismissOverlayView can reach the reader only through this
  // pointer.
  reader_ = reader;
  presentViewController(reader, true);
}

void VZPersonialInfoController::dismissOverlayView() {
  auto reader = reader_.lock();
  if (!reader) return;
  // On cancel this completion is what clears the flag, and only after the reader has closed. After
  // a scan the flag is already false.
  reader->dismissViewControllerAnimated(
      true, kit::guard(weakSelf<VZPersonialInfoController>(), [this] { isCodeSweep_ = false; }));
}

void VZPersonialInfoController::didFinishPickingMediaWithInfo(ZBarReaderViewController&, const ZBarReaderInfo& info) {
  isCodeSweep_ = false;
  std::string candidate;
  // Only the first result is considered; with no results the candidate stays empty and falls into
  // the error branch.
  if (auto it = info.find(kZBarReaderControllerResults); it != info.end() && !it->second.empty())
    candidate = it->second.front().data;
  const std::string prefix = invitationPrefix();
  // A starts-with test. The strict size comparison rejects a link with no code behind it: with a
  // 30-character prefix, 30 characters fail, while 36 give a six-character code.
  if (candidate.size() > prefix.size() && candidate.compare(0, prefix.size(), prefix) == 0) {
    showErrorTip(*this, "二维码扫描成功");
    inviteView_->contentLabel()->setText(candidate.substr(prefix.size()));
    if (swipBackView_) swipBackView_->setHidden(true);
  } else {
    showErrorTip(*this, "二维码扫描错误");
  }
  dismissOverlayView();
}

void VZPersonialInfoController::showCodeCard() {
  // The card covers the whole window, not just this page's view. Without a key window the method
  // leaves the current card as it is.
  auto window = kit::Window::keyWindow();
  if (!window) return;
  // Takes down a card that is still up or still fading, so two never overlap.
  if (codeView_) codeView_->removeFromSuperview();
  const std::string address = codeAddress(lq::convert::describe(userInfor_ ? userInfor_->user_id : std::nullopt));
  codeView_ = VZShopQRCodeView::showOn(
      *window, kit::Screen::main().bounds(),
      std::dynamic_pointer_cast<VZShopQRCodeViewDelegate>(self<VZPersonialInfoController>()), address,
      kit::guard(weakSelf<VZPersonialInfoController>(), [this] { codeTapGesture(); }));
  codeSave_ = VZShopQRCodeSave();
}

void VZPersonialInfoController::codeTapGesture() {
  // The local copy is captured by the completion below, which keeps the card alive until its fade
  // has ended, even if codeView_ changes meanwhile.
  auto card = codeView_;
  if (!card) return;
  card->fadeOut(kit::guard(weakSelf<VZPersonialInfoController>(), [this, card] {
    // If card B was opened while card A was fading, A's completion finds B here and must leave it
    // alone.
    if (codeView_ == card) codeView_.reset();
  }));
}

void VZPersonialInfoController::downImageToAlbumWithImage(const kit::ImagePtr& image, bool isFirst) {
  // The save rule of every QR card decides; the card's own first-tap flag does not.
  (void)isFirst;
  // Saving reports through a callback, hence the guard: the page may be gone by then. Only the tip
  // text is used; the bool is ignored.
  codeSave_.save(image, kit::guard(weakSelf<VZPersonialInfoController>(),
                                   [this](const std::string& tip, bool) { showErrorTip(*this, tip); }));
}
