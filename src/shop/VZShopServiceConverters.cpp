// The shop service's converters: each reads one shape of the service's answers into new records.
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "foundation/values/VZMoney.h"
#include "lq/Convert.h"
#include "lq/data/Model.h"
#include "service/VZAnswer.h"
#include "service/orders/VZSubscribeListItem.h"
#include "service/records/VZBannerItem.h"
#include "service/records/VZImageItem.h"
#include "service/records/VZPostDetailItem.h"
#include "service/records/VZShopProfileItem.h"
#include "service/records/VZStoreGoodsItem.h"
#include "service/records/VZUserInfoItem.h"
#include "shop/VZFeedPostItem.h"
#include "shop/VZShopService.h"

using json = nlohmann::json;
using lq::convert::integerOf;
using lq::convert::textsOf;
using vzanswer::memberText;

namespace {

using Number = std::optional<int64_t>;
using Text = std::optional<std::string>;

// Hands back a reference into the reply rather than a copy, so whatever binds to it must be done
// with it while that JSON is still alive.
const json& at(const json& object, const char* key) {
  return vzanswer::member(object, key);
}

// Tells an absent key from a key holding null, and is false for anything that is no object. It
// guards the direct object[key] reads below: on a const JSON, operator[] with an absent key is
// undefined behaviour.
bool has(const json& object, const char* key) {
  return object.is_object() && object.contains(key);
}

// A number or a text; an absent key and a JSON null leave the field empty.
Number number(const json& object, const char* key) {
  return integerOf(at(object, key));
}
// "Null gives 0": a JSON null becomes 0, an absent key leaves the field empty.
Number numberOrZero(const json& object, const char* key) {
  // This test has to come before object[key], and it also keeps "not sent" (empty) apart from
  // "sent as null" (0). A reader of the field can therefore still tell a zero count from one the
  // reply never mentioned.
  if (!has(object, key)) return std::nullopt;
  const json& v = object[key];
  return v.is_null() ? Number(0) : integerOf(v);
}
// A coordinate as sent: a number, or a text that reads as one.
std::optional<double> coordinate(const json& object, const char* key) {
  const json& v = at(object, key);
  // Numbers are taken directly; only a text goes on to strtod, so a boolean, list, object or null
  // gives no coordinate.
  if (v.is_number()) return v.get<double>();
  if (!v.is_string()) return std::nullopt;
  const std::string& t = v.get_ref<const std::string&>();
  char* end = nullptr;
  const double d = std::strtod(t.c_str(), &end);
  // The whole text must be used up: "31.25" gives 31.25, while "31.25N" stops at the N and gives
  // nothing. The first half of the test rejects a text with no number at all, such as "", where
  // strtod leaves `end` at the start and returns 0.
  return end != t.c_str() && *end == '\0' ? std::optional<double>(d) : std::nullopt;
}

// Calls `f` for each object element of a list; anything but a list gives nothing.
template <class F>
void eachObject(const json& list, F&& f) {
  // Iterating a JSON object would visit its values, so without this test a map of objects would
  // pass for a list.
  if (!list.is_array()) return;
  for (const json& e : list)
    if (e.is_object()) f(e);
}

// The two flags pick the fields that only some shapes carry: posts ask for the file name, goods
// images for the mime, and a shop's own pictures for neither.
std::shared_ptr<VZImageItem> image(const json& object, bool withFilename, bool withMime) {
  auto item = VZImageItem::fromAnswer(object);
  if (withFilename) item->filename = memberText(object, "filename");
  if (withMime) item->mime = memberText(object, "mime");
  return item;
}

// The owner of one shop.
std::shared_ptr<VZUserInfoItem> owner(const json& o) {
  auto user = VZUserInfoItem::fromAnswer(
      o, {"user_nick", "sex", "signature", "user_image", "city", "province", "district", "user_id", "user_type",
          "like_num", "birth_day", "birth_month", "birth_year", "post_num", "following", "fans_num"});
  // Set by hand because the service spells the key "realname" while the field is real_name; the
  // list above uses one name for both.
  user->real_name = memberText(o, "realname");
  return user;
}

// The fields every shop list element shares with a ranking element.
void fillListShop(VZShopProfileItem& shop, const json& e) {
  // The distance stays the text the service sent; the table cell turns it into a number when it
  // shows the row. The like and post counts are not filled here because the two lists spell their
  // keys differently, so each caller adds its own.
  shop.distance = memberText(e, "distance");
  // The shop's id arrives as plain "id" and is kept as store_id.
  shop.store_id = number(e, "id");
  shop.place_id = number(e, "place_id");
  shop.store_address = memberText(e, "store_address");
  shop.store_area = memberText(e, "store_area");
  shop.store_audit = number(e, "store_audit");
  shop.store_city = memberText(e, "store_city");
  shop.store_latitude = coordinate(e, "store_latitude");
  shop.store_longitude = coordinate(e, "store_longitude");
  shop.store_name = memberText(e, "store_name");
  shop.store_phone_first = memberText(e, "store_phone_first");
  shop.store_phone_second = memberText(e, "store_phone_second");
  shop.post_image_id1 = memberText(e, "post_image_id1");
  shop.post_image_id2 = memberText(e, "post_image_id2");
  shop.store_logo = memberText(e, "store_logo");
  shop.store_type = number(e, "store_type");
}

// A post of a shop's list or of the post ranking.
std::shared_ptr<VZPostDetailItem> post(const json& e, const char* likeKey, bool shareOrder) {
  // Two lists share this shape. `likeKey` names the like count's key, "like_num" in a shop's list
  // and "likenum" in the ranking, and `shareOrder` says whether the share mark is read at all.
  auto item = kit::make<VZPostDetailItem>();
  item->comment_num = number(e, "commentNUM");
  item->setCreate_time(memberText(e, "create_time"));
  item->post_id = number(e, "id");
  item->like_num = number(e, likeKey);
  item->setPost_content(memberText(e, "post_content"));
  item->user_id = number(e, "user_id");
  item->post_type = memberText(e, "post_type");
  // An absent or null mark leaves the field as the new item had it. A mark that is sent counts as
  // true for any non-zero integer, and as false when it doesn't read as an integer.
  if (shareOrder && has(e, "is_share_order") && !e["is_share_order"].is_null())
    item->is_share_order = integerOf(e["is_share_order"]).value_or(0) != 0;
  // The price is touched only when the key is there, so a post without one keeps the field's
  // initial state instead of a converted amount.
  if (has(e, "price")) item->price = vzmoney::fenOf(e["price"]);
  item->image_info = image(at(e, "image_info"), true, false);
  const json& u = at(e, "user_info");
  item->user = VZUserInfoItem::fromAnswer(u, {"user_id", "user_image", "user_name", "user_nick"});
  return item;
}

}  // namespace

// Reads the full record of one shop. Top-level keys are copied one by one, and the nested objects
// "extinfo", "store_owner_info", "env_images" and "store_counters" are each read only when they
// really are objects, so a missing group leaves its fields as the new record had them, except
// star_ac, which becomes 0.
std::shared_ptr<VZShopProfileItem> VZShopService::convertToShopProfileItem(const json& c) const {
  auto shop = kit::make<VZShopProfileItem>();
  shop->fans_num = numberOrZero(c, "fans_num");
  const json& extinfo = at(c, "extinfo");
  if (extinfo.is_object()) {
    shop->subscribe_starttime = memberText(extinfo, "subscribe_starttime");
    shop->subscribe_endtime = memberText(extinfo, "subscribe_endtime");
  }
  shop->store_logo = memberText(c, "store_logo");
  shop->is_followed = number(c, "is_followed");
  shop->store_image_file_id = number(c, "store_image_file_id");
  shop->store_status = number(c, "store_status");
  shop->store_longitude = coordinate(c, "store_longitude");
  shop->store_latitude = coordinate(c, "store_latitude");
  shop->place_id = number(c, "place_id");
  shop->store_owner_id = number(c, "store_owner_id");
  shop->create_time = memberText(c, "create_time");
  shop->store_audit = numberOrZero(c, "store_audit");
  shop->store_area = memberText(c, "store_area");
  shop->store_name = memberText(c, "store_name");
  shop->store_phone_first = memberText(c, "store_phone_first");
  shop->store_phone_second = memberText(c, "store_phone_second");
  shop->store_city = memberText(c, "store_city");
  shop->store_address = memberText(c, "store_address");
  shop->store_id = number(c, "id");
  shop->create_user_id = number(c, "create_user_id");
  shop->update_time = memberText(c, "update_time");
  shop->store_type = number(c, "store_type");
  shop->store_verify = numberOrZero(c, "store_verify");
  // Without an "extinfo" object this is 0, but with one that lacks "star_ac" it stays empty, so
  // readers have to expect both.
  shop->star_ac = extinfo.is_object() ? number(extinfo, "star_ac") : Number(0);
  shop->post_image_id1 = memberText(c, "post_image_id1");
  shop->post_image_id2 = memberText(c, "post_image_id2");
  const json& ownerInfo = at(c, "store_owner_info");
  // An owner object with no entry or a single one makes no owner; from two entries on, the owner
  // is built. Code using ownerItem must allow for a shop without one.
  if (ownerInfo.is_object() && ownerInfo.size() > 1) shop->ownerItem = owner(ownerInfo);
  const json& env = at(c, "env_images");
  if (env.is_object()) {
    shop->pic_num = numberOrZero(env, "pic_num");
    // Pictures are appended in the order sent, and elements that are no objects are dropped, so
    // the length of pics can differ from pic_num, which is the service's own figure.
    eachObject(at(env, "pics"), [&](const json& p) { shop->pics.push_back(image(p, false, false)); });
  }
  const json& counters = at(c, "store_counters");
  if (counters.is_object()) {
    // Goods and post counts turn a null into 0, while the flags and the technician count stay
    // empty on null.
    shop->goods_num = numberOrZero(counters, "goods_num");
    shop->is_coupons = number(counters, "is_coupons");
    shop->posts_num = numberOrZero(counters, "posts_num");
    shop->manicurists_num = number(counters, "manicurists_num");
    shop->is_red = number(counters, "is_red");
    shop->is_subscribe = number(counters, "is_subscribe");
  }
  return shop;
}

VZShopService::ShopList VZShopService::convertToDistanceData(const json& shops) const {
  ShopList out;
  eachObject(shops, [&](const json& e) {
    auto shop = kit::make<VZShopProfileItem>();
    fillListShop(*shop, e);
    shop->like_num = number(e, "like_num");
    shop->post_num = number(e, "post_num");
    shop->store_owner_id = number(e, "store_owner_id");
    const json& extinfo = at(e, "extinfo");
    shop->subscribe_starttime = memberText(extinfo, "subscribe_starttime");
    shop->subscribe_endtime = memberText(extinfo, "subscribe_endtime");
    // Unlike the numberOrZero fields below, this one becomes 0 for an absent key too, so it is
    // never empty after this converter.
    shop->star_ac = number(e, "star_ac").value_or(0);
    shop->subscribe_count = numberOrZero(e, "subscribe_count");
    shop->store_verify = numberOrZero(e, "store_verify");
    // One key of the pair is enough to set both fields: {"is_coupons": null} gives store_Iscoupons
    // 0 and leaves store_Issubscribe empty. The values go to these two fields here, whereas the
    // ranking converter fills is_coupons and is_subscribe.
    if (has(e, "is_coupons") || has(e, "is_subscribe")) {
      shop->store_Iscoupons = numberOrZero(e, "is_coupons");
      shop->store_Issubscribe = numberOrZero(e, "is_subscribe");
    }
    shop->is_red = numberOrZero(e, "is_red");
    out.push_back(shop);
  });
  return out;
}

VZShopService::ShopList VZShopService::convertToRankListData(const json& shops) const {
  ShopList out;
  eachObject(shops, [&](const json& e) {
    auto shop = kit::make<VZShopProfileItem>();
    fillListShop(*shop, e);
    // The ranking spells these counts without the underscore that the distance list uses, which is
    // why they are read outside fillListShop.
    shop->like_num = number(e, "likenum");
    shop->post_num = number(e, "postnum");
    shop->is_coupons = number(e, "is_coupons");
    shop->is_subscribe = number(e, "is_subscribe");
    out.push_back(shop);
  });
  return out;
}

VZShopService::PostList VZShopService::convertToShopPostItemArray(const json& posts) const {
  PostList out;
  eachObject(posts, [&](const json& e) { out.push_back(post(e, "like_num", true)); });
  return out;
}

VZShopService::PostList VZShopService::converToPostItemArray(const json& posts) const {
  PostList out;
  eachObject(posts, [&](const json& e) { out.push_back(post(e, "likenum", false)); });
  return out;
}

VZShopService::FeedPostList VZShopService::convertToShopPost(const json& posts) const {
  FeedPostList out;
  auto converter = kit::make<VZFeedPostItem>();
  eachObject(posts, [&](const json& e) { out.push_back(converter->converToItem(e)); });
  return out;
}

VZShopService::GoodsList VZShopService::convertToStoreAllGoods(const json& goods) const {
  // The raw list goes straight to the model helper without passing through eachObject, so the
  // treatment of odd elements is decided there.
  return lq::modelsOfClass<VZSubscribeListItem>(goods);
}

VZShopService::UserList VZShopService::convertToStoreNail(const json& users) const {
  UserList out;
  eachObject(users, [&](const json& e) {
    auto user =
        VZUserInfoItem::fromAnswer(e, {"user_type", "user_id", "user_name", "user_nick", "user_image", "signature"});
    user->real_name = memberText(e, "realname");
    // For these five counts a null becomes 0 and an absent key leaves the field as fromAnswer made
    // it.
    user->fans_num = numberOrZero(e, "fans_num");
    user->post_num = numberOrZero(e, "post_num");
    user->be_commented_num = numberOrZero(e, "be_commented_num");
    user->like_num = numberOrZero(e, "like_num");
    user->following = numberOrZero(e, "following");
    // The posts are kept as raw JSON in a copy the user owns, so they stay valid after the reply
    // is gone. An absent or null list leaves latest_posts unset by this converter.
    if (has(e, "latest_posts") && !e["latest_posts"].is_null())
      user->latest_posts = std::make_shared<const json>(e["latest_posts"]);
    user->verify_status = number(e, "verify_status").value_or(0);
    out.push_back(user);
  });
  return out;
}

// Reads one goods from its top level and from the nested "goods_info", "store_info" and
// "store_subscribe_conf". Ids and the sales count are kept as text here, unlike the shop
// converters, which read ids as numbers.
std::shared_ptr<VZStoreGoodsItem> VZShopService::getGoodsItem(const json& g) const {
  auto goods = kit::make<VZStoreGoodsItem>();
  goods->cost_time = memberText(g, "cost_time");
  goods->cost_hour = memberText(g, "cost_time_hour");
  goods->create_time = memberText(g, "create_time");
  // Both prices are converted only when their key was sent, so a goods without a discount isn't
  // given a converted amount for it.
  if (has(g, "discount_price")) goods->moment_price = vzmoney::fenOf(g["discount_price"]);
  if (has(g, "original_price")) goods->old_price = vzmoney::fenOf(g["original_price"]);
  const json& info = at(g, "goods_info");
  goods->goods_descripition = memberText(info, "description");
  // Two picture sources are kept apart: image records from "goods_info" go to image_list, while
  // the top-level "image_list" of plain texts goes to imageArray.
  eachObject(at(info, "image_info_list"), [&](const json& p) { goods->image_list.push_back(image(p, false, true)); });
  goods->imageArray = textsOf(at(g, "image_list"));
  goods->tag_list = textsOf(at(info, "sort_list"));
  goods->goods_id = memberText(g, "id");
  goods->goods_red_status = memberText(g, "goods_red_status");
  goods->keep_time = memberText(g, "keep_time");
  goods->status = number(g, "status");
  goods->goodsTitle = memberText(g, "title");
  goods->sale_num = memberText(g, "sales_num");
  const json& store = at(g, "store_info");
  // The shop is kept twice: as a whole record in profileItem, and as single fields on the goods
  // below. A change to how the shop is read has to cover both.
  if (store.is_object()) goods->profileItem = lq::modelByName<VZShopProfileItem>(store);
  goods->store_id = memberText(store, "store_id");
  goods->store_name = memberText(store, "store_name");
  goods->store_latitude = coordinate(store, "store_latitude");
  goods->store_longitude = coordinate(store, "store_longitude");
  goods->store_Issubscribe = number(store, "is_subscribe");
  const json& conf = at(g, "store_subscribe_conf");
  goods->store_startTime = memberText(conf, "subscribe_starttime");
  goods->store_endTime = memberText(conf, "subscribe_endtime");
  // The at-home hours are assigned only when sent; the ordinary hours above are assigned every
  // time.
  if (has(conf, "subscribe_endtime_home")) goods->subscribe_endtime_home = memberText(conf, "subscribe_endtime_home");
  if (has(conf, "subscribe_starttime_home"))
    goods->subscribe_starttime_home = memberText(conf, "subscribe_starttime_home");
  return goods;
}

VZShopService::BannerList VZShopService::converToBannerArray(const json&) const {
  return {};
}

VZShopService::ShopList VZShopService::convertShops(const json& records) {
  ShopList shops;
  eachObject(records, [&](const json& record) {
    auto shop = lq::modelByName<VZShopProfileItem>(record);
    // A record the model helper can't build is skipped, so the result may be shorter than the
    // input and positions in the two need not match.
    if (!shop) return;
    // This runs after the filling by name so that "id" wins: {"id": 12, "store_id": 9} ends with
    // 12. When "id" is absent or unreadable, the value filled by name stays.
    if (auto id = integerOf(at(record, "id"))) shop->store_id = id;
    shops.push_back(shop);
  });
  return shops;
}
