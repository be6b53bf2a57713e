/*
 * Turns the JSON array of a follow feed into VZFeedItem objects, in the order of the answer.
 * convertFeed reads the type fields of an element, lets feed_type choose the builder for what was
 * posted and source_type the builder for who posted it, and drops elements whose details are too
 * small or whose source is of another type. The builders copy named keys into a new record and
 * leave a property empty when its key gives nothing. The form is handed down to the goods, coupons
 * and shop builders, where a few fields depend on it.
 */
#include "feed/VZFeedConverter.h"

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "feed/VZFeedItem.h"
#include "foundation/values/VZMoney.h"
#include "lq/Convert.h"
#include "service/VZAnswer.h"
#include "service/orders/VZCouponsItem.h"
#include "service/records/VZImageItem.h"
#include "service/records/VZNewPostDetail1Item.h"
#include "service/records/VZPostDetailItem.h"
#include "service/records/VZShopProfileItem.h"
#include "service/records/VZStoreGoodsItem.h"
#include "service/records/VZUserInfoItem.h"

using json = nlohmann::json;
using lq::convert::integerOf;
using lq::convert::textOf;
using lq::convert::textsOf;
using vzanswer::member, vzanswer::memberText;

// Missing keys and JSON nulls both leave a property empty: the readers below give nothing for
// either, which is what the null checks of the conversion ask.
namespace {

std::optional<int64_t> number(const json& o, const char* key) {
  return integerOf(member(o, key));
}

// A number, or a text that starts with one, as a decimal.
std::optional<double> decimal(const json& o, const char* key) {
  // A JSON number is taken as it is; other values go through their text. "31.2" gives 31.2 and
  // "31.2N" also gives 31.2, since strtod stops at the first character it can't use.
  const json& v = member(o, key);
  if (v.is_number()) return v.get<double>();
  auto t = textOf(v);
  if (!t || t->empty()) return std::nullopt;
  char* end = nullptr;
  const double d = std::strtod(t->c_str(), &end);
  // When strtod consumes nothing it returns 0 and leaves end at the start. This test keeps a text
  // such as "abc" from passing as a real 0.
  if (end == t->c_str()) return std::nullopt;
  return d;
}

// One key list serves both the authors of plots and posts and the user who is the source of an
// entry, so a key added here reaches all of them.
std::shared_ptr<VZUserInfoItem> user(const json& o) {
  return VZUserInfoItem::fromAnswer(o, {"signature", "user_id", "user_image", "user_nick", "user_type"});
}

// Tags arrive as the keys of an object, and their values are ignored. nlohmann::json keeps object
// keys sorted, so the tags come out in key order, not in the order of the answer. Anything but an
// object gives an empty list.
std::vector<std::string> keysOf(const json& o) {
  std::vector<std::string> keys;
  if (o.is_object())
    for (const auto& [key, value] : o.items()) keys.push_back(key);
  return keys;
}

// In a plot "post_content" is an object holding the title and the slides, unlike in post(), where
// the same key is read as plain text.
std::shared_ptr<VZNewPostDetail1Item> plot(const json& info) {
  auto p = kit::make<VZNewPostDetail1Item>();
  p->create_time = memberText(info, "create_time");
  p->post_id = number(info, "post_id");
  p->like_num = number(info, "like_num");
  p->place_id = number(info, "place_id");
  p->comment_num = number(info, "comment_num");
  // The array check leaves imageArray empty when "slide" is missing or of another type. The slide
  // pictures are read with "file_id" as an extra argument, which the pictures of the other
  // builders do without.
  if (const auto& slides = member(member(info, "post_content"), "slide"); slides.is_array())
    for (const auto& slide : slides) p->imageArray.push_back(VZImageItem::fromAnswer(slide, "file_id"));
  p->post_content = memberText(member(info, "post_content"), "title");
  p->post_type = memberText(info, "post_type");
  p->tagArray = keysOf(member(info, "tagline"));
  p->user_info = user(member(info, "user_info"));
  return p;
}

// Serves two feed types: a slide carries its place and tags, a post its comment count. The fields
// of the other type stay empty, so a post has no tags even if the answer holds a "tagline".
std::shared_ptr<VZPostDetailItem> post(const json& info, bool slide) {
  auto p = kit::make<VZPostDetailItem>();
  p->image_info = VZImageItem::fromAnswer(member(info, "image_info"));
  p->setCreate_time(memberText(info, "create_time"));
  p->post_id = number(info, "id");
  p->like_num = number(info, "like_num");
  p->setPost_content(memberText(info, "post_content"));
  p->post_type = memberText(info, "post_type");
  p->user = user(member(info, "user_info"));
  if (slide) {
    p->place_id = number(info, "place_id");
    p->tagStrArray = keysOf(member(info, "tagline"));
  } else {
    p->comment_num = number(info, "comment_num");
  }
  return p;
}

std::shared_ptr<VZStoreGoodsItem> goods(const json& info, vzfeed::FeedForm form) {
  auto g = kit::make<VZStoreGoodsItem>();
  g->create_time = memberText(info, "create_time");
  g->cost_time = memberText(info, "cost_time");
  // Both prices go through vzmoney::fenOf, like those of the coupons, while counts and times are
  // kept as texts.
  g->old_price = vzmoney::fenOf(member(info, "original_price"));
  g->goods_id = memberText(info, "id");
  g->keep_time = memberText(info, "keep_time");
  g->moment_price = vzmoney::fenOf(member(info, "discount_price"));
  g->sale_num = memberText(info, "sales_num");
  g->store_id = memberText(info, "store_id");
  g->goodsTitle = memberText(info, "title");
  g->goods_descripition = memberText(member(info, "goods_info"), "description");
  if (const auto& list = member(info, "image_info_list"); list.is_array())
    for (const auto& entry : list) g->store_image_list.push_back(VZImageItem::fromAnswer(entry));
  // The copy has to follow the loop above, which fills the list; placed earlier it would copy an
  // empty one.
  if (form == vzfeed::FeedForm::Service) g->image_list = g->store_image_list;
  // These pictures are plain texts nested in "goods_info", separate from the records built from
  // "image_info_list".
  g->imageArray = textsOf(member(member(info, "goods_info"), "image_list"));
  return g;
}

std::shared_ptr<VZCouponsItem> coupons(const json& info, vzfeed::FeedForm form) {
  auto c = kit::make<VZCouponsItem>();
  c->bound_id = number(info, "bound_id");
  c->market_price = vzmoney::fenOf(member(info, "market_price"));
  c->buy_instance_amount = number(info, "buy_instance_amount");
  c->available_period = memberText(info, "available_period");
  c->coupons_id = number(info, "id");
  c->coupons_name = memberText(info, "coupons_name");
  c->real_price = vzmoney::fenOf(member(info, "real_price"));
  c->valid_period_begin = memberText(info, "valid_period_begin");
  c->coupons_status = number(info, "coupons_status");
  c->valid_period_end = memberText(info, "valid_period_end");
  c->festival_available = number(info, "festival_available");
  c->coupons_type = number(info, "coupons_type");
  // For the Find tab these three are left unset even if the answer has them, so an empty value
  // here does not mean zero.
  if (form == vzfeed::FeedForm::Service) {
    c->coupons_stock = number(info, "coupons_stock");
    c->buy_num_limit = number(info, "buy_num_limit");
    c->support_red_packet = number(info, "support_red_packet");
  }
  // The cover, description, operator, remark and use rule sit one level down. Without "extinfo"
  // these five stay empty and the rest of the record is still filled.
  const auto& ext = member(info, "extinfo");
  c->coupons_cover = memberText(ext, "coupons_cover");
  c->des = memberText(ext, "description");
  c->operator_id = number(ext, "operator_id");
  c->remark = memberText(ext, "remark");
  c->use_rule = memberText(ext, "use_rule");
  return c;
}

std::shared_ptr<VZShopProfileItem> shop(const json& info, vzfeed::FeedForm form) {
  auto s = kit::make<VZShopProfileItem>();
  s->store_id = number(info, "store_id");
  s->is_coupons = number(info, "is_coupons");
  s->is_red = number(info, "is_red");
  s->is_subscribe = number(info, "is_subscribe");
  s->post_image_id1 = memberText(info, "post_image_id1");
  s->post_image_id2 = memberText(info, "post_image_id2");
  s->store_address = memberText(info, "store_address");
  s->store_area = memberText(info, "store_area");
  s->store_city = memberText(info, "store_city");
  // Coordinates are read with decimal() because they may come as numbers or as texts.
  s->store_latitude = decimal(info, "store_latitude");
  s->store_longitude = decimal(info, "store_longitude");
  s->store_name = memberText(info, "store_name");
  s->store_verify = number(info, "store_verify");
  s->store_phone_first = memberText(info, "store_phone_first");
  s->store_phone_second = memberText(info, "store_phone_second");
  if (form == vzfeed::FeedForm::Service) {
    // In the service form the logo is nested in "extinfo". If that is not an object the logo stays
    // empty; there is no fall back on "store_logo".
    if (const auto& ext = member(info, "extinfo"); ext.is_object()) s->store_logo = memberText(ext, "logo");
  } else {
    s->store_logo = memberText(info, "store_logo");
  }
  s->store_type = number(info, "store_type");
  return s;
}

}  // namespace

namespace vzfeed {

std::vector<std::shared_ptr<VZFeedItem>> convertFeed(const json& content, FeedForm form) {
  std::vector<std::shared_ptr<VZFeedItem>> out;
  // An answer without a feed array gives an empty list, not an error.
  if (!content.is_array()) return out;
  for (const auto& element : content) {
    auto entry = kit::make<VZFeedItem>();
    entry->feed_type = memberText(element, "feed_type");
    entry->time_stamp = memberText(element, "time_stamp");
    entry->source_type = memberText(element, "source_type");
    const auto& info = member(element, "feed_info");
    // Details with five keys or fewer drop the whole entry, and six are enough. The test counts
    // keys and does not look at which ones they are.
    if (!info.is_object() || info.size() <= 5) continue;
    // A missing type becomes "", which matches no branch. Such an entry, like one of an unknown
    // type, is still kept if its source is known, but with no post, goods or coupons set, so
    // readers must check for that.
    const std::string kind = entry->feed_type.value_or("");
    if (kind == "plot")
      entry->feedNewPostDetail = plot(info);
    else if (kind == "post" || kind == "slide")
      entry->feedPostDetail = post(info, kind == "slide");
    else if (kind == "goods")
      entry->goodsItem = goods(info, form);
    else if (kind == "coupons")
      entry->couponsItem = coupons(info, form);
    const auto& source = member(element, "source_info");
    // An empty optional compares unequal to both texts, so a missing source type ends in the last
    // branch and the entry is dropped, although its details were already built.
    if (entry->source_type == "user")
      entry->feedSourceUserInfo = user(source);
    else if (entry->source_type == "store")
      entry->shopProfileItem = shop(source, form);
    else
      continue;
    out.push_back(entry);
  }
  return out;
}

}  // namespace vzfeed
