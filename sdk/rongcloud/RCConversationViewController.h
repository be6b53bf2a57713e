#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kit/Forward.h"
#include "kit/lists/TableView.h"
#include "kit/screens/ViewController.h"
#include "rongcloud/RCIMTypes.h"

// Stand-in for the IM kit's conversation screen: the messages of one conversation, oldest at the
// top, each with its sender's name and picture from the kit's display records, over an input bar
// whose send stores the text as the current user's message (recorded as RCIMClient.sendMessage)
// and which rides on the keyboard.
// While it is shown, received messages of the conversation appear as they are announced.
class RCConversationViewController : public kit::ViewController,
                                     public kit::TableViewDataSource,
                                     public kit::TableViewDelegate {
 public:
  static constexpr double kInputBarHeight = 50;
  static constexpr double kMessageRowHeight = 64;
  static constexpr size_t kShownMessages = 50;

  ~RCConversationViewController() override;

  virtual void initWithConversationType(int64_t conversationType, const std::string& targetId);
  int64_t conversationType() const { return conversationType_; }
  const std::string& targetId() const { return targetId_; }

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidDisappear(bool animated) override;

  // The input bar's send: a non-blank text is sent and the field emptied.
  virtual void sendText();
  const std::vector<RCMessage>& messages() const { return messages_; }
  const std::shared_ptr<kit::TableView>& conversationMessageCollectionView() const { return table_; }
  const std::shared_ptr<kit::TextField>& inputTextField() const { return input_; }
  const std::shared_ptr<kit::Button>& sendButton() const { return send_; }

  int64_t numberOfRowsInSection(kit::TableView&, int64_t) override;
  std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;

 private:
  void observe();
  void reloadMessages();
  void layoutInputBar();

  int64_t conversationType_ = 0;
  std::string targetId_;
  std::vector<RCMessage> messages_;
  std::shared_ptr<kit::TableView> table_;
  std::shared_ptr<kit::View> inputBar_;
  std::shared_ptr<kit::TextField> input_;
  std::shared_ptr<kit::Button> send_;
  double keyboardCover_ = 0;  // the height of the view the keyboard covers
};
