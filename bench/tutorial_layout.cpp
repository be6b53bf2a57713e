// Laying out a tutorial of 60 blocks (texts of mixed lengths, pictures, videos, linked goods and
// groups) at 375 points with the real text measurer, as the tutorial page does on the main thread
// when the tutorial arrives. Offline, so that the recommendation and likers requests it starts end
// at once without a network. Reports the time per layout.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <random>
#include <string>

#include "kit/core/Make.h"
#include "kit/system/Reachability.h"
#include "service/VZHomeService.h"
#include "service/records/VZImageTextItem.h"
#include "tutorial/VZDetailImageTextViewController.h"

namespace {

using nlohmann::json;

const bool kReachabilityFirst = (kit::Reachability::shared(), true);

json goods(int i) {
  return {{"type", "url"},  {"image_id", "g" + std::to_string(i)},   {"width", 120},
          {"height", 120},  {"title", "甲油胶" + std::to_string(i)}, {"url", "https://example.test/g"},
          {"price", "39.9"}};
}

json tutorial() {
  std::mt19937 random(23);
  std::uniform_int_distribution<int> length(10, 240), height(200, 1400);
  json slide = json::array();
  for (int i = 0; i < 60; ++i) {
    switch (i % 6) {
      case 0:
      case 3: {
        std::string text;
        for (int k = length(random); k > 0; --k) text += k % 7 ? "甲" : "，";
        slide.push_back({{"type", "text"}, {"description", text}});
        break;
      }
      case 1:
      case 4:
        slide.push_back({{"type", "image"}, {"imageid", "p"}, {"width", 640}, {"height", height(random)}});
        break;
      case 2:
        slide.push_back({{"type", "video"},
                         {"video_id", i},
                         {"video_info", {{"mediainfo", {{"keyFrames", {"k"}}, {"urlList", {"a_sd.mp4"}}}}}}});
        break;
      default:
        slide.push_back(i % 12 == 5 ? goods(i)
                                    : json{{"type", "group"},
                                           {"title", "用到的工具"},
                                           {"meta_list", {goods(i), goods(i + 1), goods(i + 2)}}});
    }
  }
  return {{"id", 1},
          {"post_content", {{"title", "渐变美甲教程：从零学起的五个步骤"}, {"slide", slide}}},
          {"user_info", {{"user_id", 2}, {"user_nick", "花花老师"}, {"follow_type", 0}}}};
}

void BM_TutorialLayout(benchmark::State& state) {
  kit::Reachability::shared().setStatusForTests(kit::Reachability::Status::NotReachable);
  const auto item = VZHomeService::converToImageTextItem(tutorial());
  auto page = kit::make<VZDetailImageTextViewController>();
  page->initWithShowBackButton(true);
  (void)page->view();
  for (auto _ : state) {
    page->setContentByDate(item);
    benchmark::DoNotOptimize(page->contentViewHeight());
  }
}
BENCHMARK(BM_TutorialLayout)->Unit(benchmark::kMillisecond);

}  // namespace
