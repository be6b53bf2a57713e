/*
 * Shows one feed entry as a table row: who it comes from, its text, its pictures and a bottom line
 * of counts. fillFollowCellItem stores the entry, loads texts and pictures into reused views and
 * sets pictureCount_; layoutSubviews then places the views from that state. getFollowCellHeight
 * works out the row's height from the entry alone, before any view is filled, so its constants and
 * those in layoutSubviews have to change together. Both sides use the same helpers to choose text
 * and pictures by feed_type.
 */
#include "people/VZMyFollowCell.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "feed/VZFeedItem.h"
#include "foundation/images/UIImageView+WebImage.h"
#include "foundation/values/VZStringUtil.h"
#include "foundation/values/VZTimeParser.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZScreen.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/core/Guard.h"
#include "kit/system/Device.h"
#include "kit/text/Text.h"
#include "kit/views/Layer.h"
#include "kit/views/TapGestureRecognizer.h"
#include "lq/Convert.h"
#include "service/VZInterface.h"
#include "service/orders/VZCouponsItem.h"
#include "service/records/VZImageItem.h"
#include "service/records/VZNewPostDetail1Item.h"
#include "service/records/VZPostDetailItem.h"
#include "service/records/VZShopProfileItem.h"
#include "service/records/VZStoreGoodsItem.h"
#include "service/records/VZUserInfoItem.h"
#include "ui/controls/VZFeedViews.h"

namespace {

constexpr double kThumb = 72;
// A 72-point slot plus a gap of 4, so slots start at 0, 76, 152 and so on.
constexpr double kPitch = 76;
// Caps the text that contentHeight measures, so a very long text cannot stretch the row past the
// height of its first 30 units.
constexpr int64_t kMeasuredLength = 30;

// On a 320-point screen this is 251. The row height and the label's frame both use it, so the text
// wraps alike in both.
double textWidth() {
  return vzscreen::width() - 61 - 8;
}

// The cover of a group deal, a square picture record made for the purpose.
std::shared_ptr<VZImageItem> couponsCover(const VZCouponsItem* coupons) {
  // The equal sides make getImageHeight return exactly halfWidth(). A null deal still gets a
  // record, only without a picture id.
  auto cover = kit::make<VZImageItem>();
  cover->setImageid(coupons ? coupons->coupons_cover : std::nullopt);
  cover->width = 300;
  cover->height = 300;
  return cover;
}

// The pictures of an entry that show one per slot ("plot" and "goods"), at most nine.
const std::vector<std::shared_ptr<VZImageItem>>* gridPictures(const VZFeedItem& item) {
  // The whole list is returned, and callers apply the limit of kSlots. The pointer leads into the
  // entry, so it must not outlive it. Null means another type or missing details.
  const std::string type = item.feed_type.value_or("");
  if (type == "plot" && item.feedNewPostDetail) return &item.feedNewPostDetail->imageArray;
  if (type == "goods" && item.goodsItem) return &item.goodsItem->store_image_list;
  return nullptr;
}

// The single picture of a "post", "slide" or "coupons" entry.
std::shared_ptr<VZImageItem> singlePicture(const VZFeedItem& item) {
  const std::string type = item.feed_type.value_or("");
  if ((type == "post" || type == "slide") && item.feedPostDetail) return item.feedPostDetail->image_info;
  if (type == "coupons") return couponsCover(item.couponsItem.get());
  return nullptr;
}

// These are the types whose comment count is shown.
bool isPostKind(const std::string& type) {
  return type == "post" || type == "slide" || type == "plot";
}

double contentHeight(const std::string& text) {
  // Blank text takes no height, though the fixed gaps around it remain.
  if (VZStringUtil::isBlankString(text)) return 0;
  return VZStringUtil::getLabelHeight(kit::text::prefix(text, kMeasuredLength), vzfont::appFont(13), textWidth());
}

// One row of slots is 72 high, two are 72 + 76 = 148 and three are 72 + 2 × 76 = 224, so five
// pictures take 148. A lone picture is measured by its own proportions instead.
double picturesHeight(const VZFeedItem& item) {
  if (const auto* grid = gridPictures(item)) {
    const size_t n = std::min(grid->size(), VZMyFollowCell::kSlots);
    if (n == 0) return 0;
    if (n == 1) return VZMyFollowCell::getImageHeight(grid->front());
    // Rows of three, whatever the width: a wider screen keeps the room.
    return n <= 3 ? 72 : n <= 6 ? 148 : 224;
  }
  // A "plot" or "goods" entry without its details also gets here and takes no picture height.
  const std::string type = item.feed_type.value_or("");
  if (type == "post" || type == "slide" || type == "coupons")
    return VZMyFollowCell::getImageHeight(singlePicture(item));
  return 0;
}

bool knownKind(const std::string& type) {
  return isPostKind(type) || type == "goods" || type == "coupons";
}

double oneLineWidth(const std::string& text, const kit::Font& font) {
  return VZStringUtil::getLabelLength(text, font, 14);
}

}  // namespace

void VZMyFollowCell::initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) {
  kit::TableViewCell::initWithStyle(style, reuseIdentifier);
  const auto& content = contentView();
  userHeader_ = vzfeed::child<kit::ImageView>(content);
  userHeader_->setClipsToBounds(true);
  userHeader_->setContentMode(kit::ContentMode::ScaleAspectFill);
  // Half of the 42-point side that layoutSubviews gives the avatar, which makes it round.
  userHeader_->layer()->setCornerRadius(21);
  userHeader_->layer()->setBorderWidth(0.5);
  userHeader_->layer()->setBorderColor(colorWithHex(0xE9E9E9));
  userHeader_->setUserInteractionEnabled(true);
  auto tap = kit::make<kit::TapGestureRecognizer>();
  tap->initWithTarget(this,
                      kit::guard(weakSelf<VZMyFollowCell>(), [this](kit::GestureRecognizer&) { onHeaderClick(); }));
  userHeader_->addGestureRecognizer(tap);

  auto label = [&](double size, uint32_t colour) { return vzfeed::label(content, {}, size, colour); };
  lblName_ = label(15, 0xFF4770);
  lblContent_ = label(13, 0x333333);
  // Zero lifts the line limit, so the frame height from contentHeight decides how much text fits.
  lblContent_->setNumberOfLines(0);
  lblComment_ = label(12, 0x999999);
  lblComment_->setText("评论");
  lblCommentNum_ = label(12, 0x999999);
  lblLike_ = label(12, 0x999999);
  lblLikeNum_ = label(12, 0x999999);
  lblTime_ = label(12, 0x999999);
  lblTime_->setTextAlignment(kit::TextAlignment::Right);
  lineImage_ = vzfeed::child<kit::View>(content);
  lineImage_->setBackgroundColor(colorWithHex(0xDFDFDF));
}

// Pictures are left alone here, because fillFollowCellItem detaches the old slots itself.
void VZMyFollowCell::prepareForReuse() {
  kit::TableViewCell::prepareForReuse();
  lblName_->setText("");
  lblContent_->setText("");
  lblTime_->setText("");
}

// Filling and measuring both take the text from here, so the height is worked out for the text
// that is really shown.
std::string VZMyFollowCell::contentText(const VZFeedItem& item) {
  const std::string type = item.feed_type.value_or("");
  if (type == "post" || type == "slide") {
    std::string text = item.feedPostDetail ? item.feedPostDetail->post_content().value_or("") : "";
    // Only the part before the first '$' is shown: "Red coat$12" becomes "Red coat". Without a
    // '$', find returns npos and substr keeps the whole text.
    if (type == "post" && !VZStringUtil::isBlankString(text)) text = text.substr(0, text.find('$'));
    return text;
  }
  if (type == "plot") return item.feedNewPostDetail ? item.feedNewPostDetail->post_content.value_or("") : "";
  if (type == "goods") return item.goodsItem ? item.goodsItem->goodsTitle.value_or("") : "";
  if (type == "coupons") return item.couponsItem ? item.couponsItem->coupons_name.value_or("") : "";
  return "";
}

// Slots are created on first use and kept for later entries, so a cell never holds more than
// kSlots image views. An index beyond them gives null.
std::shared_ptr<kit::ImageView> VZMyFollowCell::createImageViewWithUrl(const std::string& url, size_t index) {
  if (index >= kSlots) return nullptr;
  auto& slot = imagesArray_[index];
  if (slot) {
    // Clears the previous entry's picture so it is not seen while the new one loads.
    slot->setImage(nullptr);
  } else {
    slot = kit::make<kit::ImageView>();
    slot->initWithFrame({});
    slot->setBackgroundColor(colorWithHex(0xF2F2F2));
    slot->setClipsToBounds(true);
    slot->setContentMode(kit::ContentMode::ScaleAspectFill);
  }
  // Needed for reused slots too, since fillFollowCellItem has taken every slot out of the view.
  contentView()->addSubview(slot);
  imageWithUrlStr(slot, url, nullptr);
  return slot;
}

void VZMyFollowCell::fillFollowCellItem(const std::shared_ptr<VZFeedItem>& item) {
  item_ = item;
  // An entry with fewer pictures than the last one would otherwise leave old slots on screen.
  for (const auto& slot : imagesArray_)
    if (slot) slot->removeFromSuperview();
  pictureCount_ = 0;
  if (!item) return;

  const std::string source = item->source_type.value_or("");
  if (source == "store") {
    const auto& shop = item->shopProfileItem;
    lblName_->setText(shop ? shop->store_name.value_or("") : "");
    const std::string base = VZInterface::sharedInstance()->getAPIWithKey("onLineImageApi").value_or("");
    const auto logo = shop ? shop->store_logo : std::nullopt;
    // The default logo goes in first, so a shop without a logo does not keep the picture of the
    // entry shown before.
    userHeader_->setImage(kit::Image::imageNamed("3tag_shop_default.png"));
    if (logo) imageWithUrlStr(userHeader_, base + *logo + "_200_200", kit::Image::imageNamed("3tag_shop_default.png"));
  } else if (source == "user") {
    const auto& user = item->feedSourceUserInfo;
    const auto url = user ? user->getUserImageURLWithSize(100) : std::nullopt;
    userHeader_->setImage(kit::Image::imageNamed("3tagBaseHeader.png"));
    if (url) imageWithUrlStr(userHeader_, url, kit::Image::imageNamed("3tagBaseHeader.png"));
    lblName_->setText(user ? user->user_nick().value_or("") : "");
  }

  auto& parser = *VZTimeParser::shareInstance();
  const std::string type = item->feed_type.value_or("");
  if (type == "post" || type == "slide") {
    const auto& post = item->feedPostDetail;
    if (post && post->image_info) {
      const auto& image = post->image_info;
      createImageViewWithUrl(image->getImageUrlWithImageHeight(static_cast<double>(image->height.value_or(0)),
                                                               static_cast<double>(image->width.value_or(0))),
                             0);
      pictureCount_ = 1;
    }
    lblLike_->setText("喜欢数");
    lblLikeNum_->setText(post ? lq::convert::digits(post->like_num) : "");
    lblCommentNum_->setText(post ? lq::convert::digits(post->comment_num) : "");
    lblTime_->setText(parser.parserTime(post ? post->create_time() : std::nullopt));
  } else if (type == "plot" || type == "goods") {
    // pictureCount_ is both the loop index and the result, ending at the list's size or kSlots,
    // whichever is smaller. A null record still uses up its slot, which keeps slot numbers in step
    // with the list.
    for (const auto* grid = gridPictures(*item); grid && pictureCount_ < std::min(grid->size(), kSlots);
         ++pictureCount_) {
      const auto& image = (*grid)[pictureCount_];
      createImageViewWithUrl(image ? image->getImageUrlWithImageHeight(static_cast<double>(image->height.value_or(0)),
                                                                       static_cast<double>(image->width.value_or(0)))
                                   : std::string(),
                             pictureCount_);
    }
    if (type == "plot") {
      const auto& plot = item->feedNewPostDetail;
      lblLike_->setText("喜欢数");
      lblLikeNum_->setText(plot ? lq::convert::digits(plot->like_num) : "");
      lblCommentNum_->setText(plot ? lq::convert::digits(plot->comment_num) : "");
      lblTime_->setText(parser.parserTime(plot ? plot->create_time : std::nullopt));
    } else {
      // No comment count is set for goods, because layoutSubviews hides both comment labels for
      // them.
      const auto& goods = item->goodsItem;
      lblLike_->setText("已售出");
      lblLikeNum_->setText(goods ? goods->sale_num.value_or("") : "");
      lblTime_->setText(parser.parserTime(goods ? goods->create_time : std::nullopt));
    }
  } else if (type == "coupons") {
    createImageViewWithUrl(couponsCover(item->couponsItem.get())->getDefaultImageURL(), 0);
    // Counted even when the deal is missing, which matches the cover height that picturesHeight
    // adds for this type.
    pictureCount_ = 1;
    lblLike_->setText("已售出");
    lblLikeNum_->setText(item->couponsItem ? lq::convert::digits(item->couponsItem->buy_instance_amount) : "");
    lblTime_->setText("");
  }
  lblContent_->setText(contentText(*item));
  // The frames depend on the new text and picture count, so they have to be worked out again.
  setNeedsLayout();
}

void VZMyFollowCell::layoutSubviews() {
  kit::TableViewCell::layoutSubviews();
  contentView()->setBackgroundColor(kit::Color::whiteColor());
  setBackgroundColor(kit::Color::whiteColor());
  const double w = bounds().size.width;
  const double h = bounds().size.height;
  // One device pixel in points, 0.5 at scale 2, which keeps the separator as thin as the screen
  // can draw.
  const double pixel = 1 / kit::Screen::main().scale();

  userHeader_->setFrame({8, 15, 42, 42});
  const double x0 = userHeader_->frame().maxX() + 9;
  lblName_->setFrame({x0, userHeader_->frame().y() + 2, w - 42 - 8 - 24, 18});
  lineImage_->setFrame({0, h - pixel / 2 - 0.5, w, pixel});
  const std::string text = lblContent_->text();
  // Measures the label's own text by the same rule as getFollowCellHeight, so the pictures below
  // start where the row height expects them.
  lblContent_->setFrame({x0, lblName_->frame().maxY() + 5, textWidth(), contentHeight(text)});

  const std::string type = item_ ? item_->feed_type.value_or("") : "";
  const bool known = knownKind(type);
  // Hidden first for an unknown type or no entry, since a reused cell may still show the counts of
  // an earlier one.
  for (auto* l : {&lblLike_, &lblLikeNum_, &lblComment_, &lblCommentNum_, &lblTime_}) (*l)->setHidden(!known);
  if (!known) return;

  const double y0 = lblContent_->frame().maxY() + 12;
  const double H = halfWidth();
  if (pictureCount_ == 1) {
    // The picture is looked up again for its proportions: a grid of one uses its first record,
    // other types use singlePicture.
    const auto* grid = gridPictures(*item_);
    const auto image = grid ? grid->front() : singlePicture(*item_);
    if (imagesArray_[0]) imagesArray_[0]->setFrame({x0, y0, H, getImageHeight(image)});
  } else if (pictureCount_ > 1) {
    // Slot 5 shows the difference: with three columns it is in column 2 of row 1, at x0 + 152, and
    // with four it is in column 1 of row 1, at x0 + 76.
    const int columns = vzscreen::width() > 375 ? 4 : 3;
    for (size_t i = 0; i < pictureCount_; ++i) {
      const double x = x0 + kPitch * static_cast<double>(i % static_cast<size_t>(columns));
      const double y = y0 + kPitch * static_cast<double>(i / static_cast<size_t>(columns));
      if (imagesArray_[i]) imagesArray_[i]->setFrame({x, y, kThumb, kThumb});
    }
  }

  // Measured up from the row's bottom, so the counts stay at the lower edge even if the pictures
  // need fewer rows than were reserved.
  const double y = type == "coupons" ? h - 22 : h - 23;
  const auto font = lblLike_->font();
  // The width comes from "喜欢数" even when the label reads "已售出"; both have three characters, so the
  // number after it starts at the same place.
  lblLike_->setFrame({x0, y, oneLineWidth("喜欢数", font), 14});
  lblLikeNum_->setFrame({lblLike_->frame().maxX() + 4, y, oneLineWidth(lblLikeNum_->text(), font), 14});
  const bool comments = isPostKind(type);
  lblComment_->setHidden(!comments);
  lblCommentNum_->setHidden(!comments);
  if (comments) {
    // Each label starts 4 points after the one before it, so the order of these calls matters:
    // every frame is read by the next.
    lblComment_->setFrame({lblLikeNum_->frame().maxX() + 4, y, oneLineWidth("评论", font), 14});
    lblCommentNum_->setFrame({lblComment_->frame().maxX() + 4, y, oneLineWidth(lblCommentNum_->text(), font), 14});
  }
  lblTime_->setFrame({w - 8 - 85, y, 85, 14});
}

void VZMyFollowCell::onHeaderClick() {
  // The delegate gets the record as stored, which may be null if the entry came without it. A tap
  // on any other source type does nothing.
  auto d = delegate();
  if (!d || !item_) return;
  const std::string source = item_->source_type.value_or("");
  if (source == "user") {
    d->onFollowCellHeaderClick(item_->feedSourceUserInfo);
  } else if (source == "store") {
    d->onFollowCellShopHeaderClick(item_->shopProfileItem);
  }
}

// On a 320-point screen this is 114.5, the width of a lone picture.
double VZMyFollowCell::halfWidth() {
  return (vzscreen::width() - 61 - 30) / 2;
}

double VZMyFollowCell::getImageHeight(const std::shared_ptr<VZImageItem>& image) {
  const double H = halfWidth();
  // A missing or non-positive width would make the division meaningless, so the picture is treated
  // as a square.
  if (!image || !image->width || *image->width <= 0) return H;
  // Scales the height to the width H: with H at 114.5, a picture 300 wide and 600 high becomes 229
  // high. A missing height gives 0.
  return static_cast<double>(static_cast<float>(image->height.value_or(0))) * H /
         static_cast<double>(static_cast<float>(*image->width));
}

double VZMyFollowCell::getFollowCellHeight(const std::shared_ptr<VZFeedItem>& item) {
  // 87 is the sum below with neither text nor pictures: 40 + 12 + 35.
  if (!item || !knownKind(item->feed_type.value_or(""))) return 87;
  // The 40 is where layoutSubviews starts the text: 15 + 2 + 18 + 5. The 12 is the gap above the
  // pictures, and the 35 holds the count line, which starts 23 or 22 above the bottom. A "coupons"
  // entry with blank text on a 320-point screen gets 40 + 0 + 12 + 114.5 + 35 = 201.5.
  return 40 + contentHeight(contentText(*item)) + 12 + picturesHeight(*item) + 35;
}
