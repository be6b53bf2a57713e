#pragma once
// The wallet's pay-password pages in a key window against the loopback service: the answers the
// pages read, typing into a field, the tips and loading texts the HUD shows.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "foundation/views/UIViewController+HUD.h"
#include "kit/controls/Alert.h"
#include "kit/controls/TextField.h"
#include "kit/screens/NavigationController.h"
#include "kit/views/Input.h"
#include "kit/views/Window.h"
#include "service/session/GlobalDataModel.h"
#include "support/HUDText.h"
#include "support/LoopbackScreen.h"
#include "support/TestEnvironment.h"

namespace wallettest {

using nlohmann::json;

inline std::string answer(const json& content = json::object()) {
  return json{{"code", "1"}, {"msg", "ok"}, {"content", content}}.dump();
}

inline std::string refusal(const std::string& code, const std::string& msg) {
  return json{{"code", code}, {"msg", msg}, {"message", msg}}.dump();
}

// Types into a field as the keyboard does: the field takes the focus first.
inline void typeInto(const std::shared_ptr<kit::TextField>& field, const std::string& text) {
  field->becomeFirstResponder();
  ASSERT_TRUE(field->insertText(text));
}

// Replaces a field's text as a user would: the old text deleted, the new one typed.
inline void retype(const std::shared_ptr<kit::TextField>& field, const std::string& text) {
  field->becomeFirstResponder();
  while (!field->text().empty()) ASSERT_TRUE(field->deleteBackward());
  if (!text.empty()) {
    ASSERT_TRUE(field->insertText(text));
  }
}

class WalletPageTest : public lqtest::LoopbackScreenTest {
 protected:
  static GlobalDataModel& gdm() { return *GlobalDataModel::sharedInstance(); }

  std::string hud(long tag) {
    for (const auto& w : kit::Window::windows())
      if (auto text = lqtest::hudText(*w, tag); !text.empty()) return text;
    return "";
  }
  std::string tip() { return hud(kTipViewTag); }
  bool waitForTip(const std::string& text) {
    return lqtest::runUntil([&] { return tip() == text; });
  }
  // Lets the animations and the navigation settle.
  void settle() { lqtest::clock().advance(0.5); }
};

}  // namespace wallettest
