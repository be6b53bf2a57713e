#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>

#include "album/VZCustomAlbumeAlterView.h"
#include "kit/Forward.h"
#include "ui/base/VZBaseVC.h"
#include "ui/lists/VZFeedViewDelegate.h"

class VZAlbumService;
class VZFeedList;
class VZFeedView;
class VZSingleCollectItem;
class VZUserInfoItem;

// The user's album grid, "我的收藏": the albums of `userInfoItem` in two columns, a "新建" button
// along the bottom that opens the album form, the form again from an album's name bar to rename
// or delete it, and the album page from a tap on an album. It reloads after each change and
// whenever posts are added to an album anywhere.
class VZCollectAlbumVC : public VZBaseVC, public VZFeedViewDelegate, public VZCustomAlbumeAlterViewDelegate {
 public:
  ~VZCollectAlbumVC() override;
  void viewDidLoad() override;
  void createModel() override;
  void setupFeedView();

  void onFeedViewLoadData() override;
  void didSelectCell(VZFeedView& feedView, lq::WaterfallGridCell& cell, int64_t index) override;
  void onFeedViewBottomClick(const std::shared_ptr<kit::Object>& item) override;
  void onFeedViewAlbumBottomClick(const std::shared_ptr<kit::Object>& album) override;
  void onRightBtnClick();
  void clickOkButtonOfCustomTextField(const std::string& name, const std::string& detail) override;
  void clickCancleButtonOfCustomTextField() override;
  void deleteAlbum();

  const std::shared_ptr<VZUserInfoItem>& userInfoItem() const { return userInfoItem_; }
  void setUserInfoItem(std::shared_ptr<VZUserInfoItem> v) { userInfoItem_ = std::move(v); }
  const std::shared_ptr<VZFeedList>& feedView() const { return feedView_; }
  const std::shared_ptr<VZAlbumService>& albumService() const { return albumService_; }
  const std::shared_ptr<VZSingleCollectItem>& item() const { return item_; }
  bool isCreateAlbum() const { return isCreateAlbum_; }
  const std::shared_ptr<kit::Button>& createButton() const { return createButton_; }

 private:
  void showError(const std::optional<kit::Error>& error, const nlohmann::json& response);

  std::shared_ptr<VZUserInfoItem> userInfoItem_;
  std::shared_ptr<VZFeedList> feedView_;
  std::shared_ptr<VZAlbumService> albumService_;
  std::shared_ptr<VZSingleCollectItem> item_;
  bool isCreateAlbum_ = false;
  std::shared_ptr<kit::Button> createButton_;
};
