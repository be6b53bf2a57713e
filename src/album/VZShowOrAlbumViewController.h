#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>

#include "album/VZCustomAlbumeAlterView.h"
#include "kit/Forward.h"
#include "lq/views/SwipeView.h"
#include "ui/base/VZBaseVC.h"
#include "ui/controls/VZMyVoucherSelectHeader.h"
#include "ui/lists/VZFeedViewDelegate.h"
#include "ui/photo/VZSelectImageTypeViewDelegate.h"

class VZAlbumService;
class VZCollectAlbumVC;
class VZFeedList;
class VZSelectImageTypeView;
class VZSingleCollectItem;
class VZUserInfoItem;

// A user's own posts or collections. Type 0, "我的秀": the user's posts in the two-column list
// (15 a page), reloaded on login, publishing and deleting, with a camera button that starts a new
// post from the camera or the photo library. Any other type, "我的收藏": the tabs "帖子" and "商品"
// over two pages, the album grid and the collected goods' web page.
class VZShowOrAlbumViewController : public VZBaseVC,
                                    public VZFeedViewDelegate,
                                    public VZSelectImageTypeViewDelegate,
                                    public VZCustomAlbumeAlterViewDelegate,
                                    public selectedHeaderDelegate,
                                    public lq::SwipeViewDataSource,
                                    public lq::SwipeViewDelegate {
 public:
  ~VZShowOrAlbumViewController() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void createModel() override;

  void setupFeedView();
  void setRightBtn();
  void createHeaderView();
  void createSwipeView();
  void onPostSuccess();
  // The page's empty view for a list: "您还没有帖子呢!~" (my posts) or "您还没创建相册呢!~", shown
  // when the list is empty and hidden otherwise.
  void checkNoData(const std::vector<std::shared_ptr<kit::Object>>& list);
  // A picture of the application's window.
  kit::ImagePtr bgimage() const;

  void onFeedViewLoadData() override;
  void onFeedViewLoadMoreData() override;
  void didSelectCell(VZFeedView& feedView, lq::WaterfallGridCell& cell, int64_t index) override;
  void onFeedViewBottomClick(const std::shared_ptr<kit::Object>& item) override;
  void onFeedViewAlbumBottomClick(const std::shared_ptr<kit::Object>& album) override;

  // The camera entry.
  void onRightBtnClick();
  void clickCamera() override;
  void clickAlbum() override;
  void goToLibrary();

  void clickOkButtonOfCustomTextField(const std::string& name, const std::string& detail) override;
  void clickCancleButtonOfCustomTextField() override;
  void deleteAlbum();

  // The collections layout's tabs and pages.
  void didSelectedItemIndex(long index) override;
  int64_t numberOfItemsInSwipeView(lq::SwipeView& swipeView) override;
  std::shared_ptr<kit::View> viewForItemAtIndex(lq::SwipeView& swipeView, int64_t index,
                                                std::shared_ptr<kit::View> reusingView) override;
  void swipeViewDidEndDecelerating(lq::SwipeView& swipeView) override;

  int64_t type() const { return type_; }
  void setType(int64_t v) { type_ = v; }
  const std::shared_ptr<VZUserInfoItem>& userInfoItem() const { return userInfoItem_; }
  void setUserInfoItem(std::shared_ptr<VZUserInfoItem> v) { userInfoItem_ = std::move(v); }
  const std::shared_ptr<VZFeedList>& feedView() const { return feedView_; }
  const std::shared_ptr<kit::Button>& rightBtn() const { return rightBtn_; }
  const std::shared_ptr<VZSelectImageTypeView>& selectImageTypeView() const { return selectImageTypeView_; }
  const std::shared_ptr<VZMyVoucherSelectHeader>& headerView() const { return headerView_; }
  const std::shared_ptr<lq::SwipeView>& swipeView() const { return swipeView_; }
  long pageIndex() const { return pageIndex_; }
  const std::shared_ptr<VZCollectAlbumVC>& collectAlbum() const { return collectAlbum_; }
  const std::shared_ptr<kit::ViewController>& webVC() const { return webVC_; }
  bool isCreateAlbum() const { return isCreateAlbum_; }

 private:
  void showError(const std::optional<kit::Error>& error, const nlohmann::json& response);
  bool canAsk() const;

  int64_t type_ = 0;
  std::shared_ptr<VZUserInfoItem> userInfoItem_;
  std::shared_ptr<VZFeedList> feedView_;
  std::shared_ptr<VZAlbumService> albumService_;
  std::shared_ptr<kit::Button> rightBtn_;
  std::shared_ptr<VZSelectImageTypeView> selectImageTypeView_;
  bool isCreateAlbum_ = false;
  std::shared_ptr<VZSingleCollectItem> item_;
  std::shared_ptr<VZMyVoucherSelectHeader> headerView_;
  std::shared_ptr<lq::SwipeView> swipeView_;
  long pageIndex_ = 0;
  std::shared_ptr<VZCollectAlbumVC> collectAlbum_;
  std::shared_ptr<kit::ViewController> webVC_;
};
