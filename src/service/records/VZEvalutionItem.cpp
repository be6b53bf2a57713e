/*
 * Maps evaluation and summary answers onto three models and builds the picture addresses an
 * evaluation needs. Each schema ties a JSON key to the field of the same name; a summary's counts
 * and grades are models of their own, reached through `evaluation_count` and `total_store_grade`.
 * Picture addresses are put together on request from imageBaseAddress(), an id and a fixed size
 * ending, so none is stored in the record.
 */
#include "service/records/VZEvalutionItem.h"

#include <nlohmann/json.hpp>

#include "lq/data/Model.h"
#include "service/records/VZImageItem.h"

const lq::ModelSchema* evaluationCountItem::schema() const {
  using C = evaluationCountItem;
  // Built once, at the first call, and kept for the life of the program, so the address returned
  // below stays valid for every caller.
  static const auto s = lq::ModelSchema::make<C>({
      lq::property("all_count", &C::all_count),
      lq::property("bad_count", &C::bad_count),
      lq::property("neutral_count", &C::neutral_count),
      lq::property("positive_count", &C::positive_count),
  });
  return &s;
}

const lq::ModelSchema* evaluationGradeItem::schema() const {
  using G = evaluationGradeItem;
  static const auto s = lq::ModelSchema::make<G>({
      lq::property("average_image_grade", &G::average_image_grade),
      lq::property("average_server_grade", &G::average_server_grade),
      lq::property("average_effect_grade", &G::average_effect_grade),
      lq::property("average_punctual_grade", &G::average_punctual_grade),
      lq::property("average_grade", &G::average_grade),
  });
  return &s;
}

const lq::ModelSchema* VZEvalutionItem::schema() const {
  using E = VZEvalutionItem;
  // Unlike the two schemas above, this one is made with ListsByName::Skip, which is why
  // `tags_list` stays unfilled although its key is listed.
  static const auto s = lq::ModelSchema::make<E>(
      {
          lq::property("user_id", &E::user_id),
          lq::property("user_name", &E::user_name),
          lq::property("user_nick", &E::user_nick),
          lq::property("user_head_image", &E::user_head_image),
          lq::property("store_id", &E::store_id),
          lq::property("image_grade", &E::image_grade),
          lq::property("server_grade", &E::server_grade),
          lq::property("effect_grade", &E::effect_grade),
          lq::property("punctual_grade", &E::punctual_grade),
          lq::property("average_grade", &E::average_grade),
          lq::property("evaluation_content", &E::evaluation_content),
          lq::property("update_time", &E::update_time),
          lq::property("bound_id", &E::bound_id),
          lq::property("bound_type", &E::bound_type),
          lq::property("order_id", &E::order_id),
          lq::property("ext_info", &E::ext_info),
          lq::property("evaluation_count", &E::evaluation_count),
          lq::property("total_store_grade", &E::total_store_grade),
          lq::property("type", &E::type),
          lq::property("title", &E::title),
          lq::property("tags_list", &E::tags_list),
          lq::property("store_name", &E::store_name),
          lq::property("price", &E::price),
          lq::property("goodsImage", &E::goodsImage),
      },
      lq::ListsByName::Skip);
  return &s;
}

std::string VZEvalutionItem::userHeadUrl() const {
  return imageBaseAddress() + user_head_image.value_or("(null)") + "_300_300";
}

// Static because it needs only an id, not a record: id "a1" gives the base followed by
// "a1_600_600". The id is not checked, so an empty one still gives an address.
std::string VZEvalutionItem::imageContentUrlString(const std::string& imageId) {
  return imageBaseAddress() + imageId + "_600_600";
}

std::string VZEvalutionItem::imageContentUrl(const std::string& imageId, bool bigOrSmall) {
  return imageBaseAddress() + imageId + (bigOrSmall ? "_109_112" : "_56_56");
}

// The list is returned as a copy, so changing it leaves `ext_info` as it was. The pointer is
// tested before the value behind it, and a "post_slide" that is no list counts as none; callers
// can loop over the result without a check, though its entries are passed on unchecked.
nlohmann::json VZEvalutionItem::photos() const {
  if (ext_info && ext_info->is_object()) {
    const auto it = ext_info->find("post_slide");
    if (it != ext_info->end() && it->is_array()) return *it;
  }
  return nlohmann::json::array();
}
