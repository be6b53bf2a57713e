#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "album/VZAlbumMoveDelegate.h"
#include "album/VZShopHeaderView.h"
#include "kit/Forward.h"
#include "ui/base/VZBaseVC.h"
#include "ui/lists/VZFeedViewDelegate.h"

class VZAlbumService;
class VZFeedList;
class VZFeedView;
class VZPostDetailItem;
class VZShopHeaderView;
class VZSingleAlbumItem;
class VZSingleCollectItem;
class VZUserInfoItem;

// The album page of the album `collectId`: its posts in the two-column list with pull-to-refresh
// and load-more, its description in a header on albums that are not the user's, and on the user's
// own albums an edit mode ("编辑") in which posts are selected and moved into another album or
// removed from this one.
class VZUserCollectVC : public VZBaseVC,
                        public VZFeedViewDelegate,
                        public HeaderViewDelegate,
                        public VZAlbumMoveDelegate {
 public:
  ~VZUserCollectVC() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void createModel() override;

  void setUpHeader();
  void fillHeaderData();
  void onFeedViewLoadData() override;
  void onFeedViewLoadMoreData() override;
  void didSelectCell(VZFeedView& feedView, lq::WaterfallGridCell& cell, int64_t index) override;
  void onFeedViewBottomClick(const std::shared_ptr<kit::Object>& item) override;
  void onUserHeaderTap() override;
  void moveCollectSuccess() override;

  // Edit mode: in, out, move the selection, remove the selection.
  void onRightBtnClick();
  void onLeftBtnClick();
  void onMiddleBtnClick();
  void onBottomBtnClick();
  void delteFromCollect();
  void deleteSuccess();
  void postEditNotification();

  const std::optional<std::string>& collectId() const { return collectId_; }
  void setCollectId(std::optional<std::string> value) { collectId_ = std::move(value); }
  const std::optional<std::string>& collectTitle() const { return collectTitle_; }
  void setCollectTitle(std::optional<std::string> value) { collectTitle_ = std::move(value); }
  // The album record of the opener's list (the album grid gives one).
  const std::shared_ptr<VZSingleCollectItem>& singleCollect() const { return singleCollect_; }
  void setSingleCollect(std::shared_ptr<VZSingleCollectItem> value) { singleCollect_ = std::move(value); }
  // Another user's album, and its owner.
  bool isFromOther() const { return isFromOther_; }
  void setIsFromOther(bool value) { isFromOther_ = value; }
  const std::shared_ptr<VZUserInfoItem>& userItem() const { return userItem_; }
  void setUserItem(std::shared_ptr<VZUserInfoItem> value) { userItem_ = std::move(value); }
  bool isOther() const { return isOther_; }
  bool isInEditing() const { return isInEditing_; }
  const std::shared_ptr<VZSingleAlbumItem>& collectItem() const { return collectItem_; }
  const std::shared_ptr<VZAlbumService>& albumService() const { return albumService_; }
  const std::shared_ptr<VZFeedList>& feedView() const { return feedView_; }
  const std::shared_ptr<VZShopHeaderView>& headerView() const { return headerView_; }
  const std::shared_ptr<kit::Button>& rightBtn() const { return rightBtn_; }
  const std::shared_ptr<kit::View>& topView() const { return topView_; }

 private:
  nlohmann::json albumQuery() const;
  // The owner is the signed-in user: the opener's owner record, else the answered record's.
  bool ownedBySignedInUser() const;
  // The edit button is offered on the user's own albums only.
  bool offersEditing() const;
  void updateRightBtn(bool hasPosts);
  void showError(const std::optional<kit::Error>& error, const nlohmann::json& response);
  void takeFirstPage(const std::vector<std::shared_ptr<VZPostDetailItem>>& posts);
  std::string shownTitle() const;

  std::optional<std::string> collectId_, collectTitle_;
  std::shared_ptr<VZSingleCollectItem> singleCollect_;
  bool isFromOther_ = false;
  std::shared_ptr<VZUserInfoItem> userItem_;
  bool isOther_ = true;
  bool isInEditing_ = false;
  bool hasPosts_ = false;
  std::shared_ptr<VZSingleAlbumItem> collectItem_;
  std::vector<std::shared_ptr<VZPostDetailItem>> userMoveData_;
  std::shared_ptr<VZAlbumService> albumService_;
  std::shared_ptr<VZFeedList> feedView_;
  std::shared_ptr<VZShopHeaderView> headerView_;
  std::shared_ptr<kit::Button> rightBtn_;
  std::shared_ptr<kit::View> topView_;
  std::shared_ptr<kit::BarButtonItem> savedLeftItem_;
};
