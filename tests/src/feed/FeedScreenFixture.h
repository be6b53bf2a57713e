#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "kit/screens/NavigationController.h"
#include "kit/views/Window.h"
#include "support/LoopbackScreen.h"

namespace feedtest {

using nlohmann::json;

// A post as the lists' answers carry it.
inline json postJson(int64_t id, const std::string& type = "post", int64_t width = 600, int64_t height = 900) {
  return {{"post_id", id},
          {"post_type", type},
          {"post_content", "美甲" + std::to_string(id)},
          {"create_time", "2026-12-17 08:00:00"},
          {"like_num", id * 3},
          {"comment_num", 2},
          {"image_info", {{"imageid", "img" + std::to_string(id)}, {"width", width}, {"height", height}}},
          {"user_info", {{"user_id", 500 + id}, {"user_nick", "作者" + std::to_string(id)}, {"user_image", "av"}}}};
}

inline std::string answer(const json& content) {
  return json{{"code", "1"}, {"msg", ""}, {"content", content}}.dump();
}

inline std::string page(int64_t first, int count, const std::string& type = "post") {
  json list = json::array();
  for (int i = 0; i < count; ++i) list.push_back(postJson(first + i, type));
  return answer(list);
}

// The loopback service as every base, a key window and a navigation controller to show a
// screen in.
class ScreenTest : public lqtest::LoopbackScreenTest {};

}  // namespace feedtest
