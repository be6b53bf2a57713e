#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "kit/Forward.h"
#include "kit/graphics/Image.h"
#include "kit/media/ImagePickerController.h"
#include "photo/editing/photoEditingDelegate.h"
#include "post/comments/VZCustomKeyBoardVCDelegate.h"
#include "post/comments/YcKeyBoardViewDelegate.h"
#include "ui/base/VZBaseVC.h"
#include "ui/photo/VZSelectImageTypeViewDelegate.h"

class VZNewCommentItem;
class VZPostService;
class YcKeyBoardView;

// The overlay in which a comment on a post, a reply to a floor or a reply to one of its replies is
// written: a dimmed screen with the input bar riding on the keyboard. The opener lays its view over
// the window and keeps no reference; the composer keeps itself alive while its view is there.
// Send checks the network, the login and the text, uploads the pictures one after another,
// creates the comment with the ids that arrived and tells the delegate.
class VZCustomKeyBoardVC : public VZBaseVC,
                           public YcKeyBoardViewDelegate,
                           public VZSelectImageTypeViewDelegate,
                           public kit::ImagePickerControllerDelegate,
                           public photoEditingDelegate {
 public:
  static constexpr int64_t kMaximumLength = 200;
  static constexpr size_t kMaximumPictures = 9;
  static constexpr double kBarHeight = 94;

  ~VZCustomKeyBoardVC() override;
  void viewDidLoad() override;
  void createModel() override;
  void didReceiveMemoryWarning() override;

  // Opener's settings.
  std::shared_ptr<VZCustomKeyBoardVCDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<VZCustomKeyBoardVCDelegate> d) { delegate_ = std::move(d); }
  const std::optional<std::string>& postID() const { return postID_; }
  void setPostID(std::optional<std::string> id) { postID_ = std::move(id); }
  const std::optional<std::string>& placeHolder() const { return placeHolder_; }
  void setPlaceHolder(std::optional<std::string> text) { placeHolder_ = std::move(text); }
  bool isComment() const { return isComment_; }
  void setIsComment(bool v) { isComment_ = v; }
  const std::shared_ptr<VZNewCommentItem>& commentItem() const { return commentItem_; }
  void setCommentItem(std::shared_ptr<VZNewCommentItem> item) { commentItem_ = std::move(item); }
  bool isSecondaryComment() const { return isSecondaryComment_; }
  void setIsSecondaryComment(bool v) { isSecondaryComment_ = v; }
  int64_t child_index() const { return child_index_; }
  void setChild_index(int64_t i) { child_index_ = i; }
  const std::optional<std::string>& discuss_comment_id() const { return discuss_comment_id_; }
  void setDiscuss_comment_id(std::optional<std::string> id) { discuss_comment_id_ = std::move(id); }
  int64_t type() const { return type_; }
  void setType(int64_t t) { type_ = t; }

  // State.
  const std::shared_ptr<kit::View>& blackBackView() const { return blackBackView_; }
  const std::shared_ptr<YcKeyBoardView>& commentTextField() const { return commentTextField_; }
  const std::shared_ptr<VZPostService>& postService() const { return postService_; }
  void setPostService(std::shared_ptr<VZPostService> s) { postService_ = std::move(s); }
  const std::vector<kit::ImagePtr>& errorArray() const { return errorArray_; }
  bool loading() const { return loading_; }
  bool isCancel() const { return isCancel_; }
  double keyBoardHeight() const { return keyBoardHeight_; }
  // Whether the composer's view lies on a window (it holds itself alive for that time).
  bool isShowing() const;

  void hide();
  void keyboardShow(const kit::Notification& note);
  void keyboardHide(const kit::Notification& note);
  void receiveImageUrl(const kit::Notification& note);
  void cancleSelectMoreImage();
  void sendComment();
  void sendCommentToOther();
  void loadingViewCancle();

  // YcKeyBoardViewDelegate
  bool keyBoardViewHide(YcKeyBoardView& bar, kit::TextField& textView) override;
  bool clickFuctionSeleceImageType() override;
  bool editImageWithIndex(int64_t index) override;
  // VZSelectImageTypeViewDelegate
  void clickCamera() override;
  void clickAlbum() override;
  void didTapRemoveView() override;
  // kit::ImagePickerControllerDelegate
  bool didFinishPickingMediaWithInfo(kit::ImagePickerController& picker, const kit::ImagePickerInfo& info) override;
  bool imagePickerControllerDidCancel(kit::ImagePickerController& picker) override;
  // photoEditingDelegate
  void completeEdit(const std::vector<kit::ImagePtr>& targetArray) override;
  bool cancleEditImage() override;

 private:
  struct Upload;
  void startSend(bool comment);
  void uploadNext(const std::shared_ptr<Upload>& upload);
  void finishUploads(const std::shared_ptr<Upload>& upload);
  void sendReplyWith(const std::vector<std::string>& ids, const std::string& content);
  void sendReplyToOtherWith(const std::vector<std::string>& ids, const std::string& content);
  void sendCreate(nlohmann::json parameters);
  void postSuccess();
  void sendCommentFailed(const std::optional<kit::Error>& error, const nlohmann::json& response);
  void removeFromWindow();
  void focusText();
  void hideRootTabBar();
  void observe();
  void stopObserving();

  std::weak_ptr<VZCustomKeyBoardVCDelegate> delegate_;
  std::optional<std::string> postID_, placeHolder_, discuss_comment_id_;
  bool isComment_ = false, isSecondaryComment_ = false;
  int64_t child_index_ = 0, type_ = 0;
  std::shared_ptr<VZNewCommentItem> commentItem_;
  std::shared_ptr<kit::View> blackBackView_;
  std::shared_ptr<YcKeyBoardView> commentTextField_;
  std::shared_ptr<VZPostService> postService_;
  std::vector<kit::ImagePtr> errorArray_;
  bool loading_ = false, isCancel_ = false;
  double keyBoardHeight_ = 0;
  std::shared_ptr<VZCustomKeyBoardVC> keepAlive_;
  std::vector<std::shared_ptr<void>> observers_;
};
