/*
 * Shows one conversation as rows of portrait, name and bubble above a bar for typing and sending
 * text. initWithConversationType fixes which conversation it is. viewDidLoad builds the views, and
 * viewWillAppear lays them out, starts observing and loads the messages. The rows come from
 * messages_, which reloadMessages reads afresh from the client on appearing, after sending and
 * when a matching message is received. layoutInputBar places the list and the bar from the view's
 * bounds and keyboardCover_. Observing ends in viewDidDisappear.
 */
#include "rongcloud/RCConversationViewController.h"

#include <algorithm>

#include "common/KeyboardCover.h"
#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/controls/TextField.h"
#include "kit/core/Guard.h"
#include "kit/core/Notification.h"
#include "kit/graphics/Color.h"
#include "kit/lists/TableViewCell.h"
#include "kit/text/Text.h"
#include "kit/views/Layer.h"
#include "kit/views/View.h"
#include "rongcloud/RCIM.h"
#include "rongcloud/RCIMClient.h"

namespace {
// These tags find the three labels again in a reused cell.
constexpr long kPortraitTag = 1;
constexpr long kNameTag = 2;
constexpr long kBubbleTag = 3;
constexpr double kPortraitSide = 40;
constexpr double kMargin = 10;

std::shared_ptr<kit::Label> label(double size, kit::Color color) {
  auto l = kit::make<kit::Label>();
  l->initWithFrame({});
  l->setFont(kit::Font::system(size));
  l->setTextColor(color);
  return l;
}

// Returns the first UTF-8 character whole, so that a multi-byte one is not cut. Continuation bytes
// have the form 10xxxxxx and are taken along: for "李" n goes from 1 to 3. Empty text gives an
// empty string.
std::string firstCharacter(const std::string& text) {
  if (text.empty()) return "";
  size_t n = 1;
  while (n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) ++n;
  return text.substr(0, n);
}
}  // namespace

RCConversationViewController::~RCConversationViewController() {
  // Covers a controller that is destroyed without viewDidDisappear having run.
  kit::NotificationCenter::defaultCenter().removeObserver(this);
}

void RCConversationViewController::initWithConversationType(int64_t conversationType, const std::string& targetId) {
  // The conversation is set before init() so that it is already in place for whatever runs from
  // there.
  conversationType_ = conversationType;
  targetId_ = targetId;
  init();
}

void RCConversationViewController::viewDidLoad() {
  kit::ViewController::viewDidLoad();
  auto root = view();
  root->setBackgroundColor(kit::Color::hex(0xEBEBEB));
  const kit::Rect bounds = root->bounds();

  table_ = kit::make<kit::TableView>();
  table_->initWithFrame({0, 0, bounds.size.width, bounds.size.height - kInputBarHeight}, kit::TableViewStyle::Plain);
  table_->setBackgroundColor(kit::Color::clearColor());
  table_->setSeparatorStyle(kit::TableViewCellSeparatorStyle::None);
  table_->setRowHeight(kMessageRowHeight);
  table_->setAllowsSelection(false);
  table_->setDataSource(weakSelf<RCConversationViewController>());
  table_->setDelegate(weakSelf<RCConversationViewController>());
  root->addSubview(table_);

  inputBar_ = kit::make<kit::View>();
  // The bar, the field and the button get their real frames from layoutInputBar.
  inputBar_->initWithFrame({});
  inputBar_->setBackgroundColor(kit::Color::hex(0xF8F8F8));
  input_ = kit::make<kit::TextField>();
  input_->initWithFrame({});
  input_->setBorderStyle(kit::TextBorderStyle::RoundedRect);
  input_->setFont(kit::Font::system(15));
  input_->setBackgroundColor(kit::Color::whiteColor());
  inputBar_->addSubview(input_);
  send_ = kit::Button::buttonWithType(kit::ButtonType::Custom);
  send_->setTitle("发送", kit::ControlStateNormal);
  send_->setTitleColor(kit::Color::whiteColor(), kit::ControlStateNormal);
  send_->setBackgroundColor(kit::Color::hex(0x0099FF));
  send_->layer()->setCornerRadius(4);
  send_->addTarget(this,
                   std::function<void()>(kit::guard(weakSelf<RCConversationViewController>(), [this] { sendText(); })),
                   kit::ControlEventTouchUpInside);
  inputBar_->addSubview(send_);
  root->addSubview(inputBar_);
  // Must come last: layoutInputBar uses the table, the bar, the field and the button without null
  // checks.
  layoutInputBar();
}

// While the screen is shown: the input bar rides on the keyboard, and the conversation's received
// messages appear.
void RCConversationViewController::observe() {
  auto& center = kit::NotificationCenter::defaultCenter();
  // Starts from a clean state, so that a repeated viewWillAppear does not register twice. Done any
  // later, it would drop the registrations made below as well.
  center.removeObserver(this);
  keyboardcover::follow(this, view(), kit::guard(weakSelf<RCConversationViewController>(), [this](double covered) {
                          keyboardCover_ = covered;
                          layoutInputBar();
                        }));
  center.addObserver(this, RCKitDispatchMessageNotification,
                     kit::guard(weakSelf<RCConversationViewController>(), [this](const kit::Notification& n) {
                       // The pointer is null when the notification carries no RCMessage. Type and
                       // target must both match, since the same target id may occur under another
                       // conversation type.
                       const RCMessage* message = n.objectAs<RCMessage>();
                       if (message && message->conversationType == conversationType_ && message->targetId == targetId_)
                         reloadMessages();
                     }));
}

void RCConversationViewController::viewDidDisappear(bool animated) {
  kit::ViewController::viewDidDisappear(animated);
  kit::NotificationCenter::defaultCenter().removeObserver(this);
  // With the observers removed, a closing keyboard is no longer followed here, so the cover is
  // reset by hand; otherwise the bar would stay raised at the next appearance.
  keyboardCover_ = 0;
  layoutInputBar();
}

void RCConversationViewController::layoutInputBar() {
  const kit::Rect bounds = view()->bounds();
  // In a view 600 high with 250 covered, the bar ends at 350 and starts its own height above that.
  // The list gets the space above the bar, never less than zero.
  const double barTop = bounds.size.height - keyboardCover_ - kInputBarHeight;
  inputBar_->setFrame({0, barTop, bounds.size.width, kInputBarHeight});
  // The messages run under a shown navigation bar; the platform insets the list for it.
  table_->setFrame({0, 0, bounds.size.width, std::max(0.0, barTop)});
  constexpr double kSendWidth = 60;
  // The three margins are left of the field, between field and button, and right of the button. At
  // a width of 375 the field runs from 10 to 295 and the button from 305 to 365.
  input_->setFrame({kMargin, 8, bounds.size.width - 3 * kMargin - kSendWidth, kInputBarHeight - 16});
  send_->setFrame({bounds.size.width - kMargin - kSendWidth, 8, kSendWidth, kInputBarHeight - 16});
}

void RCConversationViewController::viewWillAppear(bool animated) {
  kit::ViewController::viewWillAppear(animated);
  // Layout precedes reloadMessages, which needs the table's final height to scroll to the end. The
  // reload also picks up messages that arrived while the screen was hidden and not observing.
  layoutInputBar();
  observe();
  reloadMessages();
}

void RCConversationViewController::sendText() {
  const std::string text = input_ ? input_->text() : std::string();
  // Empty or blank text is not sent, and a missing field counts as empty, so input_ is known to
  // exist below. Other text goes out as typed, with its outer spaces.
  if (text.find_first_not_of(" \t\r\n") == std::string::npos) return;
  auto content = std::make_shared<RCTextMessage>();
  content->content = text;
  RCIMClient::sharedRCIMClient()->sendMessage(static_cast<int>(conversationType_), targetId_, content);
  input_->setText("");
  // The sent message is not appended by hand; it shows once the client returns it among the latest
  // messages.
  reloadMessages();
}

void RCConversationViewController::reloadMessages() {
  messages_ =
      RCIMClient::sharedRCIMClient()->getLatestMessages(static_cast<int>(conversationType_), targetId_, kShownMessages);
  // Before the view loads only messages_ is updated.
  if (!table_) return;
  table_->reloadData();
  // Scrolls to the newest message: content 900 high in a table of 500 gets offset 400. A list that
  // fits is not moved.
  const double overflow = table_->contentSize().height - table_->bounds().size.height;
  if (overflow > 0) table_->setContentOffset({0, overflow});
}

int64_t RCConversationViewController::numberOfRowsInSection(kit::TableView&, int64_t) {
  return static_cast<int64_t>(messages_.size());
}

std::shared_ptr<kit::TableViewCell> RCConversationViewController::cellForRowAtIndexPath(kit::TableView& tableView,
                                                                                        const kit::IndexPath& ip) {
  static const std::string kIdentifier = "RCMessageCell";
  // The labels are created once per cell. Everything that depends on the message or its sender is
  // set further down on every call, because a reused cell still carries another row's values.
  auto cell = tableView.dequeueReusableCellWithIdentifier(kIdentifier);
  if (!cell) {
    cell = kit::make<kit::TableViewCell>();
    cell->initWithStyle(kit::TableViewCellStyle::Default, kIdentifier);
    cell->setBackgroundColor(kit::Color::clearColor());
    cell->setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    auto portrait = label(17, kit::Color::whiteColor());
    portrait->setTag(kPortraitTag);
    portrait->setTextAlignment(kit::TextAlignment::Center);
    portrait->layer()->setCornerRadius(4);
    portrait->layer()->setMasksToBounds(true);
    cell->contentView()->addSubview(portrait);
    auto name = label(11, kit::Color::hex(0x999999));
    name->setTag(kNameTag);
    cell->contentView()->addSubview(name);
    auto bubble = label(15, kit::Color::hex(0x333333));
    bubble->setTag(kBubbleTag);
    bubble->setTextAlignment(kit::TextAlignment::Center);
    // The bubble's width is capped, so longer text shrinks, down to half the font size.
    bubble->setAdjustsFontSizeToFitWidth(true);
    bubble->setMinimumScaleFactor(0.5);
    bubble->layer()->setCornerRadius(6);
    bubble->layer()->setMasksToBounds(true);
    cell->contentView()->addSubview(bubble);
  }
  const RCMessage& message = messages_.at(static_cast<size_t>(ip.row));
  auto me = RCIMClient::sharedRCIMClient()->currentUserInfo();
  // A message without a sender id is never treated as the user's own; the next line then takes the
  // target as its sender.
  const bool mine = !message.senderUserId.empty() && me && message.senderUserId == me->userId;
  const std::string sender = message.senderUserId.empty() ? message.targetId : message.senderUserId;
  // The signed-in user's own record may lack her name (set before her profile arrived): she is
  // then looked up as everyone else is.
  auto info = mine && !me->name.empty() ? me : RCIM::sharedRCIM()->cachedUserInfo(sender);
  // Until the record arrives, the name and portrait text stay empty. The answer only redraws the
  // table: the messages have not changed, and reloadMessages would also jump to the end.
  if (!info) {
    RCIM::sharedRCIM()->userInfoFor(
        sender, kit::guard(weakSelf<RCConversationViewController>(), [this](std::shared_ptr<RCUserInfo>) {
          if (table_) table_->reloadData();
        }));
  }
  const std::string name = info ? info->name : std::string();

  const double width = tableView.bounds().size.width;
  auto portrait = std::static_pointer_cast<kit::Label>(cell->contentView()->viewWithTag(kPortraitTag));
  auto nameLabel = std::static_pointer_cast<kit::Label>(cell->contentView()->viewWithTag(kNameTag));
  auto bubble = std::static_pointer_cast<kit::Label>(cell->contentView()->viewWithTag(kBubbleTag));
  // The text decides the bubble's width below: 5 characters need 5 * 16 + 24 = 104. The cap leaves
  // room for a portrait and its margins on both sides, so a table 375 wide allows 255, which 20
  // characters (344) would exceed.
  const std::string text = RCMessageSummary(message.content);
  // Room for the text at 16 points a character, with a margin on each side.
  const double bubbleWidth =
      std::min(width - 2 * (kPortraitSide + 2 * kMargin), 16.0 * static_cast<double>(kit::text::length(text)) + 24);
  // Own messages sit on the right, others on the left. At a width of 375 with a 104 bubble, the
  // user's portrait starts at 325 and her bubble at 211; for others they start at 10 and 60.
  const double portraitX = mine ? width - kMargin - kPortraitSide : kMargin;
  const double textX = mine ? portraitX - kMargin - bubbleWidth : kMargin * 2 + kPortraitSide;
  portrait->setFrame({portraitX, 6, kPortraitSide, kPortraitSide});
  portrait->setBackgroundColor(kit::Color::hex(mine ? 0x66B3FF : 0xFF8FA8));
  portrait->setText(firstCharacter(name));
  nameLabel->setFrame({textX, 4, bubbleWidth, 14});
  nameLabel->setTextAlignment(mine ? kit::TextAlignment::Right : kit::TextAlignment::Left);
  nameLabel->setText(name);
  // The name takes 4 to 18 and the bubble 20 to 54, whatever the length of the text.
  bubble->setFrame({textX, 20, bubbleWidth, 34});
  bubble->setBackgroundColor(mine ? kit::Color::hex(0xA0E75A) : kit::Color::whiteColor());
  bubble->setText(text);
  return cell;
}
