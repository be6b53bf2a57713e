// Publishing from the publish page: the checks of "确认", the upload rounds of the pictures, the
// creation of the post and what follows it.
#include <algorithm>
#include <nlohmann/json.hpp>

#include "foundation/values/NSString+NSStringEx.h"
#include "foundation/values/VZStringUtil.h"
#include "foundation/views/UIViewController+HUD.h"
#include "kit/controls/AlertView.h"
#include "kit/core/Notification.h"
#include "kit/core/RunLoop.h"
#include "kit/screens/NavigationController.h"
#include "kit/stores/FileSystem.h"
#include "kit/text/Text.h"
#include "post/service/VZPostService.h"
#include "publish/VZPostNewController.h"
#include "service/session/GlobalDataModel.h"
#include "ui/VZRoutes.h"
#include "ui/controls/VZBasetTextView.h"
#include "ui/routes/VZPhotoRoutes.h"
#include "ui/routes/VZTryonRoutes.h"
#include "umeng/MobClick.h"

using json = nlohmann::json;

// Turns one value of an upload answer or a created post into text. A missing key gives the text
// "(null)" rather than an empty string, so the fields built from it are always filled.
std::string VZPostNewController::slotText(const json& slot, const char* key) {
  const auto it = slot.find(key);
  return it == slot.end() ? std::string("(null)") : describeValue(*it);
}

// The answers a round still waits for. An answer of a round that is no longer the page's (the
// round was cancelled) is dropped.
struct VZPostNewController::Round {
  // Starts at the number of pending pictures and drops by one per answer, success or failure. The
  // handlers share the object, and its identity tells uploadAnswered which round an answer belongs
  // to.
  size_t waiting = 0;
};

// The checks run from the general to the particular, and the first that fails shows its tip and
// ends the attempt. An empty postArray_ must stop here, because a round with nothing to wait for
// would get no answer to end it.
void VZPostNewController::doNextStep() {
  if (!checkNetWork()) {
    showNoNetTip();
    return;
  }
  if (!GlobalDataModel::sharedInstance()->isLogin()) {
    showErrorTip(*this, "您还没有登录呢,请您登录!~");
    showLoginVC(false);
    return;
  }
  if (postArray_.empty()) {
    showErrorTip(*this, "您还没有选择图片~");
    return;
  }
  if (isTopical_) {
    const auto util = VZStringUtil::shareInstance();
    const std::string body = inputTextView_ ? inputTextView_->text() : std::string();
    const std::string title = titleTextView_ ? titleTextView_->text() : std::string();
    // Text that isNONil rejects is counted as empty, so it falls under the minimum. A body of 9
    // characters is refused and one of 10 passes; the title needs 3.
    if (kit::text::length(util->isNONil(body) ? body : std::string()) < 10) {
      showErrorTip(*this, "话题内容最少10个字");
      return;
    }
    if (kit::text::length(util->isNONil(title) ? title : std::string()) < 3) {
      showErrorTip(*this, "话题标题最少3个字");
      return;
    }
  }
  if (isPublishing()) return;
  // True means that publishing may go on. startPost and roundEnded stop when it is false, which is
  // what cancelPostImage sets, so a new attempt has to raise it again before startPost.
  isCancel_ = true;
  startPost();
}

// Made on first use and then kept, so uploads and the creation of the post share one service and a
// single cancel on it reaches both.
void VZPostNewController::createPostModel() {
  if (postService_) return;
  postService_ = kit::make<VZPostService>();
  postService_->init();
}

// One empty slot per picture, in the order of postArray_; uploadAnswered relies on the two having
// matching indexes.
void VZPostNewController::resetPhotoIds() {
  photoIDs_.assign(postArray_.size(), nullptr);
  hasPhotoIDs_ = true;
}

void VZPostNewController::startPost() {
  // A second round would send the pending pictures again and create the post twice.
  if (isPublishing()) return;
  if (titleTextView_) titleTextView_->resignFirstResponder();
  if (inputTextView_) inputTextView_->resignFirstResponder();
  showLoadingView(*this, std::string("发送中。。。"), true);
  MobClick::event("clicked_Publish_Btn");
  createPostModel();
  // Slots filled by an earlier round are kept, so a retry adds to them instead of starting again.
  if (!hasPhotoIDs_) resetPhotoIds();
  // Checked again because the retry of postImageFailed comes here directly, without passing
  // through doNextStep.
  if (!checkNetWork()) {
    showErrorTip(*this, "您当前没有网络,请检查您的网络!~");
    hidLoadingView(*this);
    return;
  }
  if (!isCancel_) {
    hidLoadingView(*this);
    return;
  }
  // Nothing pending means a fresh start: all pictures are sent and the slots emptied. Otherwise
  // this is a retry of what is left. If 1 of 4 pictures failed, errorArray_ holds that one, the
  // round waits for 1 answer and the three filled slots stay.
  if (errorArray_.empty()) {
    errorArray_ = postArray_;
    resetPhotoIds();
  }
  auto round = std::make_shared<Round>();
  // The full count is set before the first send, so an early answer cannot bring it to zero while
  // pictures are still being sent.
  round->waiting = errorArray_.size();
  round_ = round;
  const auto weak = weakSelf<VZPostNewController>();
  // A copy, since uploadAnswered erases from errorArray_ and would disturb a loop running over it.
  const ImageList pending = errorArray_;
  std::vector<std::shared_ptr<const kit::Image>> unreadable;
  // Pictures go out last to first. The order does not decide their slots, because uploadAnswered
  // finds each slot by the picture itself.
  for (auto it = pending.rbegin(); it != pending.rend(); ++it) {
    const auto image = *it;
    auto data = image ? kit::jpegRepresentation(*image, 0.8) : std::nullopt;
    if (!data) {
      // Set aside and counted after the loop. If no picture can be encoded, the last of those
      // calls ends the round before startPost returns.
      unreadable.push_back(image);
      continue;
    }
    postService_->setImageDataForUpLoading(std::move(*data));
    postService_->sendImageWithRetryDictionary(
        nullptr,
        [weak, round, image](const std::string&, const json& response) {
          auto page = weak.lock();
          if (!page) return;
          // A reply counts as a success only when it is an object whose "content" is an object
          // too; any other reply is passed on as null, like a failed request.
          const json* content = response.is_object() && response.contains("content") ? &response["content"] : nullptr;
          page->uploadAnswered(round, image, content && content->is_object() ? content : nullptr);
        },
        [weak, round, image](const std::optional<kit::Error>&, const json&) {
          if (auto page = weak.lock()) page->uploadAnswered(round, image, nullptr);
        });
  }
  // A picture that cannot be encoded is a failed upload of this round.
  for (const auto& image : unreadable) uploadAnswered(round, image, nullptr);
}

void VZPostNewController::uploadAnswered(const std::shared_ptr<Round>& round,
                                         const std::shared_ptr<const kit::Image>& image, const json* content) {
  if (round != round_) return;
  if (content) {
    // The slot of the picture where it stands now; a picture shown twice fills its first empty slot.
    for (size_t i = 0; i < postArray_.size() && i < photoIDs_.size(); ++i) {
      // Pictures are matched by pointer. With the same picture at 0 and 1, the first answer fills
      // slot 0 and the second finds it taken and fills slot 1.
      if (postArray_[i] == image && !photoIDs_[i]) {
        photoIDs_[i] = std::make_shared<const json>(*content);
        break;
      }
    }
    // Erases one entry per answer, so a picture pending twice stays pending until its second
    // success. A failed picture is not erased and so is left for the retry.
    auto it = std::find(errorArray_.begin(), errorArray_.end(), image);
    if (it != errorArray_.end()) errorArray_.erase(it);
  }
  // The test for zero comes first because waiting is unsigned and would wrap around. The answer
  // that takes it from 1 to 0 ends the round.
  if (round->waiting > 0 && --round->waiting == 0) roundEnded();
}

// Creates the post only when no picture is left in errorArray_; a single failure leads to the
// question of postImageFailed instead. The round is dropped first, so a late answer no longer
// matches round_.
void VZPostNewController::roundEnded() {
  round_.reset();
  if (!isCancel_) return;
  if (!errorArray_.empty()) {
    postImageFailed(std::to_string(errorArray_.size()));
  } else {
    sendPost(photoIDs_);
  }
}

void VZPostNewController::postImageFailed(const std::string& count) {
  hidLoadingView(*this);
  if (count == "0") return;
  auto alert = kit::make<kit::AlertView>();
  alert->initWithTitle("发送错误", "有" + count + "张图片没有发送成功,要尝试再发一次吗？", {}, std::nullopt, {});
  const auto weak = weakSelf<VZPostNewController>();
  alert->addButtonWithTitle("确定", kit::AlertActionStyle::Default, [weak] {
    // The retry is registered under this page and the name "startPost", which is how
    // loadingViewCancle and cancelPostImage can take it back during the 0.2 seconds.
    kit::RunLoop::main().performAfter(
        0.2,
        [weak] {
          if (auto page = weak.lock()) page->startPost();
        },
        weak.lock().get(), "startPost");
  });
  // Declining changes neither the slots nor errorArray_, so a later publish resumes with the
  // failed pictures.
  alert->setCancelButtonIndex(alert->addButtonWithTitle("取消", kit::AlertActionStyle::Cancel));
  alert->show();
}

void VZPostNewController::sendPost(const std::vector<Slot>& slots) {
  const auto util = VZStringUtil::shareInstance();
  json parameters = json::object();
  // The shop the post was started from or chosen for it; a shop the user owns is not put on a
  // post she did not start from it.
  if (util->isNONil(store_id_)) parameters["store_id"] = *store_id_;
  std::string tags;
  // Each tag is followed by "#", the last one included: "red" and "gel" become "red#gel#".
  for (const auto& tag : postTags()) tags += tag + "#";
  if (!tags.empty()) parameters["tags"] = tags;

  const std::string title = titleTextView_ ? titleTextView_->text() : std::string();
  const std::string body = inputTextView_ ? inputTextView_->text() : std::string();
  json slide = json::array();
  // Empty slots are skipped; the rest keep the order of the slots, which is the order of the
  // slides.
  for (const auto& slot : slots) {
    if (!slot) continue;
    slide.push_back({{"type", "image"},
                     {"file_id", slotText(*slot, "file_id")},
                     {"width", slotText(*slot, "width")},
                     {"height", slotText(*slot, "height")},
                     {"meta_id", slotText(*slot, "id")}});
  }
  // The keys do not follow the field names of the page: the title field goes to "topic_title" and
  // the body to "title".
  const json content = {{"topic_title", util->isNONil(title) ? title : std::string()},
                        {"title", util->isNONil(body) ? body : std::string()},
                        {"slide", slide}};
  // Sent as a string holding serialized JSON, not as a nested object.
  parameters["post_content"] = content.dump();
  // Kept for shareNewPost, which falls back on it when there is no body field.
  postText_ = body;

  createPostModel();
  // Raised before the request and lowered by postSucceeded, postFailed or cancelPostImage.
  isCreating_ = true;
  const auto weak = weakSelf<VZPostNewController>();
  postService_->sendNewPostWithDictionary(
      parameters,
      [weak](const std::string&, const json& response) {
        if (auto page = weak.lock()) page->postSucceeded(response);
      },
      [weak](const std::optional<kit::Error>& error, const json& response) {
        if (auto page = weak.lock()) page->postFailed(error, response);
      });
}

void VZPostNewController::postSucceeded(const json& response) {
  isCreating_ = false;
  hidLoadingView(*this);
  MobClick::event("publishSucc");
  const auto created = response.is_object() ? response.find("content") : response.end();
  // Sharing comes before closeAfterPost because it reads the page's toggles, fields and pictures.
  // A reply without a content object shares an empty one, whose id and image then read "(null)".
  shareNewPost(created != response.end() && created->is_object() ? *created : json::object());
  showErrorTip(*this, isTopical_ ? "话题发表成功,正在等待审核" : "帖子发表成功,正在等待审核");
  kit::NotificationCenter::defaultCenter().post("PostSuccessNotificationName");
  for (const char* name : {kDraftName, "money"}) {
    const std::string path = draftPath(name);
    if (kit::fs::exists(path)) kit::fs::remove(path);
  }
  closeAfterPost();
}

void VZPostNewController::closeAfterPost() {
  auto nav = navigationController();
  if (isTopical_ && nav) nav->popViewControllerAnimated(true);
  if (!nav) return;
  // A copy of the stack, so the indexes hold while screens are dismissed inside the loop.
  const auto stack = nav->viewControllers();
  bool closed = false;
  for (size_t i = 0; i < stack.size(); ++i) {
    const auto& screen = stack[i];
    auto isRoot = VZRoutes::photoLibraryIsRoot(screen);
    if (!isRoot) isRoot = VZRoutes::takePictureIsRoot(screen);
    // No value from either route means the screen is passed over. A value, even false, marks it as
    // one to close and rules out the plain pop at the end.
    if (!isRoot) continue;
    closed = true;
    if (*isRoot) {
      auto root = VZRoutes::rootTabBarController();
      if (!root) continue;
      root->dismissViewControllerAnimated(true);
      VZRoutes::selectPreviousTab();
    } else if (auto own = screen->navigationController(); own && own->presentingViewController()) {
      own->dismissViewControllerAnimated(true);
      VZRoutes::hidesTabBar(true, true);
    } else if (i > 0) {
      // Pushed in a stack nobody presented: back to the screen that opened the picker.
      nav->popToViewController(stack[i - 1], true);
      return;
    }
  }
  // The page pushed in a plain navigation stack goes back to the screen that opened it.
  if (!closed && !isTopical_ && stack.size() > 1 && stack.back().get() == this) nav->popViewControllerAnimated(true);
}

void VZPostNewController::postFailed(const std::optional<kit::Error>& error, const json& response) {
  isCreating_ = false;
  MobClick::event("publishFail");
  hidLoadingView(*this);
  auto nav = navigationController();
  // The error is shown only while a publish page is on top, so a user who has moved to another
  // screen is not interrupted.
  if (nav && std::dynamic_pointer_cast<VZPostNewController>(nav->topViewController()))
    showNetWrokError(error, response);
}

void VZPostNewController::loadingViewCancle() {
  hidLoadingView(*this);
  kit::NotificationCenter::defaultCenter().post("CancelPostImageSuccessNotificationName");
  if (postService_ && postService_->isLoading()) postService_->cancel();
  kit::RunLoop::main().cancelPerforms(this, "startPost");
  kit::RunLoop::main().cancelPerforms(this, "sendPost");
}

// Leaves the publish resumable. If 2 of 5 pictures were accepted before the cancel, errorArray_
// still holds 3, and the next startPost sends just those.
void VZPostNewController::cancelPostImage() {
  if (postService_) postService_->cancel();
  isCancel_ = false;
  kit::RunLoop::main().cancelPerforms(this, "startPost");
  // Cancelled requests never answer: the round and the creation end here, and what the answers
  // already left in the slots and the pending list stays.
  round_.reset();
  isCreating_ = false;
}
