/*
 * Gives the callbacks empty default bodies, so an owner overrides just those it acts on and a tap
 * it does not handle has no effect. The post page stores its owner as a weak pointer and locks it
 * on access, so being the delegate does not keep the owner alive.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Forward declarations are enough because the records are only passed as shared pointers; an
// override that reads one must include its header.
class VZImageItem;
class VZNewCommentItem;
class VZNewPostDetail1Item;
class VZShopProfileItem;
class VZUserInfoItem;

// What a post page forwards to its owner (the pager); the owner decides what opens.
class VZNewDetailViewControllerDelegate {
 public:
  virtual ~VZNewDetailViewControllerDelegate() = default;
  virtual void onDetailViewControllerFollowClick() {}
  virtual void onDetailViewControllerUserHeaderClick(const std::shared_ptr<VZUserInfoItem>& user) { (void)user; }
  // The index is signed and arrives unchecked, so an override has to test it against the list
  // before subscripting.
  virtual void onDetailViewControllerImageClickWithImageArray(const std::vector<std::shared_ptr<VZImageItem>>& images,
                                                              int64_t index) {
    (void)images, (void)index;
  }
  virtual void onDetailViewControllerTagClick(const std::string& tag) { (void)tag; }
  virtual void onDetailViewControllerStoreClick(const std::shared_ptr<VZShopProfileItem>& shop) { (void)shop; }
  virtual void onDetailViewControllerShareClick(const std::shared_ptr<VZNewPostDetail1Item>& post) { (void)post; }
  virtual void onDetailViewcontrollerLikeViewListClick() {}
  virtual void onDetailViewControllerLikeViewHeaderClick(const std::shared_ptr<VZUserInfoItem>& user) { (void)user; }
  virtual void onDetailViewControllerMoreCommentClick() {}
  virtual void onDetailViewControllerCommentHeaderClick(const std::shared_ptr<VZNewCommentItem>& comment) {
    (void)comment;
  }
  virtual void onDetailViewControllerIndexClick(const std::shared_ptr<VZNewCommentItem>& comment) { (void)comment; }
  virtual void onReplySecondaryCommentWith(const std::shared_ptr<VZNewCommentItem>& comment, int64_t index) {
    (void)comment, (void)index;
  }
  virtual void onReportCommentWith(const std::shared_ptr<VZNewCommentItem>& comment) { (void)comment; }
};
