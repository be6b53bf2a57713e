#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/Forward.h"
#include "kit/controls/TextField.h"
#include "kit/screens/ViewController.h"

// Stand-in for the customer-service SDK's chat with an agent: the agent's greeting, an input bar
// and the SDK's own right button ("留言"). When no agent is available the SDK shows an alert
// whose action runs the block set for it (tests trigger it). Records its calls (class
// "KFChatViewController"). 发送 sends the typed message: with the desktop host it goes to the
// development service and the desk's answer is shown under it (or "发送失败" when it could not be
// sent); without one nothing answers. The keyboard's return key sends as 发送 does and closes the
// keyboard. While the screen is shown the input bar rides on the keyboard, the conversation above
// it. The conversation is kept for the process's session, so a chat opened again shows it.
class KFChatViewController : public kit::ViewController, public kit::TextFieldDelegate {
 public:
  // One line of the conversation.
  struct Line {
    bool fromUser = false;
    std::string text;
  };
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidDisappear(bool animated) override;

  // Hides the SDK's right button (the switch takes effect when the view loads or at once).
  void setIsHideRightButton(bool hide);
  bool isHideRightButton() const { return hideRightButton_; }
  void setNoAgentAlertActionBlock(std::function<void()> block) { noAgentAction_ = std::move(block); }

  // The user acts on the no-agent alert: the block runs (nothing without one).
  void noAgentAlertActionForTests();

  const std::shared_ptr<kit::Label>& greetingLabel() const { return greetingLabel_; }
  const std::shared_ptr<kit::TextField>& inputField() const { return inputField_; }
  // The bar that holds the input field and 发送.
  const std::shared_ptr<kit::View>& inputBar() const { return inputBar_; }
  // The conversation as it is shown: a label a line, in a list under the greeting; and the lines'
  // texts as shown, one a line.
  const std::shared_ptr<kit::ScrollView>& conversationView() const { return conversationView_; }
  std::string shownConversation() const;
  // Sends what the input field holds (the 发送 button); a blank message sends nothing.
  void sendMessage();
  bool textFieldShouldReturn(kit::TextField& field) override;
  // The session's conversation, oldest first.
  static std::vector<Line> conversation();

 private:
  void applyRightButton();
  void showConversation();
  // Places the input bar on the keyboard (or the screen's bottom) and the conversation above it.
  void layoutInputBar();

  bool hideRightButton_ = false;
  std::function<void()> noAgentAction_;
  std::shared_ptr<kit::Label> greetingLabel_;
  std::shared_ptr<kit::TextField> inputField_;
  std::shared_ptr<kit::View> inputBar_;
  std::shared_ptr<kit::ScrollView> conversationView_;
  double keyboardCover_ = 0;  // the height of the view the keyboard covers
};
