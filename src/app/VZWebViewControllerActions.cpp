// The bridge actions whose result goes back to the page: city and position, an address on a
// map, a photo upload, a payment, an evaluation and the consumption QR code.
#include <nlohmann/json.hpp>

#include "app/VZWebViewController.h"
#include "app/VZWebViewControllerActions.h"
#include "foundation/images/UIImage+fixorientation.h"
#include "foundation/images/UIImageView+WebImage.h"
#include "foundation/values/NSString+NSStringEx.h"
#include "foundation/values/VZCoordinateText.h"
#include "foundation/views/UIViewController+HUD.h"
#include "kit/core/Guard.h"
#include "kit/core/Log.h"
#include "kit/media/PhotoLibrary.h"
#include "kit/screens/NavigationController.h"
#include "kit/system/Device.h"
#include "kit/views/Window.h"
#include "location/VZShopLocationController.h"
#include "post/service/VZPostService.h"
#include "service/VZAnswer.h"
#include "service/VZInterface.h"
#include "service/location/VZLocationModel.h"
#include "service/parsing/VZCityParse.h"
#include "service/session/GlobalDataModel.h"
#include "ui/photo/VZSelectImageTypeView.h"
#include "ui/routes/VZEvaluationRoutes.h"
#include "ui/routes/VZPayRoutes.h"
#include "ui/shop/VZShopQRCodeView.h"
#include "ui/web/VZWebBridge.h"

namespace {

// Empty both when the city has no record and when its record carries no id, so callers leave
// "geoID" out in either case.
std::optional<std::string> geoIdOf(const std::optional<std::string>& city) {
  auto record = VZCityParse::sharedInstance()->getItemWithCityName(city);
  return record ? record->geo_id : std::nullopt;
}

}  // namespace

// The city the user selected is what gets reported; the device's position only adds detail to it.
// The answer goes to geolocationReply_, which dispatchAction must have filled before this runs.
void VZWebViewControllerActions::postSelectCityAndGeoId() {
  const auto selected = GlobalDataModel::sharedInstance()->user_selected_city();
  auto location = VZLocationModel::shareIntance();
  const auto geoID = geoIdOf(selected);
  nlohmann::json content = nlohmann::json::object();
  if (selected) content["city"] = *selected;
  if (geoID) content["geoID"] = *geoID;
  // Province, district and position describe where the device is, so they are sent only when that
  // is the selected city. With "A" selected and "B" located, the page gets the city and any geoID
  // but no "lat" or "lng"; sending them would place the user in the wrong city.
  if (selected && location->city() && *selected == *location->city()) {
    if (location->province()) content["province"] = *location->province();
    if (location->district()) content["district"] = *location->district();
    if (const auto& position = location->userLocation()) {
      content["lat"] = vzcoordinate::text(position->coordinate().latitude);
      content["lng"] = vzcoordinate::text(position->coordinate().longitude);
    }
  }
  // The code is 1 even when no city is selected; the content is then an empty object or whatever
  // keys could be filled.
  reply(geolocationReply_, 1, &content);
}

// One map screen serves every "js-openmap". The chosen address comes back through getAddress,
// which answers whichever action last filled mapReply_.
const std::shared_ptr<VZShopLocationController>& VZWebViewControllerActions::mapVC() {
  if (!mapVC_) {
    mapVC_ = kit::make<VZShopLocationController>();
    mapVC_->initWithShowBackButton(true);
    mapVC_->setDelegate(self<VZWebViewControllerActions>());
  }
  return mapVC_;
}

void VZWebViewControllerActions::getAddress(const std::string& address, VZCoordinate coordinate,
                                            const std::optional<std::string>& province,
                                            const std::optional<std::string>& city,
                                            const std::optional<std::string>& district) {
  // Missing parts become the text "(null)" so that the joined strings keep their number of parts.
  // Province "P", city "C" and no district give "city" = "P-C" and "area" = "P-C-(null)".
  const std::string p = province.value_or("(null)"), c = city.value_or("(null)"), d = district.value_or("(null)");
  nlohmann::json content{{"lng", vzcoordinate::text(coordinate.longitude)},
                         {"lat", vzcoordinate::text(coordinate.latitude)},
                         {"address", address},
                         {"city", p + "-" + c},
                         {"area", p + "-" + c + "-" + d}};
  // The lookup takes the original optional, not the "(null)" text made for joining; the key is
  // left out when no id is found.
  if (auto geoID = geoIdOf(city)) content["geoID"] = *geoID;
  reply(mapReply_, 1, &content);
}

// Shows the sheet and readies the picker without opening it. The user's choice arrives later in
// clickCamera or clickAlbum, which present the picker, or in didTapRemoveView, which ends the
// attempt without a reply.
void VZWebViewControllerActions::editHeader(bool allowsEditing) {
  selectImageTypeView_ = VZSelectImageTypeView::showWithDelegate(self<VZWebViewControllerActions>());
  if (!pickerVC_) {
    pickerVC_ = kit::make<kit::ImagePickerController>();
    pickerVC_->init();
    pickerVC_->setDelegate(self<VZWebViewControllerActions>());
    if (kit::Device::current().systemVersionNumber() >= 8)
      pickerVC_->setModalPresentationStyle(kit::ModalPresentationStyle::OverCurrentContext);
  }
  // The picker is kept between actions, so the flag is set on each call: after a "js-camera-cut" a
  // plain "js-camera" would otherwise still offer editing.
  pickerVC_->setAllowsEditing(allowsEditing);
}

void VZWebViewControllerActions::clickCamera() {
  // The sheet is let go before the checks, so it is released even when the device has no camera
  // and nothing opens.
  selectImageTypeView_.reset();
  // A device without a camera offers no camera picker.
  if (!pickerVC_ || !kit::ImagePickerController::isSourceTypeAvailable(kit::ImagePickerControllerSourceType::Camera))
    return;
  pickerVC_->setSourceType(kit::ImagePickerControllerSourceType::Camera);
  presentViewController(pickerVC_, true);
}

void VZWebViewControllerActions::clickAlbum() {
  selectImageTypeView_.reset();
  if (!pickerVC_) return;
  // Camera and album share one picker, so the source has to be set again before each presentation.
  // didFinishPickingMediaWithInfo also reads it to tell a new photo from a stored one.
  pickerVC_->setSourceType(kit::ImagePickerControllerSourceType::PhotoLibrary);
  presentViewController(pickerVC_, true);
}

void VZWebViewControllerActions::didTapRemoveView() {
  selectImageTypeView_.reset();
}

bool VZWebViewControllerActions::didFinishPickingMediaWithInfo(kit::ImagePickerController& picker,
                                                               const kit::ImagePickerInfo& info) {
  // With editing offered, the picture the user kept is the one sent.
  kit::ImagePtr image = picker.allowsEditing() && info.editedImage ? info.editedImage : info.originalImage;
  // With neither an edited nor an original picture nothing is uploaded, but the picker is still
  // dismissed below.
  if (image) {
    // The rotation is put right before saving and uploading, so the album copy and the uploaded
    // picture are the same upright image.
    if (info.mediaType == kit::kMediaTypeImage && image->imageOrientation() != kit::ImageOrientation::Up)
      image = fixOrientation(image);
    // Only a new camera shot is stored; a picture picked from the library is already there.
    if (picker.sourceType() == kit::ImagePickerControllerSourceType::Camera)
      kit::PhotoLibrary::shared().saveImageToSavedPhotosAlbum(image, nullptr);
    postImage(image);
  }
  picker.dismissViewControllerAnimated(true);
  return true;
}

bool VZWebViewControllerActions::imagePickerControllerDidCancel(kit::ImagePickerController& picker) {
  picker.dismissViewControllerAnimated(true);
  return true;
}

// Tells the page that the upload begins, sends the picture as a JPEG and answers from one of two
// handlers: code 1 with the stored ids, or code 0 without content. preparePostService must have
// run before, since postService_ is used without a check.
void VZWebViewControllerActions::postImage(const kit::ImagePtr& image) {
  // A copy, because another camera action may overwrite photoReply_ while this upload is running.
  // Both handlers capture the copy, so the result reaches the call-back of the action that started
  // it.
  const PendingReply answer = photoReply_;
  if (webView() && answer.loading && VZWebBridge::isFunctionName(*answer.loading))
    webView()->stringByEvaluatingJavaScriptFromString(VZWebBridge::startScript(*answer.loading));
  // A null image or a failed encoding both end up as empty upload data.
  auto data = image ? kit::jpegRepresentation(*image, 0.5) : std::nullopt;
  postService_->setImageDataForUpLoading(data.value_or(std::string()));
  std::weak_ptr<VZWebViewControllerActions> weak = self<VZWebViewControllerActions>();
  // The handlers hold this object weakly, so a running upload does not keep it alive. They use the
  // locked pointer unchecked and thus depend on the guard around them.
  postService_->sendImageWithDictionary(
      nullptr,
      kit::guard(weak,
                 [weak, answer](const std::string&, const nlohmann::json& response) {
                   // Despite its name, this is the actions object and not the container that
                   // screen() returns.
                   auto screen = weak.lock();
                   nlohmann::json content = nlohmann::json::object();
                   // An answer without a content object leaves `content` empty and so takes the
                   // failure path below.
                   if (const nlohmann::json* stored = vzanswer::contentObject(response)) {
                     if (stored->contains("file_id")) content["file_id"] = (*stored)["file_id"];
                     if (stored->contains("id")) content["id"] = (*stored)["id"];
                   }
                   // Without the stored picture's id the upload did not succeed.
                   auto hasId = [&](const char* key) {
                     // A missing key, a null and an empty string all count as no id. For
                     // {"file_id": "", "id": 7} the first fails and the second passes, so the
                     // upload counts as done and both keys are sent to the page.
                     auto it = content.find(key);
                     return it != content.end() && !it->is_null() && *it != "";
                   };
                   if (!hasId("file_id") && !hasId("id")) {
                     kit::logWarning("photo upload: the answer names no stored picture");
                     screen->reply(answer, 0, nullptr);
                     return;
                   }
                   screen->reply(answer, 1, &content);
                 }),
      kit::guard(weak, [weak, answer](const std::optional<kit::Error>& error, const nlohmann::json& response) {
        auto screen = weak.lock();
        // The user sees the error in the container, and the page separately gets code 0 so that it
        // can end its waiting state.
        screen->showNetWrokError(error, response);
        screen->reply(answer, 0, nullptr);
      }));
}

// Without a network the user gets a tip, the page gets no reply, and orderPageOpened_ stays as it
// was because no pay page opens.
void VZWebViewControllerActions::jumpToPay(const std::string& subscribeId) {
  if (!checkNetWork()) {
    showNoNetTip();
    return;
  }
  orderPageOpened_ = true;
  pushVC(VZRoutes::bookingPayment(subscribeId, self<VZWebViewControllerActions>()));
}

bool VZWebViewControllerActions::takeReturnFromOrderPage() {
  const bool opened = orderPageOpened_;
  // Cleared on each ask, so several order pages opened since the last one still lead to a single
  // refresh.
  orderPageOpened_ = false;
  return opened;
}

// Called by the pay page as its delegate; the reply goes to the call-back that "js-pay" stored in
// payReply_.
void VZWebViewControllerActions::paySuccess(const std::string& orderId) {
  nlohmann::json content{{"order_id", orderId}};
  reply(payReply_, 1, &content);
}

void VZWebViewControllerActions::jumpToEvalutionWithStoreName(const std::optional<std::string>& storeName,
                                                              const std::optional<std::string>& orderId,
                                                              const std::optional<std::string>& storeLogo,
                                                              int64_t type) {
  if (!checkNetWork()) {
    showNoNetTip();
    return;
  }
  // The evaluation page takes 1 for type 0 and 2 for any other value. A link without "type" is
  // read as 0 and so opens with 1; "3" opens with 2.
  pushVC(VZRoutes::evaluation(orderId.value_or("(null)"), storeName.value_or("(null)"), storeLogo.value_or("(null)"),
                              type == 0 ? 1 : 2, self<VZWebViewControllerActions>()));
}

// Code and content are passed on as the evaluation page gave them, with no mapping here.
void VZWebViewControllerActions::evalutionCallBackWithCode(int64_t code, const nlohmann::json* content) {
  reply(evaluationReply_, code, content);
}

void VZWebViewControllerActions::codeOfConsumeSecret(const std::string& consumeSecret) {
  const std::string base = VZInterface::sharedInstance()->getAPIWithKey("onLineImageApi").value_or("");
  // The secret is encoded because it becomes part of the path. For the secret "123" the address
  // ends in "image/qrcode/Y123".
  const std::string address = base + "image/qrcode" + "/Y" + urlEncode(consumeSecret).value_or("");
  auto window = kit::Window::keyWindow();
  if (!window) return;
  // A second request replaces the card on show, so two cards never lie on top of each other.
  if (codeView_) codeView_->removeFromSuperview();
  std::weak_ptr<VZWebViewControllerActions> weak = self<VZWebViewControllerActions>();
  codeView_ = VZShopQRCodeView::showOn(*window, kit::Screen::main().bounds(), self<VZWebViewControllerActions>(),
                                       address, kit::guard(weak, [this] { codeTapGesture(); }));
  // Each new card starts with fresh save state, so what happened to the previous code does not
  // affect saving this one.
  codeSave_ = VZShopQRCodeSave();
}

void VZWebViewControllerActions::codeTapGesture() {
  auto card = codeView_;
  if (!card) return;
  std::weak_ptr<VZWebViewControllerActions> weak = self<VZWebViewControllerActions>();
  card->fadeOut(kit::guard(weak, [this, card] {
    // A new card may have been shown while this one was fading. Comparing first keeps the end of
    // the old fade from dropping the new card.
    if (codeView_ == card) codeView_.reset();
  }));
}

void VZWebViewControllerActions::downImageToAlbumWithImage(const kit::ImagePtr& image, bool isFirst) {
  // The card's own first-tap flag is not used: the save rule decides, a failed save included.
  (void)isFirst;
  std::weak_ptr<VZWebViewControllerActions> weak = self<VZWebViewControllerActions>();
  codeSave_.save(image, kit::guard(weak, [weak](const std::string& tip, bool failed) {
                   auto actions = weak.lock();
                   if (auto web = actions->screen()) showErrorTip(*web, tip);
                   // Only a failed save is reported to the page, with code 0; after a successful
                   // one the user just sees the tip.
                   if (failed) actions->reply(actions->codeReply_, 0, nullptr);
                 }));
}
