/*
 * Fills the records of a tutorial from JSON. Nearly all the work sits in small setters that
 * receive the raw JSON value and convert it themselves, so each decides what a null or a wrong
 * kind does to its field. Nested records are mapped from within a setter: a tutorial maps its
 * cover, and a group maps each of its links, which in turn fill an image.
 */
#include "service/records/VZImageTextItem.h"

#include <functional>
#include <nlohmann/json.hpp>

#include "lq/Convert.h"
#include "service/records/VZImageItem.h"

using json = nlohmann::json;
using lq::convert::integerOf;
using lq::convert::textOf;

namespace {

// A property read from its JSON value as it comes (text, number, list …): the setter converts it.
// A null arrives as a null value, so every field it sets becomes empty.
template <class M>
lq::PropertyBinding raw(const std::string& name, const std::string& keyPath, void (*set)(M&, const json&)) {
  // An absent pointer is handed on as a JSON null, so setters never meet a null pointer. `set` is
  // a plain function pointer: the lambdas passed in must capture nothing, and M has to be named at
  // each call because it cannot be deduced from a lambda.
  return lq::property<M, std::shared_ptr<json>>(
      name, keyPath, std::function<void(M&, std::shared_ptr<json>)>([set](M& m, const std::shared_ptr<json>& v) {
        set(m, v ? *v : json());
      }));
}

// A value that gives no number counts as false; any number but 0 counts as true.
bool flagOf(const json& value) {
  return integerOf(value).value_or(0) != 0;
}

// Lets the three image keys arrive in any order: the first makes the image and the others add to
// the same one.
VZImageItem& imageOf(VZUrlOfDetailTextItem& link) {
  if (!link.imageItem) link.imageItem = kit::make<VZImageItem>();
  return *link.imageItem;
}

// The length is compared first, since the unsigned subtraction would wrap round for a text shorter
// than the ending.
bool endsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

const lq::ModelSchema* VZVideoItem::schema() const {
  static const auto s = lq::ModelSchema::make<VZVideoItem>({
      raw<VZVideoItem>("firstKeyFrame", "keyFrames",
                       [](VZVideoItem& m, const json& v) {
                         // The list must be known to hold something before front(), which is
                         // undefined on an empty one.
                         m.firstKeyFrame = v.is_array() && !v.empty() ? textOf(v.front()) : std::nullopt;
                       }),
      raw<VZVideoItem>("videoUrl", "urlList",
                       [](VZVideoItem& m, const json& v) {
                         // Set before the checks, so a null or a list without a match leaves ""
                         // and not an earlier address. The loop runs to the end and the last match
                         // wins: "a_sd.mp4", "b_hd.mp4", "c_sd.mp4" gives "c_sd.mp4".
                         m.videoUrl = "";
                         if (!v.is_array()) return;
                         for (const auto& address : v)
                           if (auto text = textOf(address); text && endsWith(*text, "sd.mp4")) m.videoUrl = text;
                       }),
  });
  return &s;
}

const lq::ModelSchema* VZUrlOfDetailTextItem::schema() const {
  using M = VZUrlOfDetailTextItem;
  static const auto s = lq::ModelSchema::make<M>({
      raw<M>("image_id", "image_id", [](M& m, const json& v) { imageOf(m).setImageid(textOf(v)); }),
      raw<M>("width", "width", [](M& m, const json& v) { imageOf(m).width = integerOf(v); }),
      raw<M>("height", "height", [](M& m, const json& v) { imageOf(m).height = integerOf(v); }),
      raw<M>("title", "title", [](M& m, const json& v) { m.title = textOf(v); }),
      raw<M>("url", "url", [](M& m, const json& v) { m.url = textOf(v); }),
      raw<M>("price", "price", [](M& m, const json& v) { m.price = textOf(v); }),
  });
  return &s;
}

const lq::ModelSchema* VZGroupOfDetailTextItem::schema() const {
  using M = VZGroupOfDetailTextItem;
  static const auto s = lq::ModelSchema::make<M>({
      raw<M>("groupTitle", "title", [](M& m, const json& v) { m.groupTitle = textOf(v); }),
      raw<M>("groupListArray", "meta_list",
             [](M& m, const json& v) {
               // Cleared first, so mapping the same record again replaces the links instead of
               // adding to them, and a value that is no list empties the group.
               m.groupListArray.clear();
               if (!v.is_array()) return;
               for (const auto& entry : v) {
                 // The object test must come first, because value() throws on anything else. An
                 // entry without a "type" is skipped like one of another type.
                 if (!entry.is_object() || textOf(entry.value("type", json())) != "url") continue;
                 auto link = kit::make<VZUrlOfDetailTextItem>();
                 // Made ahead of the mapping so that a link in a group has an image object even
                 // when its entry carries no image key; a link mapped on its own has one only if
                 // such a key was read.
                 link->imageItem = kit::make<VZImageItem>();
                 lq::mapInto(*link, entry);
                 m.groupListArray.push_back(std::move(link));
               }
             }),
  });
  return &s;
}

const lq::ModelSchema* VZImageTextDetailItem::schema() const {
  using M = VZImageTextDetailItem;
  static const auto s = lq::ModelSchema::make<M>({
      raw<M>("type", "type", [](M& m, const json& v) { m.type = textOf(v); }),
  });
  return &s;
}

const lq::ModelSchema* VZImageTextItem::schema() const {
  using M = VZImageTextItem;
  // A dotted path reaches into a nested object: "post_content.title" is the "title" inside
  // "post_content". The outer "id" goes to `imageTextId`.
  static const auto s = lq::ModelSchema::make<M>({
      raw<M>("coverImageItem", "image_info",
             [](M& m, const json& v) {
               // A fresh image each time, since setImageid ignores an absent id and a reused one
               // could keep the id of an earlier cover. The cover is therefore set, though empty,
               // even when "image_info" is no object.
               m.coverImageItem = kit::make<VZImageItem>();
               if (v.is_object()) lq::mapInto(*m.coverImageItem, v);
             }),
      raw<M>("create_time", "create_time", [](M& m, const json& v) { m.create_time = textOf(v); }),
      raw<M>("update_time", "update_time", [](M& m, const json& v) { m.update_time = textOf(v); }),
      raw<M>("has_collected", "has_collected", [](M& m, const json& v) { m.has_collected = flagOf(v); }),
      raw<M>("imageTextId", "id", [](M& m, const json& v) { m.imageTextId = integerOf(v); }),
      raw<M>("isLiked", "isLiked", [](M& m, const json& v) { m.isLiked = flagOf(v); }),
      raw<M>("like_num", "like_num", [](M& m, const json& v) { m.like_num = integerOf(v); }),
      raw<M>("place_id", "place_id", [](M& m, const json& v) { m.place_id = integerOf(v); }),
      raw<M>("comment_num", "comment_num", [](M& m, const json& v) { m.comment_num = integerOf(v); }),
      raw<M>("abstract", "post_content.abstract", [](M& m, const json& v) { m.abstract = textOf(v); }),
      raw<M>("title", "post_content.title", [](M& m, const json& v) { m.title = textOf(v); }),
  });
  return &s;
}
