// Maps a feed answer of 500 posts into post, image and user models, next to a bare parse of the
// same text.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "kit/stores/Settings.h"
#include "service/records/VZImageItem.h"
#include "service/records/VZPostDetailItem.h"
#include "service/records/VZUserInfoItem.h"

namespace {

using nlohmann::json;

// Times two ways of reading the same feed text: a bare JSON parse, and a parse followed by filling
// one post model per list entry with its nested image and user. Both benchmarks build the text
// before their timed loop and report bytes processed, so their throughputs compare directly and
// the gap between them is the cost of mapping. The mapping reads optional fields through two small
// helpers, which turn an absent or mistyped value into an empty optional.
std::string feedText() {
  json list = json::array();
  for (int i = 0; i < 500; ++i) {
    list.push_back({
        {"post_id", 100000 + i},
        {"user_id", 2000 + i % 37},
        {"post_content", "今天做的美甲，春天的颜色$#春天#"},
        {"post_type", "post"},
        {"create_time", "2016-06-15 12:00:00"},
        {"comment_num", i % 13},
        {"like_num", i % 101},
        {"isLiked", i % 2 == 0},
        {"has_collected", nullptr},
        {"image_info", {{"imageid", "5f2c" + std::to_string(i)}, {"width", 640 + i}, {"height", 800}}},
        {"user_info",
         {{"user_id", 2000 + i % 37},
          {"user_nick", "美甲师" + std::to_string(i)},
          {"user_image", "av" + std::to_string(i)},
          {"signature", nullptr},
          {"fans_num", i},
          {"user_type", "2"}}},
        {"theme_info",
         {{"themes", {{{"theme_id", 1}, {"theme_name", "法式"}}, {{"theme_id", 2}, {"theme_name", "渐变"}}}}}},
    });
  }
  return json{{"code", "1"}, {"msg", "ok"}, {"content", {{"list", list}}}}.dump();
}

// The type is checked before get, which would throw on a string or null. An absent key, a null and
// a quoted number such as "12" all give nullopt, while a fraction passes and is cut, so 3.7 gives
// 3.
std::optional<int64_t> integer(const json& o, const char* key) {
  auto it = o.find(key);
  if (it == o.end() || !it->is_number()) return std::nullopt;
  return it->get<int64_t>();
}

std::optional<std::string> text(const json& o, const char* key) {
  auto it = o.find(key);
  if (it == o.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

// A parsed object without content or list yields no posts: the mutable lookup inserts null, whose
// size is 0. Each entry must hold image_info and user_info, since [] on a const object requires
// the key to exist.
std::vector<std::shared_ptr<VZPostDetailItem>> mapFeed(const std::string& body) {
  std::vector<std::shared_ptr<VZPostDetailItem>> posts;
  auto answer = json::parse(body, nullptr, false);
  const auto& list = answer["content"]["list"];
  posts.reserve(list.size());
  for (const auto& p : list) {
    auto post = kit::make<VZPostDetailItem>();
    post->post_id = integer(p, "post_id");
    post->user_id = integer(p, "user_id");
    post->post_type = text(p, "post_type");
    post->comment_num = integer(p, "comment_num");
    post->like_num = integer(p, "like_num");
    // The default covers an absent key only; a null here would throw, unlike in the two helpers.
    post->isLiked = p.value("isLiked", false);
    post->setCreate_time(text(p, "create_time"));
    post->image_info = lq::modelOfClass<VZImageItem>(p["image_info"]);
    post->user = lq::modelOfClass<VZUserInfoItem>(p["user_info"]);
    posts.push_back(std::move(post));
  }
  return posts;
}

void BM_BareParse(benchmark::State& state) {
  const std::string body = feedText();
  for (auto _ : state) benchmark::DoNotOptimize(json::parse(body));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * body.size()));
}

void BM_MapFeedIntoModels(benchmark::State& state) {
  kit::Settings::shared().setForTests("environments", json::array({{{"onLineImageApi", "https://img.example/"}}}));
  const std::string body = feedText();
  for (auto _ : state) benchmark::DoNotOptimize(mapFeed(body));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * body.size()));
}

BENCHMARK(BM_BareParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapFeedIntoModels)->Unit(benchmark::kMillisecond);

}  // namespace
