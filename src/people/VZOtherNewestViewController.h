#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/Forward.h"
#include "people/VZNewOtherHeaderView.h"
#include "ui/base/VZBaseVC.h"
#include "ui/controls/VZSegmentControl.h"
#include "ui/lists/VZFeedViewDelegate.h"

class VZFeedView;
class VZUserInfoItem;

// Another user's page: the header (avatar over the blurred cover, nick, badges, counts, message
// and follow buttons, the shop block of a shop owner) above one waterfall list with the tabs
// "TA的秀" (posts, 15 a page) and "TA的相册" (albums, whole), and a bar floating over the top that
// turns white with the nick once the list is scrolled 70 points. Only the given user's `user_id`
// need be set before it is pushed; every load asks for the profile and the shown tab's list.
class VZOtherNewestViewController : public VZBaseVC,
                                    public VZFeedViewDelegate,
                                    public VZSegmentControlDelegate,
                                    public VZNewOtherHeaderViewDelegate {
 public:
  ~VZOtherNewestViewController() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void createModel() override;

  const std::shared_ptr<VZUserInfoItem>& otherUserInforItem() const { return otherUserInforItem_; }
  void setOtherUserInforItem(std::shared_ptr<VZUserInfoItem> item) { otherUserInforItem_ = std::move(item); }

  void setupFeedView();
  void createHeaderViewForFeed(const kit::Rect& frame);
  void selectedSegment(VZSegmentControl& control);
  std::optional<long> positionForBar(VZSegmentControl& bar) override;
  // Reloads the profile alone (signed in only) and refills the header.
  void getUserInfor();
  // Fills the header from a profile; none changes nothing.
  void fillObject(const std::shared_ptr<VZUserInfoItem>& user);
  // The floating bar for the list's vertical offset.
  void contentOffsetChanged(double offsetY);

  // The list.
  void onFeedViewLoadData() override;
  void onFeedViewLoadMoreData() override;
  void didSelectCell(VZFeedView& feedView, lq::WaterfallGridCell& cell, int64_t index) override;
  void onFeedViewBottomClick(const std::shared_ptr<kit::Object>& item) override;

  // The header's taps and the shop block's.
  void clickHeaderImageView() override;
  void clickLikedButton() override;
  void clickFansButton() override;
  void clickFellowButton() override;
  void clickPostMessageButton() override;
  void clickFellowOtherButton() override;
  void shopTapGesture();

  const std::shared_ptr<VZUserService>& userService() const { return userService_; }
  const std::shared_ptr<VZFeedView>& feedView() const { return feedView_; }
  const std::shared_ptr<kit::View>& headerBackView() const { return headerBackView_; }
  const std::shared_ptr<VZNewOtherHeaderView>& headerView() const { return headerView_; }
  const std::shared_ptr<VZSegmentControl>& segmentControl() const { return segmentControl_; }
  bool isShowAlbum() const { return isShowAlbum_; }
  const std::shared_ptr<kit::View>& backAndShareView() const { return backAndShareView_; }
  const std::shared_ptr<kit::Button>& leftButton() const { return leftButton_; }
  const std::shared_ptr<kit::Label>& nameLabel() const { return nameLabel_; }
  const std::shared_ptr<kit::View>& lineView() const { return lineView_; }

 private:
  // The shown user's id as text, "(null)" without one.
  std::string userIdText() const;
  bool hasUserId() const;
  void loadProfile(bool endsLoadMoreOnFailure);
  void loadPosts(bool loadMore);
  void loadAlbums();
  // A failed request: the base screen's message while a page of this kind is on top.
  void reportFailure(const std::optional<kit::Error>& error, const nlohmann::json& response);
  void follow(int64_t followType);

  std::shared_ptr<VZUserInfoItem> otherUserInforItem_;
  std::shared_ptr<VZUserService> userService_;
  std::shared_ptr<VZFeedView> feedView_;
  std::shared_ptr<kit::View> headerBackView_;
  std::shared_ptr<VZNewOtherHeaderView> headerView_;
  std::vector<std::string> menuItmes_;
  std::shared_ptr<VZSegmentControl> segmentControl_;
  bool isShowAlbum_ = false;
  // Moves on with every list request; an answer of an older one is dropped.
  uint64_t listRequest_ = 0;
  bool edgeSwipeFirst_ = false;
  std::shared_ptr<kit::View> backAndShareView_;
  std::shared_ptr<kit::Button> leftButton_;
  std::shared_ptr<kit::Label> nameLabel_;
  std::shared_ptr<kit::View> lineView_;
};
