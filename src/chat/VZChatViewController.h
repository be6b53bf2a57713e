#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "rongcloud/RCConversationViewController.h"

class GlobalDataModel;
class VZUserService;

// The page of one conversation: the messaging kit's conversation screen with the application's
// back button, the keyboard manager off while it is visible, the navigation bar's look restored
// when it goes, and the unread chat count cleared whenever a private conversation stops being
// visible.
class VZChatViewController : public RCConversationViewController {
 public:
  void init() override;
  // Conversation type 1 is a private conversation.
  void initWithConversationType(int64_t conversationType, const std::string& targetId) override;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;

  virtual void creatModel();
  virtual void setNavigationBar();
  // The bar look the chat screens leave: the bar of the screen's navigation controller in
  // 0xF8F8F8 without a right button, the dark status bar, and titles in `titleColour` at 18.5
  // points on every bar from then on.
  static void applyBarLook(kit::ViewController& screen, int64_t titleColour);
  virtual void goBack();

  const std::shared_ptr<GlobalDataModel>& gdm() const { return gdm_; }
  const std::shared_ptr<RCConversationModel>& conversation() const { return conversation_; }
  void setConversation(std::shared_ptr<RCConversationModel> c) { conversation_ = std::move(c); }
  const std::shared_ptr<VZUserService>& userService() const { return userService_; }

 private:
  std::shared_ptr<GlobalDataModel> gdm_;
  std::shared_ptr<RCConversationModel> conversation_;
  std::shared_ptr<VZUserService> userService_;
};
