#pragma once
// The wallet's own screens in a key window against the loopback service, signed in as user 501
// with a bound mobile number and a pay password, over a first screen.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "foundation/views/UIViewController+HUD.h"
#include "kit/controls/Alert.h"
#include "kit/screens/NavigationController.h"
#include "kit/system/Reachability.h"
#include "kit/views/Window.h"
#include "service/session/GlobalDataModel.h"
#include "support/HUDText.h"
#include "support/LoopbackScreen.h"
#include "support/TestEnvironment.h"

namespace wallettest {

using nlohmann::json;

inline std::string answer(const json& content) {
  return json{{"code", "1"}, {"msg", "ok"}, {"content", content}}.dump();
}

inline std::string refusal(const std::string& code, const std::string& msg) {
  return json{{"code", code}, {"msg", msg}, {"message", msg}}.dump();
}

// A card as the service sends it: yuan values.
inline json card(int64_t id, const std::string& name, double deno, double value,
                 const std::string& statement = "充值后不可退款") {
  return {{"id", id},        {"gcard_name", name}, {"gcard_deno", deno},           {"gcard_value", value},
          {"gcard_type", 1}, {"gcard_status", 1},  {"gcard_validity_period", 365}, {"gcard_statement", statement}};
}

class WalletScreenTest : public lqtest::LoopbackScreenTest {
 protected:
  void SetUp() override {
    LoopbackScreenTest::SetUp();
    kit::Reachability::shared().setStatusForTests(kit::Reachability::Status::ReachableViaWiFi);
    auto gdm = GlobalDataModel::sharedInstance();
    gdm->setUserId(std::string("501"));
    gdm->setUserSession(std::string("s"));
    gdm->setUser_moible_phone(std::string("13800138000"));
    gdm->setUser_finance_password_status(true);
    root = kit::make<kit::ViewController>();
    root->init();
    show(root);
  }

  // Pushes the screen over the first one and lets the push end.
  void push(const std::shared_ptr<kit::ViewController>& screen) {
    nav->pushViewController(screen, false);
    settle();
  }
  void settle() { lqtest::clock().advance(0.5); }

  std::string hud(long tag) {
    for (const auto& w : kit::Window::windows())
      if (auto text = lqtest::hudText(*w, tag); !text.empty()) return text;
    return "";
  }
  std::string tip() { return hud(kTipViewTag); }
  std::string loading() { return hud(kLoadingViewTag); }
  bool waitForTip(const std::string& text) {
    return lqtest::runUntil([&] { return tip() == text; });
  }
  // Lets the tip go.
  void clearTip() { lqtest::clock().advance(5); }

  std::shared_ptr<kit::ViewController> root;
};

}  // namespace wallettest
