/*
 * Declares a table screen that remembers which post it is about, the people to show and the
 * service it uses. The refresh and load-more overrides stand beside one private request whose flag
 * tells the two apart. Readers get const references, so only the screen itself can change the
 * list.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/base/VZTableBaseVC.h"

// Forward declarations are enough here, because the members hold these types only through shared
// pointers.
class VZFansItem;
class VZPostService;

// "我们也喜欢Ta": every user who liked a post, 15 a page, with pull-to-refresh and load-more; a
// row opens the user's page.
class VZUserCommonLikeVC : public VZTableBaseVC {
 public:
  static constexpr const char* kCellIdentifier = "cellIdentifier";

  void viewDidLoad() override;
  void createModel() override;
  void startRefresh() override;
  void loadData() override;
  void loadMoreData() override;

  int64_t numberOfRowsInSection(kit::TableView&, int64_t) override;
  std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
  void didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;

  // Empty until a caller sets it.
  const std::optional<std::string>& postId() const { return postId_; }
  void setPostId(std::optional<std::string> id) { postId_ = std::move(id); }
  const std::vector<std::shared_ptr<VZFansItem>>& dataSource() const { return dataSource_; }
  const std::shared_ptr<VZPostService>& postService() const { return postService_; }

 private:
  void request(bool loadMore);
  std::vector<std::shared_ptr<VZFansItem>> dataSource_;
  std::shared_ptr<VZPostService> postService_;
  std::optional<std::string> postId_;
};
