#pragma once

#include <memory>

#include "kit/Forward.h"
#include "kit/controls/TextView.h"
#include "ui/base/VZBaseVC.h"

class VZUserInfoItem;
class VZUserService;

// Writes one private message to a user: a text box with a counter against the limit of 128 and
// "发送" on the navigation bar. A sent message is announced, "私信发送成功" shows and the screen
// closes; a failed one keeps its text for another try.
class VZSendMessageVC : public VZBaseVC, public kit::TextViewDelegate {
 public:
  static constexpr int64_t kLimit = 128;
  static constexpr const char* kCreatedNotification = "CreatePrivateMessageNorificationName";

  // A back button; the title "@nick" for a reply, the bare nick otherwise.
  void initWithUserInfo(std::shared_ptr<VZUserInfoItem> user, bool isReplay);
  ~VZSendMessageVC() override;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void createModel() override;
  void sendMessage();
  void goBack() override;
  void postNotification();

  bool textViewShouldBeginEditing(kit::TextView&) override { return true; }
  bool shouldChangeTextInRange(kit::TextView& textView, kit::Range range, const std::string& replacement) override;
  void textViewDidChange(kit::TextView& textView) override;

  const std::shared_ptr<VZUserInfoItem>& userItem() const { return userItem_; }
  const std::shared_ptr<kit::TextView>& textView() const { return textView_; }
  const std::shared_ptr<kit::Label>& wordLabel() const { return wordLabel_; }
  const std::shared_ptr<kit::Button>& rightBtn() const { return rightBtn_; }
  const std::shared_ptr<VZUserService>& userService() const { return userService_; }

 private:
  void setSendEnabled(bool enabled);
  std::shared_ptr<VZUserInfoItem> userItem_;
  std::shared_ptr<kit::View> textBox_;
  std::shared_ptr<kit::TextView> textView_;
  std::shared_ptr<kit::Label> wordLabel_;
  std::shared_ptr<kit::Button> rightBtn_;
  std::shared_ptr<VZUserService> userService_;
  bool sending_ = false;
};
