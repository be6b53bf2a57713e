#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "post/comments/VZCustomKeyBoardVCDelegate.h"
#include "ui/base/VZTableBaseVC.h"
#include "ui/post/VZCommentFirstLevelCellDelegate.h"

class VZNewCommentItem;
class VZPostService;

// "评论列表": every comment of one post, floor by floor with the replies nested under each, 11
// floors a page, with pull-to-refresh and load-more. A floor's row replies to it, a reply row
// replies to that reply, the avatar opens the writer's page and "举报" reports the floor.
class VZNewCommentVC : public VZTableBaseVC, public VZCommentFirstLevelCellDelegate, public VZCustomKeyBoardVCDelegate {
 public:
  static constexpr const char* kCellIdentifier = "NewCOmmentVCfirstCellReuse";

  void viewDidLoad() override;
  PageAppearance pageAppearance() const override;
  void createModel() override;
  void startRefresh() override;
  void loadData() override;
  void loadMoreData() override;

  int64_t numberOfRowsInSection(kit::TableView&, int64_t) override;
  std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
  std::optional<double> heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
  void didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;

  // VZCommentFirstLevelCellDelegate
  void commentCellHeaderTapWithCommentItem(const std::shared_ptr<VZNewCommentItem>& comment) override;
  void replySecondaryCommentWithCommentItem(const std::shared_ptr<VZNewCommentItem>& comment, int64_t index) override;
  void reportOfCommentFirstLevelWithCommentItem(const std::shared_ptr<VZNewCommentItem>& comment) override;
  // VZCustomKeyBoardVCDelegate
  bool sendCommentSuccessed() override;
  bool sendCommentFailedWithError(const std::optional<kit::Error>& error, const nlohmann::json& response) override;

  const std::optional<std::string>& postId() const { return postId_; }
  void setPostId(std::optional<std::string> id) { postId_ = std::move(id); }
  const std::vector<std::shared_ptr<VZNewCommentItem>>& commentItemArray() const { return commentItemArray_; }
  const std::shared_ptr<VZPostService>& postService() const { return postService_; }

 private:
  bool canReply();
  void requestPage(bool loadMore);
  void openComposer(const std::shared_ptr<VZNewCommentItem>& comment, const std::string& prompt,
                    std::optional<int64_t> childIndex);
  std::optional<std::string> postId_;
  std::vector<std::shared_ptr<VZNewCommentItem>> commentItemArray_;
  std::shared_ptr<VZPostService> postService_;
};
