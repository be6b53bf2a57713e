// The tutorial page's bottom bar: liking, collecting into an album and sharing; the likes row's
// taps, the picture viewer and the share results.
#include <nlohmann/json.hpp>

#include "foundation/values/VZIndex.h"
#include "foundation/values/VZStringUtil.h"
#include "foundation/views/UIViewController+HUD.h"
#include "foundation/views/VZScreenScale.h"
#include "kit/controls/ImageView.h"
#include "kit/core/Guard.h"
#include "kit/screens/NavigationController.h"
#include "kit/system/Device.h"
#include "lq/views/PhotoBrowser.h"
#include "post/detail/VZLikeHeart.h"
#include "post/detail/VZPostLikeToggle.h"
#include "post/service/VZPostService.h"
#include "service/records/VZImageItem.h"
#include "service/records/VZImageTextItem.h"
#include "service/records/VZPostDetailItem.h"
#include "service/records/VZUserInfoItem.h"
#include "service/session/GlobalDataModel.h"
#include "share/VZShareData.h"
#include "share/VZSnsModel.h"
#include "tencent/QQApiInterface.h"
#include "tutorial/VZDetailImageTextViewController.h"
#include "ui/controls/VZFeedViews.h"
#include "ui/post/VZContentTabBar.h"
#include "ui/routes/VZAlbumRoutes.h"
#include "ui/routes/VZPeopleRoutes.h"
#include "ui/routes/VZPostRoutes.h"
#include "ui/share/ButtonView.h"
#include "ui/share/VZActivityView.h"
#include "wechat/WXApi.h"
#include "weibo/WeiboSDK.h"

using json = nlohmann::json;

namespace {

// Site codes are compared with == and not masked as bits, so a combined value such as 2 + 8 = 10
// would match none of them.
constexpr int64_t kSiteWeibo = 2;
constexpr int64_t kSiteQQZone = 8;
constexpr int64_t kSiteFacebook = 32;
constexpr int64_t kSiteWeChat = 64;

// Scans the blocks in order and returns the first whose type matches, skipping null entries. A
// missing array and a missing match both give null, so callers need only one check.
std::shared_ptr<VZImageTextDetailItem> firstBlockOf(const VZImageTextItem& item, const std::string& type) {
  if (!item.detailArray) return nullptr;
  for (const auto& block : *item.detailArray)
    if (block && block->type == type) return block;
  return nullptr;
}

}  // namespace

// Likes.

void VZDetailImageTextViewController::onContentLikeClick() {
  changeLikeStatus();
}

// Needs both a connection and a login before the like goes out. What it passes on is the state
// before the tap: a page not yet liked sends false.
void VZDetailImageTextViewController::changeLikeStatus() {
  if (!gate("您当前没有网络", "您还没有登录,请登录.")) return;
  changeLikeState(isLiked_);
}

// Does nothing until the page has an id. The count, the flag and the heart are not touched here;
// they change only when the toggle reports back, so a failed request leaves all three as they were
// and merely reports the error.
void VZDetailImageTextViewController::changeLikeState(bool liked) {
  if (!jumpId_) return;
  const json parameters = {{"post_id", *jumpId_}, {"user_id", gdm()->userId().value_or("")}};
  auto weak = weakSelf<VZDetailImageTextViewController>();
  auto failure = kit::guard(weak, [this](const std::optional<kit::Error>& error, const json& response) {
    reportWhenTutorialOnTop(error, response);
  });
  // The result callback receives the new state, not the old one. With likeNum_ at 7, true takes it
  // to 8 and false takes it to 6, and both branches flip isLiked_ before getUserActionLike runs.
  vzpostlike::toggle(
      *postService_, liked, parameters, [this] { addImageViewAnimation(); },
      kit::guard(weak,
                 [this](bool likedNow) {
                   if (likedNow) {
                     ++likeNum_;
                     isLiked_ = !isLiked_;
                     getUserActionLike();
                     setLikeImage(true);
                   } else {
                     --likeNum_;
                     setLikeImage(false);
                     isLiked_ = !isLiked_;
                     getUserActionLike();
                   }
                 }),
      failure);
}

// Centres the heart horizontally on the screen, and vertically in the view's height less 36 and
// 80. For a view 568 high that gives (568 - 116) / 2 = 226.
void VZDetailImageTextViewController::addImageViewAnimation() {
  vzlikeheart::show(view(),
                    {kit::Screen::main().bounds().size.width / 2, (view()->bounds().size.height - 36 - 80) / 2});
}

// The likes row.

void VZDetailImageTextViewController::onLikeListClick() {
  if (auto nav = navigationController()) nav->pushViewController(VZRoutes::postLikers(jumpId_), true);
}

void VZDetailImageTextViewController::onLikeViewHeaerClick(const std::shared_ptr<VZUserInfoItem>& user) {
  onHeaderClick(user);
}

// Shared by the taps on the likes row, so each way to a user's page from that row goes through one
// push.
void VZDetailImageTextViewController::onHeaderClick(const std::shared_ptr<VZUserInfoItem>& user) {
  pushVC(VZRoutes::userPage(user));
}

// Collecting.

void VZDetailImageTextViewController::onContentCollectClick() {
  // Login is tested before the network here, the reverse of the order inside gate(). The null
  // second argument on the next line keeps gate() from testing the login again.
  if (!checkLogin("你还没有登录呢")) return;
  if (!gate("您当前没有网络,请检查您的网络!~", nullptr)) return;
  // The album route takes a post record, which this page does not have, so a small one is built
  // with just the id and the type "slide". Without a loaded tutorial the id stays empty.
  auto entry = kit::make<VZPostDetailItem>();
  entry->post_id = imageTextItem_ ? imageTextItem_->imageTextId : std::nullopt;
  entry->post_type = "slide";
  auto holder = VZRoutes::albumMove(entry, weakSelf<VZDetailImageTextViewController>());
  // The album screen is presented only when both the navigation controller and the route's result
  // exist; otherwise the tap has no effect.
  if (auto nav = navigationController(); nav && holder) nav->presentViewController(holder, true);
}

void VZDetailImageTextViewController::moveCollectSuccess() {
  if (tabBar_) tabBar_->collectBtnImage()->setImage(vzscreenscale::scaledResource("3tagDetailCollectHit"));
}

// Sharing.

std::shared_ptr<VZShareData> VZDetailImageTextViewController::shareRecord() const {
  // Gathers everything a share channel may need into one record. It never returns null: before the
  // tutorial has loaded the caller gets a blank record, and later each field is filled only if its
  // source is present.
  auto record = std::make_shared<VZShareData>();
  if (!imageTextItem_) return record;
  const auto& item = *imageTextItem_;
  if (item.imageTextId) record->postId = std::to_string(*item.imageTextId);
  const auto& author = item.user_info;
  const auto authorId =
      author && author->user_id ? std::optional<std::string>(std::to_string(*author->user_id)) : std::nullopt;
  // Testing authorId first matters: two empty optionals compare equal, so without it a tutorial
  // with no author id would count as the user's own when nobody is logged in. Own tutorials get
  // the fixed sentence, others the first text block, and with no text block the content is left
  // unset.
  if (authorId && authorId == gdm()->userId()) {
    record->content = "我在甲漆坊上分享了一张美图,快来给我点赞吧！";
  } else if (const auto text = firstBlockOf(item, "text")) {
    record->content = text->imageTextDescription;
  }
  record->postTitle = item.title;
  if (author) record->userName = author->user_nick();
  if (contentView_) {
    // Takes the bitmap already on screen instead of loading one. The loop stops at the first image
    // view even when that view has no image yet, so a later picture never stands in for the first.
    for (const auto& sub : contentView_->subviews()) {
      if (auto picture = std::dynamic_pointer_cast<kit::ImageView>(sub)) {
        if (picture->image()) record->shareImage = picture->image();
        break;
      }
    }
  }
  // Id and size come from the first image block in the data, separately from the bitmap found
  // above. If that block has no image item, the three fields stay unset, even when a later block
  // has one.
  if (const auto picture = firstBlockOf(item, "image"); picture && picture->imageItem) {
    record->imageId = picture->imageItem->imageid();
    record->imageHeight = picture->imageItem->height;
    record->imageWidth = picture->imageItem->width;
  }
  return record;
}

// Builds the sheet anew on each tap. Only the network is required; no login is asked for at this
// point.
void VZDetailImageTextViewController::onContentShareClick() {
  if (!gate("您当前没有网络,请检查您的网络!~", nullptr)) return;
  auto sheet = VZActivityView::shareSheet();
  activityView_ = sheet;
  // The record is built once, when the sheet opens, and each channel button shares it. Changes to
  // the page after that do not reach a sheet already showing.
  const auto record = shareRecord();
  // Buttons hold the page weakly and lock it on tap, so the sheet's buttons do not keep a closed
  // page alive, and a tap after it is gone does nothing. The tap function is copied into the
  // handler because the handler outlives this method.
  auto weak = weakSelf<VZDetailImageTextViewController>();
  auto add = [&](const char* title, const std::string& icon,
                 std::function<void(VZDetailImageTextViewController&)> tap) {
    auto button = kit::make<ButtonView>();
    button->initWithText(title, vzscreenscale::scaledResource(icon), [weak, tap](ButtonView&) {
      if (auto self = weak.lock()) tap(*self);
    });
    sheet->addButtonView(button);
  };
  // Makes the handler for both WeChat buttons; true shares to Moments and false to a friend. The
  // installed check runs at tap time, so the buttons appear even without the app and explain
  // themselves with a tip.
  auto toWeChat = [record](bool moments) {
    return [record, moments](VZDetailImageTextViewController& page) {
      if (!WXApi::isWXAppInstalled()) {
        showErrorTip(page, "您当前没有安装微信!~");
        return;
      }
      page.snsModel_->sentToWX(record, moments);
    };
  };
  add("微信朋友圈", "wxMomentsIcon", toWeChat(true));
  add("微信好友", "wxIcon", toWeChat(false));
  add("微博", "sinaIcon", [record](VZDetailImageTextViewController& page) {
    if (!WeiboSDK::isWeiboAppInstalled()) {
      showErrorTip(page, "您当前没有安装微博!~");
      return;
    }
    page.snsModel_->shareToSina(record, std::nullopt);
  });
  // Unlike WeChat and Weibo, QQ is tested while the sheet is being built, so without the app its
  // two buttons are left out and Facebook follows Weibo directly.
  if (QQApiInterface::isQQInstalled()) {
    add("QQ空间", "qqSpaceIcon",
        [record](VZDetailImageTextViewController& page) { page.snsModel_->shareToQQZone(record, std::nullopt); });
    add("QQ好友", "qqIcon",
        [record](VZDetailImageTextViewController& page) { page.snsModel_->shareToQQFriend(record, std::nullopt); });
  }
  add("facebook", "facebookIcon",
      [record](VZDetailImageTextViewController& page) { page.snsModel_->shareTOFaceBook(record); });
  sheet->show();
}

void VZDetailImageTextViewController::ShareToWX() {
  showErrorTip(*this, "分享到微信成功");
}

void VZDetailImageTextViewController::ShareToWXFailed() {
  showErrorTip(*this, "分享到微信失败");
}

// Site 8, for example, shows the QQ Zone tip alone. A site outside these three shows nothing, and
// the method still returns true.
bool VZDetailImageTextViewController::onPublishFailed(int64_t site, const std::string&) {
  if (site == kSiteWeibo) showErrorTip(*this, "分享到新浪微博失败");
  if (site == kSiteQQZone) showErrorTip(*this, "分享到QQ空间失败");
  if (site == kSiteFacebook) showErrorTip(*this, "分享到Facebook失败");
  return true;
}

bool VZDetailImageTextViewController::onPublishFinished(int64_t site) {
  if (site == kSiteWeibo) showErrorTip(*this, "成功分享到新浪微博");
  if (site == kSiteQQZone) showErrorTip(*this, "成功分享到QQ空间");
  if (site == kSiteFacebook) showErrorTip(*this, "成功分享到Facebook");
  return true;
}

// Handles WeChat results only and returns false for any other site, with no tip shown. For WeChat,
// code 0 is success and every other code counts as failure.
bool VZDetailImageTextViewController::onShareCallBack(int64_t site, int64_t code) {
  if (site != kSiteWeChat) return false;
  if (code == 0)
    ShareToWX();
  else
    ShareToWXFailed();
  return true;
}

// The picture viewer.

void VZDetailImageTextViewController::onImageTapped(const kit::View& tapped) {
  if (!imageTextItem_ || !contentView_) return;
  std::vector<std::shared_ptr<VZImageItem>> pictures;
  if (imageTextItem_->detailArray)
    for (const auto& block : *imageTextItem_->detailArray)
      if (block && block->type == "image" && block->imageItem) pictures.push_back(block->imageItem);
  // The index counts only image blocks that carry an image item, so the tags on the picture views
  // must be numbered over that same filtered list. The third such picture has tag kFirstPictureTag
  // + 2 and gives index 2.
  const int64_t index = tapped.tag() - kFirstPictureTag;
  if (!vzindex::within(pictures, index)) return;
  // Held weakly so that the browser does not keep the page's picture view alive.
  std::weak_ptr<kit::View> source = contentView_->viewWithTag(tapped.tag());
  const auto& author = imageTextItem_->user_info;
  const std::string nick = author ? author->user_nick().value_or("") : "";
  auto browser = kit::make<lq::PhotoBrowser>();
  // The photo list is built by a callback that owns copies of the pictures and the nickname, so it
  // does not depend on this method's locals or on imageTextItem_ staying the same.
  browser->initWithPhotos(
      [pictures, source, nick] {
        std::vector<lq::BrowserPhoto> photos;
        for (const auto& picture : pictures) {
          lq::BrowserPhoto photo;
          photo.photoId = picture->imageid().value_or("");
          photo.largeImageURL = picture->getDefaultImageUrlString();
          photo.caption = nick;
          photo.sourceView = source;
          photos.push_back(std::move(photo));
        }
        return photos;
      },
      static_cast<size_t>(index));
  browser->showFromViewController(self<VZDetailImageTextViewController>(), lq::PhotoBrowser::Presentation::Zoom);
}
