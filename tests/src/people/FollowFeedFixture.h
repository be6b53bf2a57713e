/*
 * Builds follow feed entries as JSON and turns them into the app's records. The builders for the
 * four kinds fill in feed_type, time_stamp and feed_info; plot and post get their user source from
 * fromUser, while goods and coupons carry a store source of their own. A test either puts the JSON
 * into a canned answer or passes it through item, which uses the app's own conversion, so both
 * ways lead to the records the page really works with. Each kind has a fixed id, which lets a test
 * recognise the entry behind an opened page.
 */
#pragma once

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

#include "feed/VZFeedItem.h"
#include "service/users/VZUserService.h"

namespace peopletest {

// Entries of "mapi/get_feeds" as the service sends them.
namespace feeds {

using nlohmann::json;

inline json picture(const std::string& id, int64_t w = 600, int64_t h = 600) {
  return {{"file_id", id}, {"imageid", id}, {"width", w}, {"height", h}};
}

// Takes the entry by value and returns it with the source added, so the caller's copy stays
// unchanged and a source already present is replaced.
inline json fromUser(json entry, int64_t id = 9, const std::string& nick = "小九") {
  entry["source_type"] = "user";
  entry["source_info"] = {{"user_id", id}, {"user_nick", nick}, {"user_image", "u" + std::to_string(id)}};
  return entry;
}

// A plot's content is an object with a title and a slide array, and the pictures are named s0, s1
// and so on. With zero pictures the array is present but empty.
inline json plot(size_t pictures, const std::string& stamp = "100", const std::string& title = "春日樱花") {
  json slides = json::array();
  for (size_t i = 0; i < pictures; ++i) slides.push_back(picture("s" + std::to_string(i)));
  return fromUser({{"feed_type", "plot"},
                   {"time_stamp", stamp},
                   {"feed_info",
                    {{"post_id", 31},
                     {"post_type", "plot"},
                     {"like_num", 5},
                     {"comment_num", 2},
                     {"create_time", "1450000000"},
                     {"post_content", {{"title", title}, {"slide", slides}}},
                     {"user_info", {{"user_id", 9}, {"user_nick", "小九"}}}}}});
}

// Here the content is plain text and the id is under "id", where a plot uses "post_id". The
// postType goes into feed_info only; feed_type stays "post", so a test can vary the two
// separately.
inline json post(const std::string& postType, const std::string& content = "法式美甲", int64_t w = 600, int64_t h = 800,
                 const std::string& stamp = "90") {
  return fromUser({{"feed_type", "post"},
                   {"time_stamp", stamp},
                   {"feed_info",
                    {{"id", 41},
                     {"post_type", postType},
                     {"like_num", 7},
                     {"comment_num", 3},
                     {"create_time", "1450000000"},
                     {"post_content", content},
                     {"image_info", {{"imageid", "p41"}, {"width", w}, {"height", h}}},
                     {"user_info", {{"user_id", 9}}}}}});
}

// Ids and the sales number are strings in this kind, while the store_id of the source is a number.
inline json goods(size_t pictures, const std::string& stamp = "80") {
  json images = json::array();
  for (size_t i = 0; i < pictures; ++i) images.push_back(picture("g" + std::to_string(i)));
  json entry = {{"feed_type", "goods"},
                {"time_stamp", stamp},
                {"feed_info",
                 {{"id", "51"},
                  {"store_id", "77"},
                  {"title", "手绘款"},
                  {"sales_num", "12"},
                  {"create_time", "1450000000"},
                  {"image_info_list", images}}}};
  entry["source_type"] = "store";
  entry["source_info"] = {
      {"store_id", 77}, {"store_name", "甲漆坊"}, {"store_logo", "logo77"}, {"extinfo", {{"logo", "logo77"}}}};
  return entry;
}

// Leaves out create_time and gives the cover without a size, which the row has to cope with.
inline json coupons(const std::string& stamp = "70") {
  json entry = {{"feed_type", "coupons"},
                {"time_stamp", stamp},
                {"feed_info",
                 {{"id", 61},
                  {"coupons_name", "双人套餐"},
                  {"buy_instance_amount", 8},
                  {"real_price", "99.00"},
                  {"market_price", "199.00"},
                  {"coupons_status", 4},
                  {"extinfo", {{"coupons_cover", "cover61"}}}}}};
  entry["source_type"] = "store";
  entry["source_info"] = {{"store_id", 77}, {"store_name", "甲漆坊"}, {"extinfo", {{"logo", "logo77"}}}};
  return entry;
}

// The conversion works on a whole answer, so the entry is wrapped in an array of one. The result
// is null when the conversion yields no entry.
inline std::shared_ptr<VZFeedItem> item(const json& entry) {
  auto items = VZUserService::converToFeedItem(json::array({entry}));
  return items.empty() ? nullptr : items.front();
}

}  // namespace feeds
}  // namespace peopletest
