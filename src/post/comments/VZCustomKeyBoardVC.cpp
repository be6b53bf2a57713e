/*
 * Runs an input bar over the screen and turns its text and pictures into one create request.
 * Pictures come from the camera, from a notification carrying URLs or from the editor, and all
 * land in the bar's imageArray. The view is faded out while a picker is up; focusText asks for the
 * keyboard, whose notification makes the view visible again. A send copies text and pictures into
 * an Upload, which completion callbacks carry through uploadNext to finishUploads and the create
 * request. isCancel_ stops that chain, and keepAlive_ holds the object until removeFromWindow.
 */
#include "post/comments/VZCustomKeyBoardVC.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "foundation/values/VZIndex.h"
#include "foundation/values/VZStringUtil.h"
#include "foundation/views/UIViewController+HUD.h"
#include "foundation/views/VZPlainView.h"
#include "kit/controls/Keyboard.h"
#include "kit/controls/TextField.h"
#include "kit/core/Guard.h"
#include "kit/core/Notification.h"
#include "kit/core/RunLoop.h"
#include "kit/media/PhotoLibrary.h"
#include "kit/screens/NavigationController.h"
#include "kit/system/Device.h"
#include "kit/text/Text.h"
#include "kit/views/TapGestureRecognizer.h"
#include "kit/views/Window.h"
#include "lq/Convert.h"
#include "post/comments/YcKeyBoardView.h"
#include "post/service/VZPostService.h"
#include "service/VZServices.h"
#include "service/records/VZCommentChildrenItem.h"
#include "service/records/VZCommentInfoItem.h"
#include "service/records/VZNewCommentItem.h"
#include "service/records/VZPostCommentItem.h"
#include "service/session/GlobalDataModel.h"
#include "ui/VZRoutes.h"
#include "ui/photo/VZEditingPicker.h"
#include "ui/photo/VZSelectImageTypeView.h"
#include "ui/routes/VZPhotoRoutes.h"
#include "umeng/MobClick.h"

using json = nlohmann::json;

// One send: the pictures still to upload (strip indices, taken from the back) and the id each
// picture got, kept at its place in the strip.
struct VZCustomKeyBoardVC::Upload {
  // True for a comment on the post itself, false for a reply; finishUploads picks the create form
  // by it.
  bool comment = false;
  std::string text;
  std::vector<size_t> pending;
  std::vector<kit::ImagePtr> pictures;
  // As long as pictures from the start; an entry without a value is a picture that has no id.
  std::vector<std::optional<std::string>> ids;
};

// The observers are registered under the raw this pointer, so they have to be gone before the
// object is.
VZCustomKeyBoardVC::~VZCustomKeyBoardVC() {
  stopObserving();
}

void VZCustomKeyBoardVC::createModel() {
  vzservices::madeOnce(postService_);
}

void VZCustomKeyBoardVC::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  view()->setFrame(kit::Screen::main().bounds());
  view()->setBackgroundColor(kit::Color::clearColor());
  createModel();
  // A floor with an id takes precedence: it overwrites whatever setDiscuss_comment_id stored
  // before the view loaded.
  if (commentItem_ && commentItem_->comment_info && commentItem_->comment_info->comment_id)
    discuss_comment_id_ = std::to_string(*commentItem_->comment_info->comment_id);
  observe();

  auto weak = weakSelf<VZCustomKeyBoardVC>();
  blackBackView_ = vzview::filled(view()->bounds(), kit::Color::clearColor());
  view()->addSubview(blackBackView_);
  auto tap = kit::make<kit::TapGestureRecognizer>();
  tap->initWithTarget(this, kit::guard(weak, [this](kit::GestureRecognizer&) { hide(); }));
  blackBackView_->addGestureRecognizer(tap);

  const auto screen = kit::Screen::main().bounds().size;
  commentTextField_ = kit::make<YcKeyBoardView>();
  // The bar's bottom edge meets the screen's: 44 + 50 equals kBarHeight, so on a screen 667 points
  // high it starts at 573 and ends at 667. keyboardShow lifts it from there, so a change of
  // kBarHeight needs the same change here.
  commentTextField_->initWithFrame({0, screen.height - 44 - 50, screen.width, kBarHeight});
  commentTextField_->textView()->setPlaceholder(placeHolder_.value_or("") + "（最多200个字）");
  commentTextField_->setDelegate(weak);
  commentTextField_->textView()->setReturnKeyType(kit::ReturnKeyType::Send);
  view()->addSubview(commentTextField_);

  // The opener lays the view on its window right after reading it: the composer lives as long as
  // it is there, and the keyboard comes up once it is.
  keepAlive_ = self<VZCustomKeyBoardVC>();
  kit::RunLoop::main().post(kit::guard(weak, [this] {
    if (isShowing()) {
      focusText();
    } else {
      // The view was not laid on a window, so no closing step would come to release the object;
      // without this the reference to itself would keep it alive for good.
      keepAlive_ = nullptr;
    }
  }));
}

void VZCustomKeyBoardVC::didReceiveMemoryWarning() {
  VZBaseVC::didReceiveMemoryWarning();
  // The pointers are dropped only once the view itself is gone, as viewDidLoad makes both anew.
  // Until then focusText, keyboardShow and keyboardHide rely on their null checks.
  if (!isViewLoaded()) {
    blackBackView_ = nullptr;
    commentTextField_ = nullptr;
  }
}

bool VZCustomKeyBoardVC::isShowing() const {
  return viewIfLoaded() && viewIfLoaded()->window();
}

void VZCustomKeyBoardVC::observe() {
  auto& center = kit::NotificationCenter::defaultCenter();
  auto weak = weakSelf<VZCustomKeyBoardVC>();
  // Album pictures arrive through this notification, since clickAlbum hands the library nothing to
  // report back to.
  center.addObserver(this, "SelectImageToCommentNotificationName",
                     kit::guard(weak, [this](const kit::Notification& n) { receiveImageUrl(n); }));
  center.addObserver(this, "CancleSelectMoreImageNotificationName",
                     kit::guard(weak, [this](const kit::Notification&) { cancleSelectMoreImage(); }));
  center.addObserver(this, kit::kKeyboardWillShowNotification,
                     kit::guard(weak, [this](const kit::Notification& n) { keyboardShow(n); }));
  center.addObserver(this, kit::kKeyboardWillHideNotification,
                     kit::guard(weak, [this](const kit::Notification& n) { keyboardHide(n); }));
}

void VZCustomKeyBoardVC::stopObserving() {
  kit::NotificationCenter::defaultCenter().removeObserver(this);
}

// Also the way back from a picker: the keyboard's appearance triggers keyboardShow, which undoes
// the fade.
void VZCustomKeyBoardVC::focusText() {
  if (commentTextField_) commentTextField_->textView()->becomeFirstResponder();
}

void VZCustomKeyBoardVC::hideRootTabBar() {
  VZRoutes::hidesTabBar(true, true);
}

// Closing: the view leaves the window and the composer lets itself go (after the caller's turn).
void VZCustomKeyBoardVC::removeFromWindow() {
  if (commentTextField_) commentTextField_->textView()->resignFirstResponder();
  if (isViewLoaded()) view()->removeFromSuperview();
  // Moving the reference out empties keepAlive_ at once, so a second close posts nothing. The
  // empty block's only task is to own the object until the run loop gets to it, which lets the
  // calling method finish on a live object.
  if (auto keep = std::move(keepAlive_)) kit::RunLoop::main().post([keep] {});
}

void VZCustomKeyBoardVC::hide() {
  removeFromWindow();
}

void VZCustomKeyBoardVC::keyboardShow(const kit::Notification& note) {
  // The height is stored even if the views are not there, so keyBoardHeight() reports the latest
  // keyboard in that case too.
  keyBoardHeight_ = kit::rectFromUserInfo(note.userInfo(), kit::kKeyboardFrameEndUserInfoKey).size.height;
  if (!isViewLoaded() || !commentTextField_) return;
  const double height = keyBoardHeight_;
  kit::View::animateWithDuration(kit::keyboardAnimationDuration(note.userInfo()), [this, height] {
    // The one place that sets the alpha back to 1 after the picture methods set it to 0; a new way
    // out to another screen has to end in the keyboard coming up again.
    view()->setAlpha(1);
    blackBackView_->setBackgroundColor(kit::Color::blackColor().withAlpha(0.75));
    // The translation is measured from the bar's resting frame and does not add up: a bar resting
    // at 573 stands at 315 over a keyboard of 258 points, and a later change to 300 puts it at
    // 273.
    commentTextField_->setTransform(kit::AffineTransform::translation(0, -height));
  });
}

void VZCustomKeyBoardVC::keyboardHide(const kit::Notification& note) {
  hideRootTabBar();
  if (!commentTextField_) return;
  kit::View::animateWithDuration(kit::keyboardAnimationDuration(note.userInfo()),
                                 [this] { commentTextField_->setTransform(kit::AffineTransform::identity()); });
}

// ---- pictures

bool VZCustomKeyBoardVC::clickFuctionSeleceImageType() {
  // With eight pictures in the strip the choice still opens, with nine it is refused before the
  // keyboard or the view is touched.
  if (commentTextField_->imageArray().size() >= kMaximumPictures) {
    showErrorTip(*this, "最多选择9张图片哦！");
    return true;
  }
  commentTextField_->textView()->resignFirstResponder();
  kit::View::animateWithDuration(0.5, [this] { view()->setAlpha(0); });
  VZSelectImageTypeView::showWithDelegate(weakSelf<VZCustomKeyBoardVC>());
  return true;
}

void VZCustomKeyBoardVC::clickCamera() {
  view()->setAlpha(0);
  presentViewController(
      vzpicker::editingPicker(kit::ImagePickerControllerSourceType::Camera, weakSelf<VZCustomKeyBoardVC>()), true);
}

bool VZCustomKeyBoardVC::didFinishPickingMediaWithInfo(kit::ImagePickerController& picker,
                                                       const kit::ImagePickerInfo& info) {
  if (info.editedImage) {
    // The edited picture goes to the photo album as well as to the strip, so it outlasts a comment
    // that is never sent.
    kit::PhotoLibrary::shared().saveImageToSavedPhotosAlbum(info.editedImage, nullptr);
    commentTextField_->imageArray().push_back(info.editedImage);
    commentTextField_->showImageCV()->reloadData();
    focusText();
  }
  picker.dismissViewControllerAnimated(true);
  return true;
}

bool VZCustomKeyBoardVC::imagePickerControllerDidCancel(kit::ImagePickerController& picker) {
  hideRootTabBar();
  picker.dismissViewControllerAnimated(true);
  // Brings the keyboard back and with it the view, which clickCamera had made transparent.
  focusText();
  return true;
}

void VZCustomKeyBoardVC::clickAlbum() {
  view()->setAlpha(0);
  // The library is told how many pictures the strip already holds, so the count has to be read at
  // the moment of opening.
  auto library = VZRoutes::photoLibrary(1, static_cast<int64_t>(commentTextField_->imageArray().size()), false, false);
  auto stack = kit::make<kit::NavigationController>();
  stack->initWithRootViewController(library);
  // The root tab bar controller presents the library if there is one; the composer itself is the
  // fallback.
  if (auto tabs = VZRoutes::rootTabBarController()) {
    tabs->presentViewController(stack, true);
  } else {
    presentViewController(stack, true);
  }
}

void VZCustomKeyBoardVC::receiveImageUrl(const kit::Notification& note) {
  // A payload that is no object, or one without "urlArray", counts as an empty list. Entries that
  // are no strings and URLs that yield no picture are skipped below, and the keyboard returns in
  // each of these cases.
  const auto& urls = note.userInfo().is_object() ? note.userInfo().value("urlArray", json::array()) : json::array();
  if (urls.is_array()) {
    for (const auto& url : urls) {
      if (!url.is_string()) continue;
      auto asset = kit::PhotoLibrary::shared().assetForURL(url.get<std::string>());
      auto image = asset ? asset->fullResolutionImage() : nullptr;
      if (!image) continue;
      commentTextField_->imageArray().push_back(image);
      commentTextField_->showImageCV()->reloadData();
    }
  }
  focusText();
}

void VZCustomKeyBoardVC::cancleSelectMoreImage() {
  focusText();
  hideRootTabBar();
}

void VZCustomKeyBoardVC::didTapRemoveView() {
  focusText();
}

bool VZCustomKeyBoardVC::editImageWithIndex(int64_t index) {
  commentTextField_->textView()->resignFirstResponder();
  view()->setAlpha(0);
  auto stack = VZRoutes::photoEditing(commentTextField_->imageArray(), index, weakSelf<VZCustomKeyBoardVC>());
  presentViewController(stack, true);
  return true;
}

void VZCustomKeyBoardVC::completeEdit(const std::vector<kit::ImagePtr>& targetArray) {
  focusText();
  // The editor's list replaces the strip as a whole, so a picture missing from targetArray
  // disappears and a new order is taken over.
  commentTextField_->imageArray() = targetArray;
  commentTextField_->showImageCV()->reloadData();
}

bool VZCustomKeyBoardVC::cancleEditImage() {
  focusText();
  return true;
}

// ---- sending

bool VZCustomKeyBoardVC::keyBoardViewHide(YcKeyBoardView&, kit::TextField& textView) {
  // Clears the mark of an earlier cancel; left set, it would make uploadNext return before the
  // first upload.
  isCancel_ = false;
  const std::string text = textView.text();
  const int64_t length = kit::text::length(text);
  // The checks run in order and the first that fails shows its tip and ends the attempt, so one
  // Send gives one message. The text stays in the bar.
  if (!checkNetWork()) {
    showErrorTip(*this, "您当前没有网络,请选择您的网络。");
    return true;
  }
  if (!gdm() || !gdm()->isLogin()) {
    showErrorTip(*this, "您还没有登录呢,请您登录呢!~");
    showLoginVC(false);
    return true;
  }
  if (!VZStringUtil::shareInstance()->isNONil(text)) {
    showErrorTip(*this, "输入内容不能为空哦！~");
    return true;
  }
  // Type 1 needs five characters, the other types two: a text of length 4 is refused for type 1
  // and passes for type 0. At the upper end 200 passes and 201 does not.
  if (length < (type_ == 1 ? 5 : 2)) {
    showErrorTip(*this, type_ == 1 ? "话题评论内容最少5个字符哦!~" : "评论内容最少2个字符哦!~");
    return true;
  }
  if (length > kMaximumLength) {
    showErrorTip(*this, "最多200个字哦");
    return true;
  }
  if (isComment_) {
    sendComment();
  } else {
    sendCommentToOther();
  }
  return true;
}

void VZCustomKeyBoardVC::sendComment() {
  startSend(true);
}

void VZCustomKeyBoardVC::sendCommentToOther() {
  startSend(false);
}

namespace {

// The id of the comment a reply answers: the chosen reply's own id, or the one set or taken from
// the floor.
std::optional<std::string> answeredId(const std::shared_ptr<VZNewCommentItem>& floor, bool secondary, int64_t index,
                                      const std::optional<std::string>& discussId) {
  if (!secondary) return discussId;
  const auto& info = floor ? floor->comment_info : nullptr;
  // A missing record or an index outside the floor's replies gives no id, which startSend treats
  // as a reason not to send. Falling back to discussId here would attach the reply to another
  // comment.
  if (!info || !info->children || !vzindex::within(*info->children, index)) return {};
  const auto& reply = (*info->children)[static_cast<size_t>(index)];
  if (!reply || !reply->comment_info || !reply->comment_info->comment_id) return {};
  return std::to_string(*reply->comment_info->comment_id);
}

// An id set to an empty string counts as missing, just like one never set.
bool present(const std::optional<std::string>& text) {
  return text && !text->empty();
}

}  // namespace

void VZCustomKeyBoardVC::startSend(bool comment) {
  // Without the ids its mode needs nothing could be created: stop before uploading anything.
  if (!present(postID_) ||
      (!comment && !present(answeredId(commentItem_, isSecondaryComment_, child_index_, discuss_comment_id_)))) {
    showErrorTip(*this, "评论失败");
    return;
  }
  showLoadingView(*this, "正在发送评论");
  // The send works on this copy, so changes to the bar or the strip during the uploads neither
  // alter the text nor shift the indices. The callbacks share ownership, which keeps it alive from
  // one upload to the next.
  auto upload = std::make_shared<Upload>();
  upload->comment = comment;
  upload->text = commentTextField_->textView()->text();
  upload->pictures = commentTextField_->imageArray();
  upload->ids.assign(upload->pictures.size(), std::nullopt);
  // Every send uploads the whole strip, the last picture first.
  errorArray_ = upload->pictures;
  // Indices rather than pictures are queued: three pictures give 0, 1, 2 and are uploaded as 2, 1,
  // 0, while each id still lands at its own place in the strip.
  for (size_t i = 0; i < upload->pictures.size(); ++i) upload->pending.push_back(i);
  uploadNext(upload);
}

// One upload at a time: each completion starts the next, the last one the create request.
void VZCustomKeyBoardVC::uploadNext(const std::shared_ptr<Upload>& upload) {
  // A completion that arrives after a cancel ends here and starts nothing further.
  if (isCancel_) return;
  // A send without pictures comes here on its first call and goes straight on to the create
  // request.
  if (upload->pending.empty()) {
    finishUploads(upload);
    return;
  }
  const size_t index = upload->pending.back();
  upload->pending.pop_back();
  const auto picture = upload->pictures[index];
  loading_ = true;
  // The picture is handed over before the send call, which carries no picture data itself. An
  // absent picture or a failed encoding becomes an empty string, so its index still passes through
  // the same completion.
  postService_->setImageDataForUpLoading(picture ? kit::jpegRepresentation(*picture, 0.5).value_or("") : "");
  auto weak = weakSelf<VZCustomKeyBoardVC>();
  postService_->sendImageWithRetryDictionary(
      nullptr,
      kit::guard(weak,
                 [this, upload, index, picture](const std::string&, const json& response) {
                   // Each key is tested before it is read, because operator[] on a const json
                   // object must not be given a missing key.
                   const json* content =
                       response.is_object() && response.contains("content") ? &response["content"] : nullptr;
                   const std::string id = content && content->is_object() && content->contains("file_id")
                                              ? lq::convert::describe((*content)["file_id"])
                                              : "(null)";
                   // An answer without a usable id is a failed upload: the picture stays counted.
                   if (VZStringUtil::shareInstance()->isNONil(id) &&
                       std::find(upload->ids.begin(), upload->ids.end(), id) == upload->ids.end()) {
                     // An id that another picture already holds does not get this far, so no id is
                     // listed twice in the create request.
                     upload->ids[index] = id;
                     // One entry goes per success, even if the strip holds the same picture twice,
                     // so what remains in errorArray_ is the number of failures.
                     if (auto at = std::find(errorArray_.begin(), errorArray_.end(), picture); at != errorArray_.end())
                       errorArray_.erase(at);
                   }
                   loading_ = false;
                   uploadNext(upload);
                 }),
      kit::guard(weak, [this, upload](const std::optional<kit::Error>&, const json&) {
        // A failed upload does not end the send: its picture stays in errorArray_ and the next one
        // gets its turn.
        loading_ = false;
        uploadNext(upload);
      }));
}

void VZCustomKeyBoardVC::finishUploads(const std::shared_ptr<Upload>& upload) {
  if (isCancel_) return;
  // Failures do not hold the comment back: with three pictures and one failure, the create request
  // goes out with two ids and the tip reports 1.
  const size_t failed = errorArray_.size();
  std::vector<std::string> ids;
  // Walking the ids by strip position restores the strip's order although the uploads ran
  // backwards; gaps close up, so "a", none, "c" become "a", "c".
  for (const auto& id : upload->ids) {
    if (id) ids.push_back(*id);
  }
  if (upload->comment) {
    sendReplyWith(ids, upload->text);
  } else {
    sendReplyToOtherWith(ids, upload->text);
  }
  if (failed != 0) showErrorTip(*this, "有" + std::to_string(failed) + "张图片发送失败");
}

namespace {

json createForm(const std::vector<std::string>& ids, const std::string& content, const std::string& type,
                const std::string& postId, const std::string& discussId) {
  json parameters = {
      {"comment_content", content}, {"comment_type", type}, {"post_id", postId}, {"discuss_comment_id", discussId}};
  // "images" is left out altogether when there are no ids; otherwise the ids "7" and "9" are sent
  // as "7,9".
  if (!ids.empty()) {
    std::string joined;
    for (const auto& id : ids) joined += (joined.empty() ? "" : ",") + id;
    parameters["images"] = joined;
  }
  return parameters;
}

}  // namespace

void VZCustomKeyBoardVC::sendReplyWith(const std::vector<std::string>& ids, const std::string& content) {
  // A comment on the post is type "1" and answers no other comment, which the form expresses as
  // "0"; a reply is type "2" with the answered comment's id.
  sendCreate(createForm(ids, content, "1", postID_.value_or(""), "0"));
}

void VZCustomKeyBoardVC::sendReplyToOtherWith(const std::vector<std::string>& ids, const std::string& content) {
  // The id is worked out again here because Upload does not carry it; startSend only tested that
  // there was one.
  const auto discussId = answeredId(commentItem_, isSecondaryComment_, child_index_, discuss_comment_id_);
  isSecondaryComment_ = false;
  sendCreate(createForm(ids, content, "2", postID_.value_or(""), discussId.value_or("")));
}

void VZCustomKeyBoardVC::sendCreate(json parameters) {
  auto weak = weakSelf<VZCustomKeyBoardVC>();
  postService_->sendPostReplayWithDictionary(
      parameters, kit::guard(weak, [this](const std::string&, const json&) { postSuccess(); }),
      kit::guard(weak, [this](const std::optional<kit::Error>& error, const json& response) {
        MobClick::event("commentFail");
        sendCommentFailed(error, response);
      }));
}

void VZCustomKeyBoardVC::postSuccess() {
  // removeFromWindow gives up the object's hold on itself and the delegate may drop more, so this
  // reference keeps it valid to the end of the method.
  auto keep = self<VZCustomKeyBoardVC>();
  hidLoadingView(*this);
  showErrorTip(*this, "评论成功");
  removeFromWindow();
  if (auto d = delegate()) d->sendCommentSuccessed();
  MobClick::event("commend_succ");
}

// A failed create keeps the composer open with its text and pictures; the next Send starts over.
void VZCustomKeyBoardVC::sendCommentFailed(const std::optional<kit::Error>& error, const json& response) {
  // The delegate may close the composer from within its callback, so the object is held until that
  // returns.
  auto keep = self<VZCustomKeyBoardVC>();
  hidLoadingView(*this);
  if (auto d = delegate()) d->sendCommentFailedWithError(error, response);
}

void VZCustomKeyBoardVC::loadingViewCancle() {
  hidLoadingView(*this);
  if (postService_ && postService_->isLoading()) postService_->cancel();
  // Tested by uploadNext and finishUploads, so the remaining pictures and the create request are
  // dropped. The delegate is not told about a cancel.
  isCancel_ = true;
  loading_ = false;
  removeFromWindow();
}
