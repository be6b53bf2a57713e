/*
 * Builds a form that names the reported user and content, offers three reasons and sends the
 * report. The reason view calls selectDrawBackReason, which keeps the choice until the button runs
 * onCompleteBtnClick. That method checks the reason, the network and the id in this order and
 * sends only if all three are there. Success closes the screen; a failure shows the error and
 * leaves the form and the choice in place.
 */
#include "post/comments/VZReportViewController.h"

#include <nlohmann/json.hpp>

#include "foundation/values/VZStringUtil.h"
#include "foundation/values/VZSystemVersion.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/UIViewController+HUD.h"
#include "foundation/views/VZFont.h"
#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/core/Guard.h"
#include "kit/system/Device.h"
#include "post/service/VZPostService.h"
#include "service/VZServices.h"
#include "service/records/VZCommentInfoItem.h"
#include "service/records/VZNewCommentItem.h"
#include "service/records/VZNewPostDetail1Item.h"
#include "service/records/VZUserInfoItem.h"
#include "ui/controls/VZFeedViews.h"
#include "ui/order/drawbackReason.h"

using json = nlohmann::json;

// The type and the reported item must be set before the view loads, because the labels read them
// only once, here.
void VZReportViewController::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  setTitle("举报");
  createModel();
  const double w = view()->bounds().size.width;
  // From system 7 on the view starts beneath the 64 points of status and navigation bar, so 64 is
  // added to the same 10-point margin.
  const double y = vzsystem::isSystem7OrLater() ? 74 : 10;
  const bool isPost = viewType_ == 0;
  // The choice produces a temporary pointer, which the const reference keeps alive until the
  // method ends.
  const auto& user =
      isPost ? (postItem_ ? postItem_->user_info : nullptr) : (commentItem_ ? commentItem_->user_info : nullptr);
  lblName_ = vzfeed::child<kit::Label>(view(), {15, y, w - 30, 20});
  lblName_->setFont(vzfont::appFont(13));
  lblName_->setText("您要举报@" + (user ? user->user_nick().value_or("") : std::string()));
  lblSource_ = vzfeed::child<kit::Label>(view(), {15, y + 20 + 4, w - 30, 20});
  lblSource_->setFont(vzfont::appFont(13));
  const auto& info = commentItem_ ? commentItem_->comment_info : nullptr;
  lblSource_->setText(isPost ? "的图片" : (info ? info->comment_content.value_or("") : ""));
  reasonView_ = kit::make<drawbackReason>();
  reasonView_->initWithFrame({15, lblSource_->frame().maxY() + 10, w - 30, 100});
  reasonView_->setDelegate(weakSelf<VZReportViewController>());
  reasonView_->setSupportMultiple(false);
  reasonView_->setReasonArray({"广告", "色情", "敏感内容"});
  view()->addSubview(reasonView_);
  completeBtn_ = kit::Button::buttonWithType(kit::ButtonType::Custom);
  // Each part is placed below the one before. With y = 74 the name starts at 74, the source at 98
  // and the reasons at 128; if the reason view keeps its height of 100, the button starts at 243.
  completeBtn_->setFrame({15, reasonView_->frame().maxY() + 15, w - 30, 44});
  completeBtn_->setBackgroundColor(colorWithHex(0xFF4770));
  completeBtn_->layer()->setCornerRadius(2);
  completeBtn_->setTitle("举报", kit::ControlStateNormal);
  completeBtn_->setTitleColor(kit::Color::white(1), kit::ControlStateNormal);
  completeBtn_->addTarget(
      this, std::function<void()>(kit::guard(weakSelf<VZReportViewController>(), [this] { onCompleteBtnClick(); })),
      kit::ControlEventTouchUpInside);
  view()->addSubview(completeBtn_);
}

void VZReportViewController::createModel() {
  vzservices::madeOnce(postService_);
}

void VZReportViewController::goBack() {
  dismissViewControllerAnimated(true);
}

bool VZReportViewController::selectDrawBackReason(const std::string& reason, bool selected) {
  // Any deselect call clears the stored reason, whichever reason it names, and sending is then
  // refused until one is picked again.
  report_content_ = selected ? std::optional<std::string>(reason) : std::nullopt;
  return true;
}

// The post's id (type 0) or the reported comment's main comment id, as text.
std::optional<std::string> VZReportViewController::reportId() const {
  if (viewType_ == 0) {
    if (postItem_ && postItem_->post_id) return std::to_string(*postItem_->post_id);
    return std::nullopt;
  }
  // A comment has no fallback: without a main comment id there is no report id, even if the
  // comment itself is set.
  if (commentItem_ && commentItem_->comment_info && commentItem_->comment_info->main_comment_id)
    return std::to_string(*commentItem_->comment_info->main_comment_id);
  return std::nullopt;
}

void VZReportViewController::onCompleteBtnClick() {
  // Also protects the dereference of report_content_ in the parameters below.
  if (!VZStringUtil::shareInstance()->isNONil(report_content_)) {
    showErrorTip(*this, "请选择举报内容");
    return;
  }
  if (!checkNetWork()) {
    showNoNetTip();
    return;
  }
  // Opened without a post or a comment there is nothing to report.
  auto id = reportId();
  if (!id) {
    showErrorTip(*this, "举报失败");
    return;
  }
  // The id and the type travel as text. Type 0 is sent as "1", and every other type as "2".
  json parameters = {
      {"report_content", *report_content_}, {"report_id", *id}, {"report_type", viewType_ == 0 ? "1" : "2"}};
  auto weak = weakSelf<VZReportViewController>();
  // The answer can arrive after the screen is closed, so both handlers, which capture a raw this,
  // are bound to a weak reference.
  postService_->reportPost(parameters,
                           kit::guard(weak,
                                      [this](const std::string&, const json&) {
                                        showErrorTip(*this, "举报成功");
                                        goBack();
                                      }),
                           kit::guard(weak, [this](const std::optional<kit::Error>& error, const json& response) {
                             showNetWrokError(error, response);
                           }));
}
