// The search bar's two taps: its text or its clear button.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/views/Input.h"
#include "support/ScreenCheck.h"
#include "support/TestWindow.h"
#include "ui/search/VZSearchTextBar.h"

namespace {

// Without the window fixture the test takes the key window itself, and hides it again at the end.
TEST(SearchTextBar, TapsReportTheTextOrTheClearButton) {
  auto window = lqtest::keyWindow();
  auto bar = kit::make<VZSearchTextBar>();
  bar->initWithFrame({0, 64, 375, 40});
  window->addSubview(bar);
  bar->textLabel()->setText("美甲");
  std::vector<std::pair<std::optional<std::string>, bool>> taps;
  bar->setTapBlock([&](const std::optional<std::string>& text, bool clear) { taps.emplace_back(text, clear); });
  kit::input::tap(bar->clearBtn());
  kit::input::tap(bar->textLabel());
  ASSERT_EQ(taps.size(), 2u);
  // The clear button reports no text, even though the label holds some.
  EXPECT_EQ(taps[0], std::make_pair(std::optional<std::string>(), true));
  // The text is still there after the clear tap, so the bar leaves emptying it to whoever set the
  // block.
  EXPECT_EQ(taps[1], std::make_pair(std::optional<std::string>("美甲"), false));
  EXPECT_TRUE(lqtest::showsReadably(*window, {"美甲"}));
  window->setHidden(true);
}

}  // namespace
