// The evaluation page's submission: the upload run of the photos (one at a time, from the last to
// the first), the retry prompt, the cancel, and the evaluation request with what follows it.
#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "evaluation/VZEditEvaluateController.h"
#include "evaluation/VZEvaluteResultController.h"
#include "foundation/values/VZIndex.h"
#include "foundation/values/VZStringUtil.h"
#include "foundation/views/UIViewController+HUD.h"
#include "kit/controls/AlertView.h"
#include "kit/core/Guard.h"
#include "kit/core/Notification.h"
#include "kit/core/RunLoop.h"
#include "kit/screens/NavigationController.h"
#include "lq/Convert.h"
#include "post/service/VZPostService.h"
#include "shop/VZShopService.h"
#include "ui/controls/VZBasetTextView.h"
#include "umeng/MobClick.h"

using json = nlohmann::json;

namespace {

const char* const kSending = "发送中。。。";
// The name of the delayed retry. postImageFailed schedules it under this name together with the
// page, and cancelPostImage must use the same pair to find it.
const char* const kRetryAction = "startUploadImages";

// The automatic text of an evaluation without one, from the average of its four grades.
std::string automaticText(double average) {
  // Both bounds are exclusive: grades of 4, 4, 4 and 4 average 4 and give "中评", while 5, 4, 4 and
  // 4 average 4.25 and give "好评". An average of exactly 2.5 gives "差评".
  if (average > 4) return "好评";
  if (average > 2.5) return "中评";
  return "差评";
}

std::string gradeText(double grade) {
  char text[16];
  std::snprintf(text, sizeof text, "%0.1f", grade);
  return text;
}

// A member as "%@" prints it ("(null)" when missing).
std::string described(const json& record, const char* key) {
  const auto it = record.find(key);
  return it == record.end() ? std::string("(null)") : lq::convert::describe(*it);
}

}  // namespace

void VZEditEvaluateController::createPostModel() {
  if (postService_) return;
  postService_ = kit::make<VZPostService>();
  postService_->init();
}

void VZEditEvaluateController::photosChanged() {
  // The request carries exactly the photos of the grid: what was uploaded before is sent again.
  photoIDs_.clear();
  errorArray_.clear();
  uploadImageSuccess_ = false;
  // An upload run under way is given up: its answers no longer count.
  if (submitting_ && loading_) {
    // Raising run_ makes the pending answer stale, so uploadAnswered drops it. An evaluation
    // request already sent, or a retry still waiting, has loading_ false and is left alone; such a
    // retry then finds errorArray_ empty and takes the whole grid.
    ++run_;
    loading_ = false;
    submitting_ = false;
    hidLoadingView(*this);
  }
}

void VZEditEvaluateController::startUploadImages() {
  // One tap sends at most one evaluation: taps while a submission is under way are ignored.
  if (submitting_) return;
  runUploads();
}

// Starts or resumes a run. The early exits for an empty grid or a missing network leave
// submitting_ untouched, so callers must enter with it false, or the page would ignore later taps.
void VZEditEvaluateController::runUploads() {
  if (inputTextView_) inputTextView_->resignFirstResponder();
  // The photos are already uploaded when just the evaluation request failed before, so this
  // attempt repeats the request alone.
  if (uploadImageSuccess_) {
    submitting_ = true;
    showLoadingView(*this, std::string(kSending));
    summitEvaluate();
    return;
  }
  if (postArray_.empty()) {
    showErrorTip(*this, "您还没有选择图片");
    return;
  }
  if (!checkNetWork()) {
    showErrorTip(*this, "您当前没有网络,请检查您的网络!~");
    return;
  }
  submitting_ = true;
  showLoadingView(*this, std::string(kSending));
  MobClick::event("clicked_Publish_Btn");
  createPostModel();
  // Despite its name, the flag is true for a run that may go on; cancelPostImage sets it to false.
  isCancel_ = true;
  // A non-empty errorArray_ holds what an earlier run left over, so photoIDs_ is kept and just the
  // rest is sent. With five photos of which two failed, three records stay and two uploads follow.
  if (errorArray_.empty()) {
    errorArray_ = postArray_;
    photoIDs_.clear();
  }
  const uint64_t run = ++run_;
  uploadNext(run, static_cast<int64_t>(errorArray_.size()) - 1);
}

// Takes one step of the run: it starts the upload at index, and uploadAnswered comes back here
// with index - 1 until -1 ends the run. A stale run number stops the chain.
void VZEditEvaluateController::uploadNext(uint64_t run, int64_t index) {
  if (run != run_) return;
  if (index < 0) {
    runEnded(run);
    return;
  }
  loading_ = true;
  const auto& photo = errorArray_[static_cast<size_t>(index)];
  auto data = photo ? kit::jpegRepresentation(*photo, 0.5) : std::nullopt;
  if (!data) {
    // A photo that cannot be encoded is a failed upload.
    uploadAnswered(run, index, nullptr);
    return;
  }
  postService_->setImageDataForUpLoading(std::move(*data));
  // The callbacks hold the page weakly, so a pending upload does not keep it alive, and they carry
  // run and index to tell which photo the answer is for.
  const auto weak = weakSelf<VZEditEvaluateController>();
  postService_->sendImageWithRetryDictionary(
      nullptr,
      [weak, run, index](const std::string&, const json& response) {
        auto page = weak.lock();
        if (!page) return;
        const auto it = response.is_object() ? response.find("content") : response.end();
        page->uploadAnswered(run, index, it != response.end() ? &*it : nullptr);
      },
      [weak, run, index](const std::optional<kit::Error>&, const json&) {
        if (auto page = weak.lock()) page->uploadAnswered(run, index, nullptr);
      });
}

// Files the answer for one photo and moves on, whether it succeeded or not. Going from last to
// first keeps the indexes valid while photos are erased: with A, B, C, C succeeds and leaves A, B;
// B fails and stays; A succeeds, and the run ends with B alone in errorArray_.
void VZEditEvaluateController::uploadAnswered(uint64_t run, int64_t index, const json* record) {
  if (run != run_) return;
  loading_ = false;
  // An answer without a usable file id is a failed upload.
  const bool usable = record && record->is_object() && record->contains("file_id") &&
                      VZStringUtil::shareInstance()->isNONil(lq::convert::textOf((*record)["file_id"]));
  if (usable && vzindex::within(errorArray_, index)) {
    // The photo has to be copied before the erase removes it from errorArray_;
    // evaluationParameters later finds the record through it.
    photoIDs_.emplace_back(errorArray_[static_cast<size_t>(index)], *record);
    errorArray_.erase(errorArray_.begin() + index);
  }
  uploadNext(run, index - 1);
}

// submitting_ stays true on the way into the evaluation request, whose answer clears it. With
// photos left over it is cleared here, because the prompt's button does nothing while it is set.
void VZEditEvaluateController::runEnded(uint64_t run) {
  if (run != run_) return;
  if (!isCancel_) {
    submitting_ = false;
    return;
  }
  if (errorArray_.empty()) {
    uploadImageSuccess_ = true;
    summitEvaluate();
    return;
  }
  uploadImageSuccess_ = false;
  submitting_ = false;
  postImageFailed(std::to_string(errorArray_.size()));
}

void VZEditEvaluateController::postImageFailed(const std::string& count) {
  if (count == "0") return;
  hidLoadingView(*this);
  auto alert = kit::make<kit::AlertView>();
  alert->initWithTitle("发送错误", "有" + count + "张图片没有发送成功,要尝试再发一次吗？", {}, std::nullopt, {});
  const auto weak = weakSelf<VZEditEvaluateController>();
  alert->addButtonWithTitle("确定", kit::AlertActionStyle::Default, [weak] {
    auto page = weak.lock();
    if (!page || page->submitting_) return;
    // The run is under way from this tap on; its uploads start after a short delay.
    page->submitting_ = true;
    kit::RunLoop::main().performAfter(
        0.2,
        [weak] {
          auto later = weak.lock();
          if (!later) return;
          later->submitting_ = false;
          later->runUploads();
        },
        page.get(), kRetryAction);
  });
  alert->setCancelButtonIndex(alert->addButtonWithTitle("取消", kit::AlertActionStyle::Cancel));
  alert->show();
}

// Stops the run but keeps its records and leftover photos, so a later submission resumes from
// there. A retry still waiting for its delay is removed too, or it would start a new run after the
// cancel.
void VZEditEvaluateController::cancelPostImage() {
  if (postService_) postService_->cancel();
  kit::RunLoop::main().cancelPerforms(this, kRetryAction);
  isCancel_ = false;
  loading_ = false;
  // The run stops here: no more uploads, no request and no prompt.
  ++run_;
  submitting_ = false;
}

json VZEditEvaluateController::evaluationParameters() const {
  static const char* const kKeys[] = {"server_grade", "effect_grade", "image_grade", "punctual_grade"};
  const auto grade = grades();
  json parameters = json::object();
  double sum = 0;
  // kKeys must stay in the order of grades(), as both are read with the same index.
  for (size_t i = 0; i < grade.size(); ++i) {
    parameters[kKeys[i]] = gradeText(grade[i]);
    sum += grade[i];
  }
  const auto util = VZStringUtil::shareInstance();
  const std::string written = inputTextView_ ? inputTextView_->text() : std::string();
  const std::string content = util->isNONil(written) ? written : automaticText(sum / 4);
  parameters["evaluation_content"] = content;
  if (util->isNONil(order_id_)) parameters["order_id"] = *order_id_;
  // One slide per photo of the grid, in grid order; equal records once.
  json slide = json::array();
  std::vector<json> sent;
  // Walks the grid because photoIDs_ is in upload order: for a grid A, B, C it can hold C, B, A. A
  // photo without a record is skipped, and a photo placed twice finds the same record and yields
  // one slide.
  for (const auto& photo : postArray_) {
    const auto it = std::find_if(photoIDs_.begin(), photoIDs_.end(), [&](const auto& p) { return p.first == photo; });
    if (it == photoIDs_.end() || std::find(sent.begin(), sent.end(), it->second) != sent.end()) continue;
    sent.push_back(it->second);
    slide.push_back({{"type", "image"},
                     {"file_id", described(it->second, "file_id")},
                     {"width", described(it->second, "width")},
                     {"height", described(it->second, "height")},
                     {"meta_id", described(it->second, "id")}});
  }
  // The post travels as a JSON string inside the form; requestSucceeded parses it again to get the
  // slides.
  parameters["post_content"] = json{{"title", content}, {"slide", slide}}.dump();
  return parameters;
}

void VZEditEvaluateController::summitEvaluate() {
  createModel();
  const json parameters = evaluationParameters();
  MobClick::event("commentBtn_Clicked");
  const auto weak = weakSelf<VZEditEvaluateController>();
  // The success callback keeps a copy of the parameters, so the result page gets the text as sent
  // even if it was edited since.
  shopService_->createEvaluation(
      parameters,
      [weak, parameters](const std::string&, const json& response) {
        if (auto page = weak.lock()) page->requestSucceeded(response, parameters);
      },
      [weak](const std::optional<kit::Error>& error, const json& response) {
        if (auto page = weak.lock()) page->requestFailed(error, response);
      });
}

void VZEditEvaluateController::requestSucceeded(const json& response, const json& parameters) {
  submitting_ = false;
  hidLoadingView(*this);
  submissionFinished(true);
  json postId;
  if (response.is_object()) {
    const json& post = response.value("content", json::object());
    if (post.is_object() && post.contains("post") && post["post"].is_object() && post["post"].contains("post_id"))
      postId = post["post"]["post_id"];
  }
  if (type_ == 2) {
    kit::NotificationCenter::defaultCenter().post("EvalutionSuccessNotificationName");
    goBack();
    return;
  }
  json shareDic = {{"order_id", order_id_ ? json(*order_id_) : json()},
                   {"post_id", lq::convert::describe(postId)},
                   {"post_arr", json::parse(parameters["post_content"].get<std::string>())["slide"]},
                   {"post_content", parameters["evaluation_content"]},
                   {"store_logo", storeLogo_ ? json(*storeLogo_) : json()},
                   {"store_name", storeName_ ? json(*storeName_) : json()}};
  auto result = kit::make<VZEvaluteResultController>();
  result->initWithShowBackButton(true);
  result->setShareDic(std::move(shareDic), postArray_);
  if (auto nav = navigationController()) nav->pushViewController(result, true);
}

void VZEditEvaluateController::requestFailed(const std::optional<kit::Error>& error, const json& response) {
  submitting_ = false;
  hidLoadingView(*this);
  auto nav = navigationController();
  // The error is shown if this page is the visible one; the delegate is told in either case.
  if (nav && nav->visibleViewController().get() == this) showNetWrokError(error, response);
  submissionFinished(false);
}

void VZEditEvaluateController::submissionFinished(bool succeeded) {
  // Holds the page for the length of the call, since the delegate may release its last other
  // owner; d does the same for the delegate.
  auto keep = self<VZEditEvaluateController>();
  auto d = delegate();
  if (!d) return;
  if (succeeded) {
    json content{{"order_Id", order_id_.value_or("")}};
    d->evalutionCallBackWithCode(1, &content);
  } else {
    d->evalutionCallBackWithCode(0, nullptr);
  }
}
