/*
 * Declares a report form that works on inputs set from outside. The opener sets the type and the
 * matching item before the view loads; the form then stores the picked reason and sends it
 * together with the id taken from that item.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "kit/Forward.h"
#include "ui/base/VZBaseVC.h"
#include "ui/controls/customDelegate.h"

class drawbackReason;
class VZNewCommentItem;
class VZNewPostDetail1Item;
class VZPostService;

// "举报": reports a post's pictures (type 0) or a comment (any other type) for one of three
// reasons. Presented in a navigation controller; going back dismisses it.
class VZReportViewController : public VZBaseVC, public customDelegate {
 public:
  void viewDidLoad() override;
  void createModel() override;
  // Also runs after a successful report, so both ways out of the screen are the same.
  void goBack() override;

  void onCompleteBtnClick();
  bool selectDrawBackReason(const std::string& reason, bool selected) override;

  int64_t viewType() const { return viewType_; }
  // Only 0 or not 0 matters. The default is 0, so whoever reports a comment must set another
  // value.
  void setViewType(int64_t t) { viewType_ = t; }
  const std::shared_ptr<VZNewPostDetail1Item>& postItem() const { return postItem_; }
  void setPostItem(std::shared_ptr<VZNewPostDetail1Item> item) { postItem_ = std::move(item); }
  const std::shared_ptr<VZNewCommentItem>& commentItem() const { return commentItem_; }
  void setCommentItem(std::shared_ptr<VZNewCommentItem> item) { commentItem_ = std::move(item); }
  const std::optional<std::string>& report_content() const { return report_content_; }
  const std::shared_ptr<kit::Label>& lblName() const { return lblName_; }
  const std::shared_ptr<kit::Label>& lblSource() const { return lblSource_; }
  const std::shared_ptr<drawbackReason>& reasonView() const { return reasonView_; }
  const std::shared_ptr<kit::Button>& completeBtn() const { return completeBtn_; }
  const std::shared_ptr<VZPostService>& postService() const { return postService_; }

 private:
  // Empty when the item that fits the type, or its id, is missing; the report is then not sent.
  std::optional<std::string> reportId() const;
  int64_t viewType_ = 0;
  std::shared_ptr<VZNewPostDetail1Item> postItem_;
  std::shared_ptr<VZNewCommentItem> commentItem_;
  // Empty until a reason is picked, and empty again after it is deselected.
  std::optional<std::string> report_content_;
  std::shared_ptr<kit::Label> lblName_, lblSource_;
  std::shared_ptr<drawbackReason> reasonView_;
  std::shared_ptr<kit::Button> completeBtn_;
  std::shared_ptr<VZPostService> postService_;
};
