/*
 * Runs the recommend-a-friend page in two forms, chosen at load by the award type: the running
 * programme with badge, share button and a request for the statistics, or the closed one with a
 * fixed tip and a button to other activities. The statistics record is the shared state: its
 * arrival refills tip and badge and lays the page out again, and the records page, the share
 * sheet, the link and the phone popup read it later. It is null until the answer comes, so its
 * readers test for that. Service callbacks that touch the page hold it weakly.
 */
#include "promo/awards/VZRecommendAwardVC.h"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>

#include "foundation/values/VZMoney.h"
#include "foundation/values/VZStringUtil.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZLabel.h"
#include "foundation/views/VZPlainView.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/lists/ScrollView.h"
#include "kit/system/Device.h"
#include "kit/system/Pasteboard.h"
#include "kit/views/Layer.h"
#include "kit/views/TapGestureRecognizer.h"
#include "lq/views/KeyboardManager.h"
#include "pay/VZPayService.h"
#include "promo/awards/VZAwardsListVC.h"
#include "promo/awards/VZHadMoneyView.h"
#include "promo/awards/VZRecommendAlterView.h"
#include "promo/redpackets/VZShareRedPacketStatusItem.h"
#include "service/VZInterface.h"
#include "service/records/VZBannerItem.h"
#include "service/session/GlobalDataModel.h"
#include "share/VZShareData.h"
#include "share/VZSnsModel.h"
#include "tencent/QQApiInterface.h"
#include "ui/routes/VZFeedRoutes.h"
#include "ui/routes/VZPromoRoutes.h"
#include "ui/share/ButtonView.h"
#include "ui/share/VZActivityView.h"
#include "wechat/WXApi.h"
#include "weibo/WeiboSDK.h"

namespace {

constexpr double kBarBottom = 64;
constexpr double kButtonWidth = 218, kButtonHeight = 39;

// Sets the manager and its toolbar together. The manager is shared by the application, so a change
// made here reaches the other pages.
void switchKeyboardManager(bool on) {
  auto manager = lq::KeyboardManager::sharedManager();
  manager->setEnable(on);
  manager->setEnableAutoToolbar(on);
}

}  // namespace

// Stretches vertical distances designed for a height of 568: a screen 667 high gives about 1.17,
// so the 504-point picture becomes about 592. Heights up to 480 keep the design size instead of
// shrinking.
double VZRecommendAwardVC::heightScale() {
  const double h = kit::Screen::main().bounds().size.height;
  return h > 480 ? h / 568 : 1;
}

void VZRecommendAwardVC::createModels() {
  payService_ = kit::make<VZPayService>();
}

std::shared_ptr<kit::Button> VZRecommendAwardVC::outlinedButton(const std::string& title,
                                                                std::function<void()> action) {
  auto button = kit::Button::buttonWithType(kit::ButtonType::Custom);
  button->setTitle(title, kit::ControlStateNormal);
  button->setTitleColor(colorWithHex(0xFF4770), kit::ControlStateNormal);
  button->titleLabel()->setFont(vzfont::appFont(14));
  button->layer()->setCornerRadius(5);
  button->layer()->setBorderWidth(0.5);
  button->layer()->setBorderColor(colorWithHex(0xFF4770));
  button->addTarget(this, std::move(action), kit::ControlEventTouchUpInside);
  // The content view must exist by now, so this is called only after it is made. The caller still
  // has to give the button its frame.
  contentView_->addSubview(button);
  return button;
}

void VZRecommendAwardVC::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  setTitle("推荐有奖");
  createModels();
  view()->setBackgroundColor(kit::Color::whiteColor());
  // The layout leaves room for the bar itself by starting the content at 64, so an automatic inset
  // would add a second gap.
  setAutomaticallyAdjustsScrollViewInsets(false);

  contentScrollView_ = kit::make<kit::ScrollView>();
  contentScrollView_->initWithFrame(view()->bounds());
  contentScrollView_->setShowsHorizontalScrollIndicator(false);
  contentScrollView_->setShowsVerticalScrollIndicator(false);
  contentScrollView_->setBouncesZoom(false);
  view()->addSubview(contentScrollView_);

  contentView_ = vzview::filled({}, kit::Color::clearColor());
  contentScrollView_->addSubview(contentView_);

  backImageView_ = vzview::picture({}, kit::Image::imageNamed("recommend_award_back"));
  backImageView_->setContentMode(kit::ContentMode::ScaleToFill);
  // The badge with its tap is a child of this picture, so the picture has to let touches through.
  backImageView_->setUserInteractionEnabled(true);
  contentView_->addSubview(backImageView_);

  tipsLabel_ = vzlabel::make({}, 15, 0x666666);
  tipsLabel_->setTextAlignment(kit::TextAlignment::Center);
  tipsLabel_->setNumberOfLines(5);
  tipsLabel_->setLineBreakMode(kit::LineBreakMode::TruncateTail);
  contentView_->addSubview(tipsLabel_);

  auto weak = weakSelf<VZRecommendAwardVC>();
  auto act = [weak](void (VZRecommendAwardVC::*op)()) {
    return [weak, op] {
      if (auto page = weak.lock()) ((*page).*op)();
    };
  };
  if (awardType_ == 0) {
    hadMoneyView_ = kit::make<VZHadMoneyView>();
    hadMoneyView_->initWithFrame({});
    auto tap = kit::make<kit::TapGestureRecognizer>();
    tap->initWithTarget(this, [open = act(&VZRecommendAwardVC::enterAwardsList)](kit::GestureRecognizer&) { open(); });
    hadMoneyView_->addGestureRecognizer(tap);
    backImageView_->addSubview(hadMoneyView_);
    shareButton_ = outlinedButton("分享至社交媒体", act(&VZRecommendAwardVC::shareAction));
    // Lays the page out once with the tip still empty, so the button has its place while the
    // request runs; the answer triggers a second layout.
    makeConstraints();
    getShareRedPacketInfo();
  } else {
    // The text goes in before the layout, which measures it to place the button.
    tipsLabel_->setText(kClosedTip);
    watchActivityButton_ = outlinedButton("查看其他活动", act(&VZRecommendAwardVC::watchOtherActivity));
    makeUnableConstraints();
  }
}

void VZRecommendAwardVC::makeConstraints() {
  layoutContent();
}

void VZRecommendAwardVC::makeUnableConstraints() {
  layoutContent();
}

// Places the page from top to bottom, each frame resting on the one before, and can be run again
// whenever the tip changes. One of the two buttons must have been made already.
void VZRecommendAwardVC::layoutContent() {
  const double k = heightScale();
  const double width = view()->bounds().size.width;
  contentScrollView_->setFrame(view()->bounds());
  backImageView_->setFrame({0, 0, width, 504 * k});
  // The tip's height follows its text, at most five lines.
  const kit::Rect tipBox{15, 217 * k, width - 30, std::numeric_limits<double>::max()};
  const double tipHeight = tipsLabel_->textRectForBounds(tipBox, 5).size.height;
  tipsLabel_->setFrame({15, 217 * k, width - 30, tipHeight});
  kit::Button* button = nullptr;
  // The share button's existence tells which form is shown; the badge is made in the same branch,
  // so it is there too.
  if (shareButton_) {
    hadMoneyView_->setFrame({width - 15 - 85, 13, 85, 23});
    shareButton_->setFrame({(width - kButtonWidth) / 2, tipsLabel_->frame().maxY() + 63, kButtonWidth, kButtonHeight});
    button = shareButton_.get();
  } else {
    watchActivityButton_->setFrame(
        {(width - kButtonWidth) / 2, tipsLabel_->frame().maxY() + 54, kButtonWidth, kButtonHeight});
    button = watchActivityButton_.get();
  }
  // The content ends 50 below the button or at the picture's foot, whichever is lower. At scale 1
  // a tip 36 high ends at 253, the button at 355, and 405 is less than 504, so the picture decides
  // and the scrolling height is 64 + 504 = 568.
  const double contentHeight = std::max(button->frame().maxY() + 50, backImageView_->frame().maxY());
  contentView_->setFrame({0, kBarBottom, width, contentHeight});
  contentScrollView_->setContentSize({width, kBarBottom + contentHeight});
}

void VZRecommendAwardVC::viewWillAppear(bool animated) {
  VZBaseVC::viewWillAppear(animated);
  // The phone popup lifts its own panel when typing starts, so the shared manager is kept out of
  // it while this page shows.
  switchKeyboardManager(false);
}

void VZRecommendAwardVC::viewDidDisappear(bool animated) {
  VZBaseVC::viewDidDisappear(animated);
  // Undoes the switch made on appearing; without it the manager would stay off for the pages that
  // follow.
  switchKeyboardManager(true);
}

// Keeps a late failure from popping up over another page. The test is by class, not by instance,
// and without a navigation controller nothing is shown.
void VZRecommendAwardVC::showErrorIfOnTop(const std::optional<kit::Error>& error, const nlohmann::json& response) {
  auto nav = navigationController();
  if (nav && dynamic_cast<VZRecommendAwardVC*>(nav->visibleViewController().get())) showNetWrokError(error, response);
}

void VZRecommendAwardVC::getShareRedPacketInfo() {
  auto weak = weakSelf<VZRecommendAwardVC>();
  payService_->getSharedRedPacketStats(
      nullptr,
      [weak](const std::string&, const std::shared_ptr<VZShareRedPacketStatusItem>& stats) {
        auto page = weak.lock();
        // The answer can come after the page was closed; it is then dropped.
        if (!page) return;
        page->shareRedPacketStatusItem_ = stats;
        page->assigmentTipsTextAndHadmoneyViewText();
      },
      [weak](const std::optional<kit::Error>& error, const nlohmann::json& response) {
        if (auto page = weak.lock()) page->showErrorIfOnTop(error, response);
      });
}

void VZRecommendAwardVC::assigmentTipsTextAndHadmoneyViewText() {
  const auto& stats = shareRedPacketStatusItem_;
  // Only a missing tip falls back; an empty one stays blank.
  tipsLabel_->setText(stats && stats->shared_tip ? *stats->shared_tip : std::string(kTipFallback));
  if (hadMoneyView_) {
    // Without a record the amount is that of 0.
    const std::string amount = vzmoney::wholeYuanText(stats ? stats->total : 0);
    const std::string text = "已获" + amount + "元";
    auto label = hadMoneyView_->textLabel();
    label->setText(text);
    kit::AttributedString coloured(text);
    // The colour covers the amount alone: the range starts after the two characters "已获", so for
    // an amount of "12" it is position 2, length 2, and "元" keeps the label's colour.
    coloured.addAttributes({.foregroundColor = colorWithHex(0xFF4770)}, {2, kit::text::length(amount)});
    label->setAttributedText(coloured);
  }
  // A new tip can take more or fewer lines, which moves the button and the scrolling height.
  layoutContent();
}

void VZRecommendAwardVC::enterAwardsList() {
  // A missing session model counts as logged out. The login page opens instead, and the user has
  // to tap the badge again afterwards.
  if (!gdm() || !gdm()->isLogin()) {
    showLoginVC();
    return;
  }
  auto records = kit::make<VZAwardsListVC>();
  records->initWithShowBackButton(true);
  records->setShareRedPacketStatusItem(shareRedPacketStatusItem_);
  pushVC(records);
}

void VZRecommendAwardVC::watchOtherActivity() {
  // The channel page is opened from a banner record, so one is filled by hand with just a title
  // and a channel key.
  auto channel = std::make_shared<VZBannerItem>();
  channel->channel_title = "精彩活动";
  channel->channel = "channel_5";
  pushVC(VZRoutes::channelList(channel));
}

std::string VZRecommendAwardVC::shareLink() const {
  const auto& stats = shareRedPacketStatusItem_;
  const std::string base =
      VZInterface::sharedInstance()->getAPIWithKey("onLineRecommentAwardsShare").value_or("(null)");
  const auto user = gdm() ? gdm()->userId() : std::nullopt;
  // The parameters are joined straight onto the base, which has to end where a query can go on.
  // With user 42 and an amount of "5" the tail is "src_user_id=42&money=5". The amount is the
  // record's money, not the total on the badge.
  return base + "src_user_id=" + user.value_or("(null)") + "&money=" + vzmoney::wholeYuanText(stats ? stats->money : 0);
}

void VZRecommendAwardVC::shareAction() {
  // Stops before the request and the sheet, so an offline tap changes nothing.
  if (!checkNetWork()) {
    showErrorTip(*this, "您当前没有网络,请检查您的网络!~");
    return;
  }
  // Both callbacks are empty: the sheet opens without waiting for this request, whatever its
  // outcome.
  payService_->generateShareSourceRedPacket(
      nullptr, [](const std::string&, const nlohmann::json&) {},
      [](const std::optional<kit::Error>&, const nlohmann::json&) {});

  activityView_ = VZActivityView::shareSheet();
  activityView_->setUseGesturer(true);

  // One record serves all five channel buttons. It is filled as the sheet opens, so statistics
  // that arrive later do not change what those buttons share.
  auto data = std::make_shared<VZShareData>();
  const auto& stats = shareRedPacketStatusItem_;
  if (stats && stats->share_msg) {
    data->content = stats->share_msg->content;
    data->postTitle = stats->share_msg->title;
  }
  data->shareUrlString = shareLink();

  auto weak = weakSelf<VZRecommendAwardVC>();
  struct Target {
    const char* text;
    const char* image;
    bool (*installed)();
    const char* missing;
    // The number that tells the social model which channel to use. It is independent of the order
    // on the sheet: Weibo stands third but has 4.
    int64_t type;
  };
  static const Target kTargets[] = {
      {"微信朋友圈", "wxMomentsIcon", &WXApi::isWXAppInstalled, "您当前没有安装微信!~", 0},
      {"微信好友", "wxIcon", &WXApi::isWXAppInstalled, "您当前没有安装微信!~", 1},
      {"微博", "sinaIcon", &WeiboSDK::isWeiboAppInstalled, "您当前没有安装微博!~", 4},
      {"QQ空间", "qqSpaceIcon", &QQApiInterface::isQQInstalled, "您当前没有安装QQ!~", 2},
      {"QQ好友", "qqIcon", &QQApiInterface::isQQInstalled, "您当前没有安装QQ!~", 3},
  };
  for (const Target& target : kTargets) {
    auto button = kit::make<ButtonView>();
    button->initWithText(target.text, kit::Image::imageNamed(target.image), [weak, target, data](ButtonView&) {
      auto page = weak.lock();
      if (!page) return;
      // Tested at the tap, so a channel whose application is absent still has its button and
      // answers with a tip.
      if (!target.installed()) {
        showErrorTip(*page, target.missing);
        return;
      }
      VZSnsModel::shareInstance()->shareRecommendFriendsWith(target.type, data);
    });
    activityView_->addButtonView(button);
  }
  auto copy = kit::make<ButtonView>();
  copy->initWithText("复制链接", kit::Image::imageNamed("copy_link_icon"), [weak](ButtonView&) {
    auto page = weak.lock();
    if (!page) return;
    // Read at the tap, unlike the shared record above, and the copied text is the server's own
    // link, not the one built by shareLink().
    const auto& record = page->shareRedPacketStatusItem_;
    // Without a link there is nothing to copy: the pasteboard keeps what it held.
    if (record && VZStringUtil::shareInstance()->isNONil(record->share_url))
      kit::Pasteboard::general().setString(*record->share_url);
  });
  activityView_->addButtonView(copy);
  activityView_->show();
}

void VZRecommendAwardVC::recommendFriends() {
  const auto& stats = shareRedPacketStatusItem_;
  const kit::Size s = kit::Screen::main().bounds().size;
  auto popup = kit::make<VZRecommendAlterView>();
  // With no record or no tip the popup gets an empty message.
  popup->initWithFrame({0, 0, s.width, s.height}, stats && stats->recommend_tip ? *stats->recommend_tip : "");
  // The popup shares ownership of the page until it has closed, so the page is still there to
  // answer the send.
  popup->setDelegate(std::dynamic_pointer_cast<VZRecommendAlterViewDelegate>(self<VZRecommendAwardVC>()));
  popup->show();
}

bool VZRecommendAwardVC::clickSendButtonWith(const std::string& phone) {
  if (!VZStringUtil::checkIsPhoneNumber(phone)) {
    showErrorTip(*this, "手机号格式不对哦");
    // True means handled, even for a refused number: nothing is sent and the user sees why.
    return true;
  }
  auto weak = weakSelf<VZRecommendAwardVC>();
  payService_->sendShareMessage(
      nlohmann::json{{"mobilephone", phone}},
      [weak](const std::string&, const nlohmann::json&) {
        if (auto page = weak.lock()) showErrorTip(*page, "发送成功");
      },
      [weak](const std::optional<kit::Error>& error, const nlohmann::json& response) {
        // Goes through the same check as the statistics request, so a failure stays silent once
        // another page is in front.
        if (auto page = weak.lock()) page->showErrorIfOnTop(error, response);
      });
  return true;
}
