/*
 * Moves a user record between the forms it takes: a service answer, the mapper's schema, an
 * archive, the session and an avatar view. kTexts and kNumbers pair the plain fields with their
 * keys, and fromAnswer, schema, encodeWithCoder and initWithCoder all work through these two
 * tables. The nick, the avatar id and the type are private and stand outside the tables, so each
 * of those four methods names them separately. Two smaller records at the end bring their own
 * schemas.
 */
#include "service/records/VZUserInfoItem.h"

#include "foundation/images/UIImageView+WebImage.h"
#include "foundation/views/VZPlainView.h"
#include "kit/controls/ImageView.h"
#include "kit/views/Layer.h"
#include "kit/views/View.h"

#include <algorithm>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string_view>

#include "foundation/values/VZStringUtil.h"
#include "kit/core/Expects.h"
#include "lq/Convert.h"
#include "service/VZAnswer.h"
#include "service/records/VZImageItem.h"
#include "service/session/GlobalDataModel.h"

namespace {

using U = VZUserInfoItem;

// The plain text and number fields, by name: the key map and the archive share them.
const std::pair<const char*, U::Text U::*> kTexts[] = {
    {"user_name", &U::user_name},
    {"cover", &U::cover},
    {"user_mobile", &U::user_mobile},
    {"user_email", &U::user_email},
    {"signature", &U::signature},
    {"birth_year", &U::birth_year},
    {"birth_month", &U::birth_month},
    {"birth_day", &U::birth_day},
    {"province", &U::province},
    {"city", &U::city},
    {"district", &U::district},
    {"real_name", &U::real_name},
    {"user_real_name", &U::user_real_name},
    {"user_identity_number", &U::user_identity_number},
    {"store_id", &U::store_id},
    {"store_name", &U::store_name},
    {"store_lati", &U::store_lati},
    {"store_lonti", &U::store_lonti},
    {"store_logo", &U::store_logo},
};
// One entry here or in kTexts brings a field into fromAnswer, the schema and both archive
// directions at once. The key is also the archive key, so renaming it makes older archives load
// that field as empty.
const std::pair<const char*, U::Number U::*> kNumbers[] = {
    {"user_id", &U::user_id},
    {"sex", &U::sex},
    {"user_store_type", &U::user_store_type},
    {"verify_status", &U::verify_status},
    {"can_share", &U::can_share},
    {"follow_type", &U::follow_type},
    {"following", &U::following},
    {"fans_num", &U::fans_num},
    {"post_num", &U::post_num},
    {"like_num", &U::like_num},
    {"be_liked_num", &U::be_liked_num},
    {"be_commented_num", &U::be_commented_num},
    {"collect_num", &U::collect_num},
    {"subscribe_num", &U::subscribe_num},
    {"coupons_num_all", &U::coupons_num_all},
    {"coupons_num_willOut", &U::coupons_num_willOut},
    {"red_num_all", &U::red_num_all},
    {"red_num_willOut", &U::red_num_willOut},
    {"msg_num", &U::msg_num},
    {"order_num", &U::order_num},
};

}  // namespace

// Looks each key up in three steps: the names with setters, then kTexts, then kNumbers. The table
// that holds the key decides whether the value is read as text or as an integer.
std::shared_ptr<VZUserInfoItem> VZUserInfoItem::fromAnswer(const nlohmann::json& user,
                                                           std::initializer_list<const char*> keys) {
  auto item = kit::make<VZUserInfoItem>();
  for (const char* key : keys) {
    const nlohmann::json& value = vzanswer::member(user, key);
    // As a string_view the key is compared by its characters; comparing two const char pointers
    // with == would compare addresses.
    const std::string_view name = key;
    if (name == "user_nick") {
      item->setUser_nick(lq::convert::textOf(value));
    } else if (name == "user_image") {
      item->setUser_image(lq::convert::textOf(value));
    } else if (name == "user_type") {
      item->setUser_type(lq::convert::integerOf(value));
    } else if (const auto* text = std::find_if(std::begin(kTexts), std::end(kTexts),
                                               [&](const auto& entry) { return name == entry.first; });
               text != std::end(kTexts)) {
      (*item).*(text->second) = lq::convert::textOf(value);
    } else {
      const auto* number = std::find_if(std::begin(kNumbers), std::end(kNumbers),
                                        [&](const auto& entry) { return name == entry.first; });
      // A key in none of the lists is a caller's mistake, not bad data. The check has to come
      // before the next line, which dereferences the entry found.
      LQ_EXPECTS(number != std::end(kNumbers));
      (*item).*(number->second) = lq::convert::integerOf(value);
    }
  }
  return item;
}

// A nick can be replaced here but not cleared, so a later answer without one keeps the known nick.
// initWithCoder can empty it, because it assigns the field directly.
void VZUserInfoItem::setUser_nick(Text nick) {
  if (nick) user_nick_ = std::move(nick);
}

void VZUserInfoItem::setUser_image(Text image) {
  if (!image) return;
  user_image_ = std::move(image);
  // Reads the member because image has just been moved from. An id "abc" gives the base address
  // followed by "abc_150_150".
  headerUrl = imageBaseAddress() + *user_image_ + "_150_150";
}

// A value that is neither null nor a number, such as a string or a boolean, leaves the type as it
// was.
void VZUserInfoItem::setUser_typeFromJSON(const nlohmann::json& value) {
  if (value.is_null()) {
    user_type_ = 0;
  } else if (value.is_number()) {
    user_type_ = *lq::convert::integerOf(value);
  }
}

std::optional<std::string> VZUserInfoItem::getUserImageURLWithSize(int64_t n) const {
  if (!VZStringUtil::shareInstance()->isNONil(user_image_)) return std::nullopt;
  // Points are doubled to pixels: n = 75 ends in "_150_150", the same size that headerUrl carries.
  return imageBaseAddress() + *user_image_ + "_" + std::to_string(2 * n) + "_" + std::to_string(2 * n);
}

void VZUserInfoItem::copyToSession(GlobalDataModel& session) const {
  auto& strings = *VZStringUtil::shareInstance();
  // The shop name decides for all four shop fields. Without one the session keeps the shop it had,
  // even if this record has a store_id.
  if (strings.isNONil(store_name)) {
    session.setUser_store_name(store_name);
    session.setUser_store_id(store_id);
    session.setUser_store_latitude(store_lati);
    session.setUser_store_longitude(store_lonti);
  }
  if (strings.isNONil(user_image_)) session.setUserImage(user_image_);
  // Unlike the portrait above, the nick and the type are passed on even when empty, which clears
  // them in the session and in its store.
  session.setUserNick(user_nick_);
  session.setUser_type(user_type_ ? std::optional(std::to_string(*user_type_)) : std::nullopt);
  session.setUser_finance_issue_status(user_finance_issue_status);
  session.setUser_finance_password_status(user_finance_password_status);
  // Province "A", an empty city and district "C" give "A C". With all three missing the place is
  // an empty text, so the session stores "" and does not drop the key.
  std::string place;
  for (const auto& part : {province, city, district}) {
    if (!part || part->empty()) continue;
    // The blank goes in only once something has been written, so a missing province causes no
    // leading blank.
    if (!place.empty()) place += ' ';
    place += *part;
  }
  session.setUser_city(place);
}

// n has to be above 7, because the inner image has a side of n - 7 points. For n = 47 the
// container has radius 23.5, and the image sits at 3.5 with side 40 and radius 20.
std::shared_ptr<kit::View> VZUserInfoItem::getUserImageView(int64_t n) const {
  const double side = static_cast<double>(n);
  auto container = vzview::filled({0, 0, side, side}, kit::Color::clearColor());
  // Half the side as corner radius turns the square into a circle; clipping then cuts the subviews
  // to that shape.
  container->layer()->setCornerRadius(side / 2);
  container->setClipsToBounds(true);
  container->layer()->setBorderWidth(0.5);
  container->layer()->setBorderColor(kit::Color::whiteColor());

  auto image = kit::make<kit::ImageView>();
  image->initWithFrame({3.5, 3.5, side - 7, side - 7});
  image->layer()->setCornerRadius((side - 7) / 2);
  image->setClipsToBounds(true);
  container->addSubview(image);
  // Asks for the size of the inset image, not of the container: n = 47 requests 40 points, an
  // address ending in "_80_80".
  imageWithUrlStr(image, getUserImageURLWithSize(n - 7), kit::Image::imageNamed("3tagBaseHeader.png"));
  return container;
}

// The schema is built on the first call and shared by all instances; the static keeps the returned
// pointer valid afterwards.
const lq::ModelSchema* VZUserInfoItem::schema() const {
  static const auto s = [] {
    std::vector<lq::PropertyBinding> b;
    for (const auto& [name, field] : kTexts) b.push_back(lq::property(name, field));
    for (const auto& [name, field] : kNumbers) b.push_back(lq::property(name, field));
    // Bound to the setters and not to the fields, so mapping follows their rules: an empty nick or
    // avatar id is ignored, and a new id derives headerUrl.
    b.push_back(lq::property("user_nick", &U::setUser_nick));
    b.push_back(lq::property("user_image", &U::setUser_image));
    b.push_back(lq::property("user_type", &U::setUser_type));
    b.push_back(lq::property("headerUrl", &U::headerUrl));
    // The lambda takes a pointer to mutable JSON and stores it as a pointer to const, the type of
    // the field. The posts stay raw JSON.
    b.push_back(lq::property("latest_posts", "latest_posts",
                             std::function<void(U&, std::shared_ptr<nlohmann::json>)>(
                                 [](U& u, std::shared_ptr<nlohmann::json> v) { u.latest_posts = std::move(v); })));
    // The two finance flags are mapped but not archived, so a new record filled by initWithCoder
    // has both false.
    b.push_back(lq::property("user_finance_password_status", &U::user_finance_password_status));
    b.push_back(lq::property("user_finance_issue_status", &U::user_finance_issue_status));
    return lq::ModelSchema(std::move(b));
  }();
  return &s;
}

// Empty fields are left out and not written as null; initWithCoder reads a missing key back as an
// empty field.
void VZUserInfoItem::encodeWithCoder(nlohmann::json& coder) const {
  for (const auto& [name, field] : kTexts) {
    if (this->*field) coder[name] = *(this->*field);
  }
  for (const auto& [name, field] : kNumbers) {
    if (this->*field) coder[name] = *(this->*field);
  }
  if (user_nick_) coder["user_nick"] = *user_nick_;
  if (user_image_) coder["user_image"] = *user_image_;
  if (user_type_) coder["user_type"] = *user_type_;
  // Archived by its own line because store_address is in neither table.
  if (store_address) coder["store_address"] = *store_address;
  if (latest_posts) coder["latest_posts"] = *latest_posts;
}

void VZUserInfoItem::initWithCoder(const nlohmann::json& coder) {
  // Anything but an object leaves the record untouched.
  if (!coder.is_object()) return;
  // A value of the wrong type counts as missing, so a damaged entry empties its own field and the
  // rest still loads.
  auto text = [&](const char* key) -> Text {
    auto it = coder.find(key);
    return it != coder.end() && it->is_string() ? Text(it->get<std::string>()) : std::nullopt;
  };
  // Only JSON integers are accepted here: 3 is read, while 3.0 and "3" leave the field empty.
  auto number = [&](const char* key) -> Number {
    auto it = coder.find(key);
    return it != coder.end() && it->is_number_integer() ? lq::convert::integerOf(*it) : std::nullopt;
  };
  // Each table field is assigned even when its key is missing, so loading into a used record drops
  // the old values.
  for (const auto& [name, field] : kTexts) this->*field = text(name);
  for (const auto& [name, field] : kNumbers) this->*field = number(name);
  user_nick_ = text("user_nick");
  user_image_ = text("user_image");  // straight into the field: no headerUrl until set again
  user_type_ = number("user_type");
  store_address = text("store_address");
  // Differs from the fields above: without the key, the posts already in the record stay.
  if (auto it = coder.find("latest_posts"); it != coder.end())
    latest_posts = std::make_shared<const nlohmann::json>(*it);
}

const lq::ModelSchema* UserExtInfo::schema() const {
  static const auto s = lq::ModelSchema::make<UserExtInfo>(
      {lq::property("token", &UserExtInfo::token), lq::property("stoken", &UserExtInfo::stoken)});
  return &s;
}

// These bindings go straight to the fields, so an empty nick or image is not filtered out and no
// avatar address is derived, unlike in VZUserInfoItem.
const lq::ModelSchema* VZMantleUserItem::schema() const {
  using M = VZMantleUserItem;
  static const auto s = lq::ModelSchema::make<M>({
      lq::property("user_id", &M::user_id),
      lq::property("user_name", &M::user_name),
      lq::property("user_nick", &M::user_nick),
      lq::property("user_image", &M::user_image),
      lq::property("user_mobile", &M::user_mobile),
      lq::property("user_email", &M::user_email),
      lq::property("user_type", &M::user_type),
      lq::property("sex", &M::sex),
      lq::property("signature", &M::signature),
      lq::property("province", &M::province),
      lq::property("city", &M::city),
      lq::property("district", &M::district),
      lq::property("extinfo", &M::extinfo),
  });
  return &s;
}
