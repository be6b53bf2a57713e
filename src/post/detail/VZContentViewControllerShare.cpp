// Sharing the current post from the pager: the sheet of channels, the record filled from the
// loaded post and each channel's texts.
#include <nlohmann/json.hpp>

#include "foundation/values/VZStringUtil.h"
#include "foundation/views/UIViewController+HUD.h"
#include "foundation/views/VZScreenScale.h"
#include "kit/controls/ImageView.h"
#include "kit/lists/CollectionView.h"
#include "kit/text/Text.h"
#include "post/detail/VZContentPostView.h"
#include "post/detail/VZContentViewController.h"
#include "post/detail/VZNewDetailVC.h"
#include "post/detail/VZPostCollectionViewCell.h"
#include "service/records/VZImageItem.h"
#include "service/records/VZNewPostDetail1Item.h"
#include "service/records/VZUserInfoItem.h"
#include "service/session/GlobalDataModel.h"
#include "share/VZShareData.h"
#include "share/VZSnsModel.h"
#include "tencent/QQApiInterface.h"
#include "ui/controls/VZFeedViews.h"
#include "ui/share/ButtonView.h"
#include "ui/share/VZActivityView.h"
#include "umeng/MobClick.h"
#include "wechat/WXApi.h"
#include "weibo/WeiboSDK.h"

namespace {

// The enumerators are unscoped, so they convert without a cast to the plain int that
// shareToChannel takes; the class header therefore needs no knowledge of this type.
enum Channel { WXMoments, WXFriend, Weibo, QQZone, QQFriend, Facebook };

// A topic post's text: its topic, then a blank and its title.
std::string topicText(const VZNewPostDetail1Item& post) {
  // Either part may be missing. Topic "A" with title "B" gives "A B", a title alone gives " B"
  // with its leading blank, and neither gives an empty text, which the callers replace with a
  // stock sentence.
  std::string text;
  if (VZStringUtil::shareInstance()->isNONil(post.topic_title)) text += *post.topic_title;
  if (VZStringUtil::shareInstance()->isNONil(post.title)) text += " " + *post.title;
  return text;
}

// A blank topic yields a complete stock sentence that already carries its own tags, so the shared
// tags are appended only to a real topic text.
std::string weiboText(const std::string& topic) {
  static const std::string tags = "#甲漆坊# #指尖生花# #美甲#(来自#甲漆坊APP#)";
  if (!VZStringUtil::shareInstance()->isNONil(topic))
    return "来看看我的#甲漆坊# #指尖生花# #美甲# #时尚美甲# #创意美甲# #最粉丝# #空降粉丝群# #美拍# "
           "(来自#甲漆坊APP#)";
  // The cut starts above 51 characters, not above 50: a text of 51 goes out whole, while one of 52
  // becomes its first 50 and three dots. The tags come on top of that length in both cases.
  if (kit::text::length(topic) > 51) return kit::text::prefix(topic, 50) + "..." + tags;
  return topic + tags;
}

// The dereference relies on isNONil being false for an unset optional, which then takes the
// fallback.
std::string orDefault(const std::optional<std::string>& text, const char* fallback) {
  return VZStringUtil::shareInstance()->isNONil(text) ? *text : fallback;
}

}  // namespace

// The result is never null: without a page or a loaded post it is a record with nothing filled in.
// Each call makes a new one, because shareToChannel later overwrites its texts in place.
std::shared_ptr<VZShareData> VZContentViewController::shareRecord() const {
  auto record = std::make_shared<VZShareData>();
  const auto page = currentPage();
  const auto post = page ? page->detailObject() : nullptr;
  if (!post) return record;
  if (post->post_id) record->postId = std::to_string(*post->post_id);
  const auto& grid = page->postView() ? page->postView()->postImageColleciontView() : nullptr;
  // The preview is the image now held by the first picture's cell. A missing grid, a missing cell
  // or a cell of another class makes the pointer null, and shareImage stays as it was.
  if (auto cell =
          grid ? std::dynamic_pointer_cast<VZPostCollectionViewCell>(grid->cellForItemAtIndexPath({0, 0})) : nullptr)
    record->shareImage = cell->customImageView()->image();
  if (post->user_info) record->userName = post->user_info->user_nick();
  // These types carry a list of pictures, and the first one stands for the post. The list may hold
  // a null entry, so the id and size are read only after a test.
  if ((post->post_type == "plot" || post->post_type == "topic") && !post->imageArray.empty()) {
    const auto& picture = post->imageArray.front();
    record->imageItem = picture;
    if (picture) {
      record->imageId = picture->imageid();
      record->imageHeight = picture->height;
      record->imageWidth = picture->width;
    }
  } else if (post->post_type == "post" && post->postImageItem) {
    // A single-picture post keeps its picture apart; the preview is made from its id.
    record->imageItem = post->postImageItem;
    record->imageId = post->postImageItem->imageid();
  }
  // The id is turned into text to be compared with the session's user id. An author without an id
  // stays unset and so never counts as the signed-in user.
  const auto author = post->user_info && post->user_info->user_id
                          ? std::optional<std::string>(std::to_string(*post->user_info->user_id))
                          : std::nullopt;
  // One's own post gets a fixed invitation in place of its title. Someone else's post without a
  // usable title leaves the content untouched here, and a channel may still fill it in.
  if (author && author == gdm()->userId())
    record->content = "我在甲漆坊上分享了一张美图快来给我点赞吧!";
  else if (VZStringUtil::shareInstance()->isNONil(post->title))
    record->content = post->title;
  return record;
}

// The null second tip makes gate skip the session check, so a logged-out user can share. Post and
// record are taken when the sheet opens and held by its buttons, so a later page change does not
// alter what a tap shares.
void VZContentViewController::onContentShareClick() {
  if (!gate("您当前没有网络,请检查您的网络!~", nullptr)) return;
  const auto page = currentPage();
  const auto post = page ? page->detailObject() : nullptr;
  auto sheet = VZActivityView::shareSheet();
  auto record = shareRecord();
  // The controller keeps the sheet in activityView_, so a strong pointer to the controller inside
  // the button handlers could tie the two together and keep both alive.
  std::weak_ptr<VZContentViewController> weak = weakSelf<VZContentViewController>();
  auto add = [&](const char* label, const std::string& icon, Channel channel) {
    auto button = kit::make<ButtonView>();
    // All buttons capture the same record, which also becomes shareData_, so a text rewritten for
    // one channel is seen through each of them.
    button->initWithText(label, vzscreenscale::scaledResource(icon), [weak, post, record, channel](ButtonView&) {
      if (auto self = weak.lock()) self->shareToChannel(channel, post, record);
    });
    sheet->addButtonView(button);
  };
  const bool weChat = WXApi::isWXAppInstalled();
  const bool qq = QQApiInterface::isQQInstalled();
  if (weChat) {
    add("微信朋友圈", "wxMomentsIcon", WXMoments);
    add("微信好友", "wxIcon", WXFriend);
  }
  add("微博", "sinaIcon", Weibo);
  if (qq) {
    add("QQ空间", "qqSpaceIcon", QQZone);
    MobClick::event("add_shareQQZONE");
    add("QQ好友", "qqIcon", QQFriend);
    MobClick::event("add_shareQQFriend");
  }
  add("facebook", "facebookIcon", Facebook);
  activityView_ = sheet;
  shareData_ = record;
  sheet->show();
}

// Only topic posts get texts of their own per channel; other posts go out with what shareRecord
// put in. The topic flag is false for a null post, which is what permits the dereferences of post
// below.
void VZContentViewController::shareToChannel(int channel, const std::shared_ptr<VZNewPostDetail1Item>& post,
                                             const std::shared_ptr<VZShareData>& record) {
  const bool topic = post && post->post_type == "topic";
  const auto sns = snsModel_ ? snsModel_ : VZSnsModel::shareInstance();
  switch (channel) {
    case WXMoments:
    case WXFriend:
      // Asked again at the tap, since the app may have been removed while the sheet was open. For
      // Weibo the tap is the only check, because its button is added regardless.
      if (!WXApi::isWXAppInstalled()) {
        showErrorTip(*this, "您当前没有安装微信!~");
        return;
      }
      // Moments gets topic and title joined into the content, whereas a friend message keeps them
      // apart as title and content, each with its own fallback.
      if (channel == WXMoments) {
        MobClick::event("add_shareWXTimeLine");
        if (topic) {
          const std::string text = topicText(*post);
          record->content = VZStringUtil::shareInstance()->isNONil(text)
                                ? text
                                : "甲漆坊让“美”飞起来，做朋友朋友除了需要两肋插刀，还要一起做美甲！";
        }
      } else {
        MobClick::event("add_shareWXFriend");
        if (topic) {
          record->postTitle = orDefault(post->topic_title, "甲漆坊让世界知道你的美，爱生活，指尖生花！");
          record->content = orDefault(post->title, "你在我心中是最美，愿把美的东西与你共享！");
        }
      }
      sns->sentToWX(record, channel == WXMoments);
      return;
    case Weibo:
      if (!WeiboSDK::isWeiboAppInstalled()) {
        showErrorTip(*this, "您当前没有安装微博!~");
        return;
      }
      MobClick::event("add_shareSINA");
      if (topic) record->content = weiboText(topicText(*post));
      sns->shareToSina(record, std::nullopt);
      return;
    case QQZone:
      if (topic) {
        record->postTitle = orDefault(post->topic_title, "我正在使用“甲漆坊APP”甲漆坊，亲一起来Show吧！");
        record->content = orDefault(post->title, "美的空间需要用心构建，甲漆坊让你的空间美起来！");
      }
      sns->shareToQQZone(record, std::nullopt);
      return;
    case QQFriend:
      if (topic) {
        record->postTitle = orDefault(post->topic_title, "甲漆坊愿成为你最美时刻的见证者！");
        record->content = orDefault(post->title, "有真情，生命就会开花，有真意，生活就有动力!。甲漆坊，指尖生花！");
      }
      sns->shareToQQFriend(record, std::nullopt);
      return;
    case Facebook:
      MobClick::event("add_shareFB");
      sns->shareTOFaceBook(record);
      return;
    // The parameter is a plain int, so values outside the enumeration are possible and do nothing.
    default:
      return;
  }
}
