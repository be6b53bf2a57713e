/*
 * Declares a grid screen whose three section counts come from numberOfFirstSection_,
 * nailFashionArray_ and topicArray_. loadData refreshes them, with featchTopicData as its second
 * step, and the grid overrides only read them. The cached follow feed is separate state:
 * getUserLocalFeeds fills it and a tap on the first row hands it on. createModel has to run before
 * either loading method.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/base/VZCollectionBaseVC.h"

// Forward declarations are enough, since the members hold these types only through shared_ptr.
class VZBannerItem;
class VZFeedItem;
class VZHomeService;
class VZPostService;
class VZTopicEntranceItem;
class VZUserService;

// The Find tab: "我的关注" (signed in only, with a mark for news of the follow feed), the fashion
// channels two to a row, and the topics three to a row. The shell creates it with
// initWithShowBackButton(false, true, true).
class VZFindVC : public VZCollectionBaseVC {
 public:
  ~VZFindVC() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  PageAppearance pageAppearance() const override;
  // Safe to repeat: existing services and filled name lists are kept.
  void createModel() override;
  void startRefresh() override;
  void loadData() override;
  // Called from loadData after the channel reply or its failure, and ends the pull-to-refresh in
  // both of its own outcomes.
  void featchTopicData();
  void onUserLoginSuccess();
  void onUserLoginOutSuccess();
  // Schedules reading the cached follow feed when the user has opened the follow list before.
  void checkUserLocalFeeds();
  // Does nothing when signed out; otherwise it replaces both feedsArray_ and feedsUser_.
  void getUserLocalFeeds();
  // The offline-cache key of the follow list's first page, as the service base stores it.
  static std::string followFeedCacheKey();
  static std::vector<std::shared_ptr<VZFeedItem>> converToFeedItem(const nlohmann::json& content);

  // Fixed at three: an empty section keeps its index, so the section numbers tested in the
  // callbacks stay valid.
  int64_t numberOfSectionsInCollectionView(kit::CollectionView&) override { return 3; }
  int64_t numberOfItemsInSection(kit::CollectionView&, int64_t section) override;
  std::shared_ptr<kit::CollectionViewCell> cellForItemAtIndexPath(kit::CollectionView&, const kit::IndexPath&) override;
  std::shared_ptr<kit::CollectionReusableView> viewForSupplementaryElementOfKind(kit::CollectionView&,
                                                                                 const std::string& kind,
                                                                                 const kit::IndexPath&) override;
  std::optional<kit::Size> sizeForItemAtIndexPath(kit::CollectionView&, kit::CollectionViewLayout&,
                                                  const kit::IndexPath&) override;
  std::optional<kit::EdgeInsets> insetForSectionAtIndex(kit::CollectionView&, kit::CollectionViewLayout&,
                                                        int64_t) override;
  std::optional<double> minimumLineSpacingForSectionAtIndex(kit::CollectionView&, kit::CollectionViewLayout&,
                                                            int64_t) override;
  std::optional<double> minimumInteritemSpacingForSectionAtIndex(kit::CollectionView&, kit::CollectionViewLayout&,
                                                                 int64_t) override;
  std::optional<kit::Size> referenceSizeForHeaderInSection(kit::CollectionView&, kit::CollectionViewLayout&,
                                                           int64_t) override;
  std::optional<kit::Size> referenceSizeForFooterInSection(kit::CollectionView&, kit::CollectionViewLayout&,
                                                           int64_t) override;
  void didSelectItemAtIndexPath(kit::CollectionView&, const kit::IndexPath&) override;

  const std::shared_ptr<VZPostService>& postService() const { return postService_; }
  const std::shared_ptr<VZHomeService>& homeService() const { return homeService_; }
  const std::vector<std::shared_ptr<VZTopicEntranceItem>>& topicArray() const { return topicArray_; }
  const std::vector<std::shared_ptr<VZBannerItem>>& nailFashionArray() const { return nailFashionArray_; }
  const std::vector<std::shared_ptr<VZFeedItem>>& feedsArray() const { return feedsArray_; }
  // Null when the follow status reply was empty or its first entry carries the stored stamp.
  const std::shared_ptr<VZFeedItem>& firstFeedItem() const { return firstFeedItem_; }

 private:
  bool isVisibleScreen();
  // Silent unless a Find screen is the visible one.
  void showError(const std::optional<kit::Error>& error, const nlohmann::json& response);
  static double heightScale();

  std::shared_ptr<VZPostService> postService_;
  std::shared_ptr<VZHomeService> homeService_;
  std::shared_ptr<VZUserService> userService_;
  // Replaced whole on success and kept on failure, like nailFashionArray_.
  std::vector<std::shared_ptr<VZTopicEntranceItem>> topicArray_;
  std::vector<std::shared_ptr<VZBannerItem>> nailFashionArray_;
  // Local placeholder picture names, matched to the loaded items by row; rows past the end have
  // none.
  std::vector<std::string> nailFashionDefaultArray_, topicDefaultArray_;
  std::vector<std::shared_ptr<VZFeedItem>> feedsArray_;
  std::optional<std::string> feedsUser_;  // whose cached follow feed feedsArray_ holds
  // Holds 0 or 1, following the login state, and is cast to an integer for the grid.
  double numberOfFirstSection_ = 0;
  std::shared_ptr<VZFeedItem> firstFeedItem_;
};
