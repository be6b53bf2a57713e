// The publish page's sync toggles and the share of the new post to the selected network.
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "foundation/values/VZStringUtil.h"
#include "foundation/views/UIViewController+HUD.h"
#include "foundation/views/VZPlainView.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/core/RunLoop.h"
#include "kit/text/Text.h"
#include "publish/VZPostNewController.h"
#include "service/session/GlobalDataModel.h"
#include "share/VZShareData.h"
#include "share/VZSnsData.h"
#include "share/VZSnsModel.h"
#include "tencent/QQApiInterface.h"
#include "ui/controls/VZBasetTextView.h"
#include "umeng/MobClick.h"
#include "wechat/WXApi.h"
#include "weibo/WeiboSDK.h"

using json = nlohmann::json;

// Lays the toggles out from the right edge in steps of 51. With a width of 320, Facebook is at
// 279, QQ at 228, Sina at 177 and WeChat at 126; without QQ, Sina moves to 228 and WeChat to 177.
// shareView_ must exist before the call.
void VZPostNewController::buildShareToggles() {
  const double w = shareView_->frame().size.width;
  const auto weak = weakSelf<VZPostNewController>();
  auto toggle = [&](const char* image, double x) {
    auto button = kit::Button::buttonWithType(kit::ButtonType::Custom);
    button->setFrame({x, 7, 31, 31});
    button->setImage(kit::Image::imageNamed(image), kit::ControlStateNormal);
    button->setAdjustsImageWhenHighlighted(false);
    // The handler is stored in the button, so a strong pointer to the button inside it would keep
    // the button alive for good.
    std::weak_ptr<kit::Button> weakButton = button;
    button->addTarget(this, std::function<void()>([weak, weakButton] {
                        auto page = weak.lock();
                        auto tapped = weakButton.lock();
                        if (page && tapped) page->setShareButtonState(tapped);
                      }),
                      kit::ControlEventTouchUpInside);
    shareView_->addSubview(button);
    return button;
  };
  shareToFBButton_ = toggle("facebookIcon", w - 41);
  if (QQApiInterface::isQQInstalled()) shareToQQButton_ = toggle("qqSpaceIcon", w - 92);
  shareToSinaButton_ = toggle("sinaIcon", shareToQQButton_ ? w - 143 : w - 92);
  // Placed relative to Sina, whose own position already depends on whether QQ is there.
  if (WXApi::isWXAppInstalled() || WXApi::isWXAppSupportApi())
    shareToWXButton_ = toggle("wxMomentsIcon", shareToSinaButton_->frame().origin.x - 51);

  const auto session = GlobalDataModel::sharedInstance();
  if (session->thirdSiteType() && session->thirdUserId()) {
    // Preselects the network the user signed in with. Text that is not a number reads as 0, which
    // matches no toggle. The state is set directly, because setShareButtonState would also run the
    // effects of a tap.
    if (auto preselected = toggleOfSite(std::atoll(session->thirdSiteType()->c_str()))) {
      preselected->setSelected(true);
      changeSelectViewInBtn(preselected);
    }
  }
}

// Maps a site number to its toggle. The result can be null for a listed number too, since the QQ
// and WeChat toggles are built only under a condition, so callers must check it.
std::shared_ptr<kit::Button> VZPostNewController::toggleOfSite(int64_t site) const {
  switch (site) {
    case 2:
      return shareToSinaButton_;
    case 8:
      return shareToQQButton_;
    case 32:
      return shareToFBButton_;
    case 64:
      return shareToWXButton_;
    default:
      return nullptr;
  }
}

// Handles a tap and keeps at most one toggle on. With QQ on, a tap on Sina turns QQ off, Sina on
// and moves the mark to Sina; a second tap on Sina turns it off and hides the mark.
void VZPostNewController::setShareButtonState(const std::shared_ptr<kit::Button>& button) {
  if (!button) return;
  if (inputTextView_) inputTextView_->resignFirstResponder();
  auto selectOnly = [&](const std::shared_ptr<kit::Button>& chosen) {
    for (const auto& other : {shareToSinaButton_, shareToQQButton_, shareToFBButton_, shareToWXButton_})
      if (other) other->setSelected(other == chosen);
  };
  if (button->isSelected()) {
    button->setSelected(false);
  } else if (button == shareToSinaButton_ && !WeiboSDK::isWeiboAppInstalled()) {
    showErrorTip(*this, "您当前没有安装微博客户端!~");
    // Returns before selectOnly, so the earlier choice and its mark stay as they were.
    return;
  } else {
    selectOnly(button);
    if (button == shareToQQButton_) turnOffWeiboSync();
  }
  changeSelectViewInBtn(button);
}

// A toggle that was not built counts as off.
bool VZPostNewController::isOn(const std::shared_ptr<kit::Button>& toggle) {
  return toggle && toggle->isSelected();
}

// Works on the stored Sina account data, the same data whose isSync updateShareButtonStatus reads.
void VZPostNewController::turnOffWeiboSync() {
  if (!snsModel_) snsModel_ = VZSnsModel::shareInstance();
  if (auto weibo = snsModel_->getSnsData(VZSupportSiteSina)) weibo->updateSyncStatus(false);
}

// One mark serves all the toggles: it is made on first use, then moved to the given button and
// shown or hidden with its state.
void VZPostNewController::changeSelectViewInBtn(const std::shared_ptr<kit::Button>& button) {
  if (!shareView_ || !button) return;
  if (!shareSelectView_) {
    shareSelectView_ = vzview::picture({0, 0, 14, 14}, kit::Image::imageNamed("share_select.png"));
    shareView_->addSubview(shareSelectView_);
  }
  const auto at = button->frame().origin;
  // The mark starts 20 points into a toggle of 31 and is 14 wide, so it reaches 3 points past the
  // lower right corner.
  shareSelectView_->setFrame({at.x + 20, at.y + 20, 14, 14});
  shareSelectView_->setHidden(!button->isSelected());
  shareView_->bringSubviewToFront(shareSelectView_);
}

// A login selects the toggle of its network only while none is on, so a choice already made by the
// user is not replaced.
void VZPostNewController::onUserLoginSuccess() {
  if (isOn(shareToFBButton_) || isOn(shareToQQButton_) || isOn(shareToWXButton_) || isOn(shareToSinaButton_)) return;
  const auto session = GlobalDataModel::sharedInstance();
  if (!session->thirdSiteType() || !session->thirdUserId()) return;
  if (auto toggle = toggleOfSite(std::atoll(session->thirdSiteType()->c_str()))) toggle->setSelected(true);
}

void VZPostNewController::updateShareButtonStatus() {
  if (!shareToSinaButton_) return;
  if (!snsModel_) snsModel_ = VZSnsModel::shareInstance();
  const auto weibo = snsModel_->getSnsData(VZSupportSiteSina);
  // Sina is on only with stored account data, an access token that has not expired and sync
  // switched on; if one of these is missing, the toggle goes off.
  shareToSinaButton_->setSelected(weibo && weibo->accessToken && !weibo->isExpired() && weibo->isSync);
}

bool VZPostNewController::onCancel(int64_t) {
  updateShareButtonStatus();
  return true;
}

bool VZPostNewController::onPublishFailed(int64_t, const std::string&) {
  showErrorTip(*this, "分享失败");
  return true;
}

bool VZPostNewController::onPublishFinished(int64_t site) {
  const auto weak = weakSelf<VZPostNewController>();
  // The tip and the clean-up run in a later turn of the main run loop, after this callback has
  // returned true. The page may be gone by then, hence the weak pointer.
  kit::RunLoop::main().post([weak, site] {
    auto page = weak.lock();
    if (!page) return;
    showErrorTip(*page, "成功分享到" + VZSnsData::parseSiteNameBySupportSite(site) + "！");
    page->postedToSite(site);
  });
  return true;
}

// Ends the page's link to the social model after a share. The site makes no difference.
void VZPostNewController::postedToSite(int64_t) {
  if (snsModel_) snsModel_->releaseDelegate();
}

namespace {

// Strips spaces and tabs but keeps line breaks. For "  ab" plus a tab, the first kept index is 2
// and the last is 3, which gives a length of 2. Text of blanks alone returns early, so both
// searches below find something.
std::string trimBlanks(const std::string& text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

// Builds the share data from the page's fields and the created post, then passes it to the network
// whose toggle is on. For a topic the wording is replaced per network; other posts share the
// trimmed body.
void VZPostNewController::shareNewPost(const json& created) {
  const auto util = VZStringUtil::shareInstance();
  const std::string title = titleTextView_ ? titleTextView_->text() : std::string();
  const std::string body = inputTextView_ ? inputTextView_->text() : postText_;
  auto data = std::make_shared<VZShareData>();
  data->postId = slotText(created, "id");
  const auto& userName = GlobalDataModel::sharedInstance()->userName();
  data->userName = userName.value_or("(null)");
  data->imageId = slotText(created, "post_image");
  data->content = trimBlanks(body);
  data->imageWidth = 300;
  data->imageHeight = 300;
  data->contentImage.assign(postArray_.begin(), postArray_.end());
  if (!postArray_.empty()) data->shareImage = postArray_.front();
  // Points to the same object, so the wording set further down for topics shows up here as well.
  lastShareData_ = data;
  if (!snsModel_) snsModel_ = VZSnsModel::shareInstance();

  const std::string acceptedTitle = util->isNONil(title) ? title : std::string();
  if (isOn(shareToQQButton_)) {
    if (isTopical_) {
      data->postTitle = util->isNONil(title) ? title : std::string("我正在使用“甲漆坊APP”甲漆坊，亲一起来Show吧！");
      data->content = util->isNONil(body) ? body : std::string("美的空间需要用心构建，甲漆坊让你的空间美起来！");
    }
    snsModel_->shareToQQZonePost(data, std::nullopt);
    MobClick::event("syntoqq");
    // QQ ends the sharing here, while the three networks below are tested one after another.
    return;
  }
  if (isOn(shareToSinaButton_)) {
    if (isTopical_) {
      const std::string text = acceptedTitle + " " + body;
      if (!util->isNONil(text)) {
        data->content =
            "来看看我的#甲漆坊# #指尖生花# #美甲# #时尚美甲# #创意美甲# #最粉丝# #空降粉丝群# #美拍# (来自#甲漆坊APP#)";
      } else if (kit::text::length(text) < 52) {
        // Up to 51 characters the text is used whole, followed by the tags.
        data->content = text + "#甲漆坊# #指尖生花# #美甲#(来自#甲漆坊APP#)";
      } else {
        // From 52 characters on, the first 50 are kept and "..." is added. A title of 3, the blank
        // and a body of 48 make 52, so the last 2 are cut.
        data->content = kit::text::prefix(text, 50) + "...#甲漆坊# #指尖生花# #美甲#(来自#甲漆坊APP#)";
      }
    }
    snsModel_->shareToSinaPost(data);
    MobClick::event("syntosina");
  }
  if (isOn(shareToFBButton_)) snsModel_->shareTOFaceBook(data);
  if (isOn(shareToWXButton_)) {
    if (isTopical_) {
      const std::string text = acceptedTitle + " " + (util->isNONil(body) ? body : std::string());
      // When neither title nor body gives usable text, a fixed sentence is shared instead.
      data->content =
          util->isNONil(text) ? text : std::string("甲漆坊让“美”飞起来，做朋友朋友除了需要两肋插刀，还要一起做美甲！");
    }
    snsModel_->sentToWX(data, true);
  }
}
