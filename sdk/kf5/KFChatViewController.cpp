/*
 * Runs a chat screen whose lines live outside it, in a process-wide conversation behind a mutex.
 * Sending adds the user's line there, redraws the list and asks the host; the answer is added to
 * the same conversation whether or not the screen still exists. The list is never patched: each
 * change of lines or of height removes the labels and builds them again from a copy of the
 * conversation. The keyboard's height feeds one layout method, which places the input bar first
 * and then fits the list above it.
 */
#include "kf5/KFChatViewController.h"

#include <algorithm>
#include <mutex>

#include "common/DevChannel.h"
#include "common/KeyboardCover.h"
#include "common/SDKCallLog.h"
#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/controls/TextField.h"
#include "kit/core/Guard.h"
#include "kit/core/Notification.h"
#include "kit/core/Singleton.h"
#include "kit/lists/ScrollView.h"
#include "kit/screens/BarButtonItem.h"
#include "kit/screens/NavigationItem.h"
#include "kit/views/View.h"

namespace {
constexpr double kInputBarHeight = 50;

struct Conversation {
  std::mutex mu;
  std::vector<KFChatViewController::Line> lines;
};

// One conversation for all chat screens, so it outlasts the controller that added the lines.
Conversation& conversationOfSession() {
  return *kit::Singleton<Conversation>::get();
}

void addLine(bool fromUser, std::string text) {
  auto& c = conversationOfSession();
  std::lock_guard lock(c.mu);
  c.lines.push_back({fromUser, std::move(text)});
}

bool isBlank(const std::string& text) {
  // An empty text has no non-blank character either, so it counts as blank too.
  return text.find_first_not_of(" \t\r\n") == std::string::npos;
}
}  // namespace

std::vector<KFChatViewController::Line> KFChatViewController::conversation() {
  auto& c = conversationOfSession();
  std::lock_guard lock(c.mu);
  // Returns a copy, so callers can go through the lines without holding the lock while answers are
  // being added.
  return c.lines;
}

void KFChatViewController::viewDidLoad() {
  kit::ViewController::viewDidLoad();
  auto root = view();
  root->setBackgroundColor(kit::Color::hex(0xF2F2F2));
  const kit::Rect bounds = root->bounds();

  greetingLabel_ = kit::make<kit::Label>();
  greetingLabel_->initWithFrame({15, 84, bounds.size.width - 30, 60});
  greetingLabel_->setNumberOfLines(0);
  greetingLabel_->setFont(kit::Font::system(15));
  greetingLabel_->setTextColor(kit::Color::hex(0x333333));
  greetingLabel_->setBackgroundColor(kit::Color::whiteColor());
  greetingLabel_->setText("客服：您好，请问有什么可以帮您？");
  root->addSubview(greetingLabel_);

  // The greeting starts at 84 and is 60 high, and a gap of 8 follows, so the list starts at 152.
  // In a view 667 high the list gets 667 - 50 - 152 - 8 = 457 and ends 8 above the input bar.
  const double top = 84 + 60 + 8;
  conversationView_ = kit::make<kit::ScrollView>();
  conversationView_->initWithFrame({15, top, bounds.size.width - 30, bounds.size.height - kInputBarHeight - top - 8});
  conversationView_->setBackgroundColor(kit::Color::clearColor());
  root->addSubview(conversationView_);
  showConversation();

  inputBar_ = kit::make<kit::View>();
  auto& bar = inputBar_;
  bar->initWithFrame({0, bounds.size.height - kInputBarHeight, bounds.size.width, kInputBarHeight});
  bar->setBackgroundColor(kit::Color::whiteColor());
  root->addSubview(bar);
  inputField_ = kit::make<kit::TextField>();
  inputField_->initWithFrame({10, 8, bounds.size.width - 80, kInputBarHeight - 16});
  inputField_->setBorderStyle(kit::TextBorderStyle::RoundedRect);
  inputField_->setPlaceholder("请输入您的问题");
  inputField_->setDelegate(weakSelf<KFChatViewController>());
  bar->addSubview(inputField_);
  auto send = kit::Button::buttonWithType(kit::ButtonType::Custom);
  send->setFrame({bounds.size.width - 65, 8, 55, kInputBarHeight - 16});
  send->setTitle("发送", kit::ControlStateNormal);
  send->setTitleColor(kit::Color::hex(0x333333), kit::ControlStateNormal);
  send->addTarget(this, std::function<void()>(kit::guard(weakSelf<KFChatViewController>(), [this] { sendMessage(); })),
                  kit::ControlEventTouchUpInside);
  bar->addSubview(send);

  // A hide switch set before the view was loaded has only been stored; this call puts it into
  // effect.
  applyRightButton();
}

void KFChatViewController::viewWillAppear(bool animated) {
  kit::ViewController::viewWillAppear(animated);
  auto& center = kit::NotificationCenter::defaultCenter();
  // Earlier registrations are dropped first, so a screen that appears again does not end up
  // observing the keyboard twice.
  center.removeObserver(this);
  keyboardcover::follow(this, view(), kit::guard(weakSelf<KFChatViewController>(), [this](double covered) {
                          keyboardCover_ = covered;
                          layoutInputBar();
                        }));
  layoutInputBar();
}

void KFChatViewController::viewDidDisappear(bool animated) {
  kit::ViewController::viewDidDisappear(animated);
  kit::NotificationCenter::defaultCenter().removeObserver(this);
  // Keyboard changes are no longer followed from here on, so the cover is set back by hand; an old
  // value would leave the bar raised when the screen returns.
  keyboardCover_ = 0;
  layoutInputBar();
}

void KFChatViewController::layoutInputBar() {
  if (!inputBar_ || !conversationView_) return;
  const kit::Rect bounds = view()->bounds();
  // With a height of 667 and a keyboard covering 250, the bar's top is 667 - 250 - 50 = 367, and a
  // list starting at 152 gets 367 - 8 - 152 = 207. The list's height is held at zero or more in
  // case the keyboard leaves no room.
  const double barTop = bounds.size.height - keyboardCover_ - kInputBarHeight;
  inputBar_->setFrame({0, barTop, bounds.size.width, kInputBarHeight});
  const kit::Rect list = conversationView_->frame();
  conversationView_->setFrame(
      {list.origin.x, list.origin.y, list.size.width, std::max(0.0, barTop - 8 - list.origin.y)});
  // The lines are aligned to the bottom of the visible height, which has just changed, so they
  // have to be laid out again.
  showConversation();
}

void KFChatViewController::setIsHideRightButton(bool hide) {
  SDKCallLog::shared().record("KFChatViewController", "setIsHideRightButton", {sdkarg::of(hide)});
  hideRightButton_ = hide;
  if (isViewLoaded()) applyRightButton();
}

void KFChatViewController::applyRightButton() {
  if (hideRightButton_) {
    navigationItem()->setRightBarButtonItem(nullptr);
    return;
  }
  auto item = kit::make<kit::BarButtonItem>();
  item->initWithTitle("留言", kit::BarButtonItemStyle::Plain,
                      [] { SDKCallLog::shared().record("KFChatViewController", "rightButton"); });
  navigationItem()->setRightBarButtonItem(item);
}

void KFChatViewController::noAgentAlertActionForTests() {
  SDKCallLog::shared().record("KFChatViewController", "noAgentAlertAction");
  if (noAgentAction_) noAgentAction_();
}

void KFChatViewController::sendMessage() {
  if (!inputField_) return;
  const std::string text = inputField_->text();
  if (isBlank(text)) return;
  SDKCallLog::shared().record("KFChatViewController", "sendMessage", {text});
  // The text has been copied above, so the field can be emptied before the answer is known. A
  // message that fails to send stays in the conversation, with the failure line below it.
  inputField_->setText("");
  addLine(true, text);
  showConversation();
  auto host = devchannel::host();
  if (!host) return;
  // The callback holds the screen weakly and adds the line before checking it. An answer that
  // arrives after the screen is gone is still kept, and shows when a chat is opened again.
  host->askService(text, [weak = weakSelf<KFChatViewController>()](std::optional<std::string> answer) {
    addLine(false, answer ? "客服（开发环境自动回复）：" + *answer : std::string("发送失败，请稍后再试"));
    if (auto screen = weak.lock()) screen->showConversation();
  });
}

bool KFChatViewController::textFieldShouldReturn(kit::TextField& field) {
  // Sending comes before the keyboard closes, and a blank field sends nothing but still closes it.
  // Returning false tells the text field not to carry out its default return action.
  sendMessage();
  field.resignFirstResponder();
  return false;
}

// Works in two passes, because the offset that pushes the lines to the bottom depends on their
// total height. The first pass measures and stacks the labels from zero, the second shifts them
// and adds them to the list.
void KFChatViewController::showConversation() {
  if (!conversationView_) return;
  // Goes through a copy because removing a view changes the list's own subviews. Subviews that are
  // not labels stay in place.
  for (const auto& shown : std::vector<std::shared_ptr<kit::View>>(conversationView_->subviews()))
    if (std::dynamic_pointer_cast<kit::Label>(shown)) shown->removeFromSuperview();
  const double width = conversationView_->bounds().size.width;
  const double visible = conversationView_->bounds().size.height;
  // The lines sit at the bottom of the list, just above the input bar, the newest last.
  std::vector<std::shared_ptr<kit::Label>> labels;
  double y = 0;
  for (const auto& line : conversation()) {
    auto label = kit::make<kit::Label>();
    label->initWithFrame({0, y, width, 0});
    label->setNumberOfLines(0);
    label->setFont(kit::Font::system(15));
    label->setTextColor(kit::Color::hex(line.fromUser ? 0x333333 : 0x666666));
    label->setTextAlignment(line.fromUser ? kit::TextAlignment::Right : kit::TextAlignment::Left);
    label->setText((line.fromUser ? "我：" : "") + line.text);
    const double height = label->sizeThatFits({width, 10000}).height;
    label->setFrame({0, y, width, height});
    labels.push_back(label);
    y += height + 10;
  }
  // With 457 visible and two lines of 18, y ends at 56 and top is 401, so the labels start at 401
  // and 429. Once the lines are taller than the list, top is 0 and they scroll instead.
  const double top = std::max(0.0, visible - y);
  for (const auto& label : labels) {
    kit::Rect frame = label->frame();
    frame.origin.y += top;
    label->setFrame(frame);
    conversationView_->addSubview(label);
  }
  conversationView_->setContentSize({width, std::max(y, visible)});
  // Scrolls to the end so the newest line shows: lines totalling 600 in a visible height of 457
  // give an offset of 143. Shorter conversations stay at 0.
  conversationView_->setContentOffset({0, std::max(0.0, y - visible)});
}

// Reads the labels and not the stored lines, so the text includes the "我：" prefix and is empty
// until the view has loaded.
std::string KFChatViewController::shownConversation() const {
  std::string out;
  if (!conversationView_) return out;
  for (const auto& shown : conversationView_->subviews()) {
    auto label = std::dynamic_pointer_cast<kit::Label>(shown);
    if (!label) continue;
    if (!out.empty()) out += "\n";
    out += label->text();
  }
  return out;
}
