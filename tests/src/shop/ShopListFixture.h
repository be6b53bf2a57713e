#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "foundation/views/UIViewController+HUD.h"
#include "kit/controls/Label.h"
#include "kit/views/Window.h"
#include "support/LoopbackScreen.h"
#include "ui/base/VZBaseVC.h"

namespace shoptest {

using nlohmann::json;

inline std::string answer(const json& content) {
  return json{{"code", "1"}, {"msg", ""}, {"content", content}}.dump();
}

// Shops as the shop list's answer sends them, ids first … first + count − 1.
inline json shopsPage(int first, int count) {
  json list = json::array();
  for (int i = first; i < first + count; ++i)
    list.push_back({{"id", i},
                    {"store_name", "甲漆小店" + std::to_string(i)},
                    {"store_area", "上海-徐汇区"},
                    {"post_num", i},
                    {"subscribe_count", 2 * i},
                    {"store_latitude", 31.2304},
                    {"store_longitude", 121.48},
                    {"store_verify", i % 2},
                    {"star_ac", i % 3 == 0 ? 1 : 0},
                    {"is_subscribe", i % 4},
                    {"is_coupons", 1},
                    {"is_red", i % 2}});
  return list;
}

// Followers as the fans list sends them, users first … first + count − 1.
inline json fansPage(int first, int count) {
  json list = json::array();
  for (int i = first; i < first + count; ++i)
    list.push_back({{"fid", i},
                    {"fans_num", i},
                    {"post_num", 2},
                    {"info", {{"user_id", i}, {"user_nick", "粉丝" + std::to_string(i)}, {"user_type", 2}}}});
  return list;
}

// A list screen pushed over a plain root in a key window, against the loopback service.
class ListScreenTest : public lqtest::LoopbackScreenTest {
 protected:
  void pushOverRoot(const std::shared_ptr<kit::ViewController>& screen) {
    root = kit::make<VZBaseVC>();
    root->initWithShowBackButton(false);
    show(root);
    nav->pushViewController(screen, false);
    lqtest::runUntil([] { return false; }, 0.05);
  }
  std::string tip() const {
    auto view = window->viewWithTag(kTipViewTag);
    auto label = view ? std::dynamic_pointer_cast<kit::Label>(view->viewWithTag(kHUDLabelTag)) : nullptr;
    return label ? label->text() : "";
  }
  std::shared_ptr<VZBaseVC> root;
};

}  // namespace shoptest
