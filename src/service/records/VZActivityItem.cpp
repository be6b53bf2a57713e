/*
 * Maps activities, their pictures, counts and source users from JSON, and builds picture
 * addresses. An activity's schema binds the nested records, whose own schemas bind their fields.
 * Picture sizes are kept as texts, so ImageItem turns them into numbers only when it has to scale.
 */
#include "service/records/VZActivityItem.h"

#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "lq/Convert.h"
#include "lq/data/Model.h"
#include "lq/data/ModelText.h"
#include "service/records/VZImageItem.h"

namespace {

bool filled(const std::optional<std::string>& s) {
  return s && !s->empty();
}

// The first of the ids that is set and not empty; "(null)" when none is, as the address prints it.
std::string firstId(std::initializer_list<const std::optional<std::string>*> ids) {
  for (const auto* id : ids)
    if (filled(*id)) return **id;
  return "(null)";
}

// Only an unset text becomes "(null)"; an empty one stays empty, unlike in firstId, which passes
// over empty ids.
std::string textOr(const std::optional<std::string>& s) {
  return s ? *s : "(null)";
}

// Reads the number at the start of the text: "640px" gives 640, while an unset text or one without
// a leading number gives 0.
double numberIn(const std::optional<std::string>& s) {
  if (!s) return 0;
  char* end = nullptr;
  const double v = std::strtod(s->c_str(), &end);
  return end == s->c_str() ? 0 : v;
}

}  // namespace

std::string ImageItem::getDefaultImageURL() const {
  // With imageid "a1", width "300" and no height, the part after the base is "a1_300_(null)".
  return imageBaseAddress() + firstId({&imageid, &file_id}) + "_" + textOr(width) + "_" + textOr(height);
}

std::string ImageItem::getImageUrlWithImageHeight(double, double) const {
  const auto w = static_cast<float>(numberIn(width));
  // Written as a negated test so that a width that is not a number also takes the default address.
  // A width of exactly 640 is not scaled.
  if (!(w > 640)) return getDefaultImageURL();
  // Both sides take the same factor, which keeps the proportions: 1240 by 801 gives 0.5, so 620 by
  // 400 after the fraction is cut off. An unset height counts as 0 here.
  const double f = 620.0 / w;
  const auto newWidth = static_cast<long>(std::trunc(w * f));
  const auto newHeight = static_cast<long>(std::trunc(numberIn(height) * f));
  return imageBaseAddress() + firstId({&imageid, &file_id, &meta_id}) + "_" + std::to_string(newWidth) + "_" +
         std::to_string(newHeight);
}

const lq::ModelSchema* ImageItem::schema() const {
  using I = ImageItem;
  // The table is built on the first call and shared by all instances, so the returned pointer
  // stays valid after the record is gone. textOrNumber lets a width sent as 640 arrive as the text
  // "640".
  static const auto s = lq::ModelSchema::make<I>({
      lq::textOrNumber("imageid", &I::imageid),
      lq::textOrNumber("file_id", &I::file_id),
      lq::textOrNumber("height", &I::height),
      lq::textOrNumber("meta_id", &I::meta_id),
      lq::textOrNumber("width", &I::width),
      lq::textOrNumber("type", &I::type),
  });
  return &s;
}

const lq::ModelSchema* Ext_info::schema() const {
  using I = Ext_info;
  static const auto s = lq::ModelSchema::make<I>({
      lq::property("belike_num", &I::belike_num),
      lq::property("comment_num", &I::comment_num),
      lq::property("fans_num", &I::fans_num),
  });
  return &s;
}

// Not to be confused with Ext_info: this record hangs under "extinfo" of the source user, while
// the counts hang under "ext_info" of the activity.
const lq::ModelSchema* Extinfo::schema() const {
  using I = Extinfo;
  static const auto s = lq::ModelSchema::make<I>({
      lq::property("stoken", &I::stoken),
      lq::property("spassword", &I::spassword),
  });
  return &s;
}

const lq::ModelSchema* Source_user_info::schema() const {
  using I = Source_user_info;
  static const auto s = lq::ModelSchema::make<I>({
      lq::property("user_id", &I::user_id),
      lq::property("user_name", &I::user_name),
      lq::property("user_nick", &I::user_nick),
      lq::property("user_image", &I::user_image),
      lq::property("user_mobile", &I::user_mobile),
      lq::property("user_type", &I::user_type),
      lq::property("signature", &I::signature),
      lq::property("realname", &I::realname),
      lq::property("follow_type", &I::follow_type),
      lq::property("extinfo", &I::extinfo),
  });
  return &s;
}

const lq::ModelSchema* VZActivityItem::schema() const {
  using I = VZActivityItem;
  // Only banner_id and geoID accept a text or a number; the other fields are bound by their
  // declared types.
  static const auto s = lq::ModelSchema::make<I>({
      lq::textOrNumber("banner_id", &I::banner_id),
      lq::property("banner_type", &I::banner_type),
      lq::property("jump_id", &I::jump_id),
      lq::property("title", &I::title),
      lq::property("detail", &I::detail),
      lq::property("content", &I::content),
      lq::property("create_time", &I::create_time),
      lq::textOrNumber("geoID", &I::geoID),
      lq::property("source_user_id", &I::source_user_id),
      lq::property("image_list", &I::image_list),
      lq::property("ext_info", &I::ext_info),
      lq::property("source_user_info", &I::source_user_info),
  });
  return &s;
}
