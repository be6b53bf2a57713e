/*
 * Puts alerts and an action sheet on screen and judges them from outside: by rendered pixels, by
 * layer values part way through an animation, and by whether they are still visible after a
 * simulated tap. Each test gets a new key window and shows its own alerts in it or over it. What
 * is presented is tracked outside the fixture, so the teardown has to clear it. The bounce is
 * driven by advancing the test clock, not by waiting.
 */
#include <gtest/gtest.h>

#include <opencv2/core.hpp>
#include <string>
#include <vector>

#include "kit/controls/ActionSheet.h"
#include "kit/controls/AlertView.h"
#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/graphics/ImageCV.h"
#include "kit/graphics/Renderer.h"
#include "kit/views/Input.h"
#include "kit/views/Layer.h"
#include "kit/views/Window.h"
#include "support/TestEnvironment.h"

namespace {

using kit::make;

// The pixel test compares against the same bytes, 0x47 and 0x70, written out again there; change
// both together.
const kit::Color kPink = kit::Color::rgb(1, 0x47 / 255.0, 0x70 / 255.0);
const kit::Color kText = kit::Color::rgb(0x33 / 255.0, 0x33 / 255.0, 0x33 / 255.0);

class AlertStylesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app = make<kit::Window>();
    app->init();
    app->makeKeyAndVisible();
  }
  // Some alerts outlive their test: the bounce test ends with its plain alert still up, and a
  // failed assertion can leave others. They are closed unanimated, and -1 names no button.
  void TearDown() override {
    kit::input::resetTouches();
    for (auto& a : kit::Alert::presented()) a->dismissWithClickedButtonIndex(-1, false);
  }
  std::shared_ptr<kit::Window> app;
};

// "金额：20元（满100元可用）" with the amount in pink, the rest dark, as the red-packet alerts say it.
kit::AttributedString redPacketMessage() {
  kit::TextAttributes dark, pink;
  dark.foregroundColor = kText;
  pink.foregroundColor = kPink;
  kit::AttributedString s("金额：", dark);
  s.append(kit::AttributedString("20元", pink));
  s.append(kit::AttributedString("（满100元可用）\n有效期：2026.12.01- 2026.12.31", dark));
  return s;
}

TEST_F(AlertStylesTest, AttributedMessageIsDrawnWithItsColours) {
  auto alert = make<kit::AlertView>();
  alert->initWithTitle("领取成功", "", {}, std::nullopt, {"确定"});
  alert->setAttributedMessage(redPacketMessage());
  // The plain text is the three runs joined. The label is searched for by this string below, so
  // the two must agree.
  EXPECT_EQ(alert->message(), "金额：20元（满100元可用）\n有效期：2026.12.01- 2026.12.31");
  alert->show();

  // The message label's pixels: the amount's line holds pink ink, the second line none.
  std::shared_ptr<kit::Label> label;
  // The box is taken to be the alert's last subview. Matching on the text keeps the title's label
  // from being picked by mistake.
  for (auto& v : alert->subviews().back()->subviews())
    if (auto l = std::dynamic_pointer_cast<kit::Label>(v); l && l->text() == alert->message()) label = l;
  ASSERT_TRUE(label);
  EXPECT_GE(label->frame().height(), 2 * kit::Font::system(13).pointSize) << "measured with both lines";
  auto image = kit::Renderer::render(*label, 2);
  cv::Mat m = kit::uprightBGRA(*image);
  // Counts pixels, not rows, in the rows from y0 up to but not including y1. Channels come as
  // blue, green, red, alpha. Green must lie in 32..110 and blue in 73..151, with red above 200:
  // the dark text fails on red (0x33 is 51) and a white ground fails on green (255).
  auto pinkRows = [&](int y0, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = 0; x < m.cols; ++x) {
        auto p = m.at<cv::Vec4b>(y, x);
        n += p[3] > 200 && p[2] > 200 && std::abs(p[1] - 0x47) < 40 && std::abs(p[0] - 0x70) < 40;
      }
    return n;
  };
  // The message has two lines, so half the height parts the amount's line from the validity line.
  EXPECT_GT(pinkRows(0, m.rows / 2), 10) << "the amount in 0xFF4770";
  EXPECT_EQ(pinkRows(m.rows / 2, m.rows), 0);

  alert->setMessage("plain");
  EXPECT_FALSE(alert->attributedMessage());
}

TEST_F(AlertStylesTest, BounceScalesTheBoxWhileTheButtonsWorkAtOnce) {
  auto alert = make<kit::AlertView>();
  alert->initWithTitle("提示", "要删除这张照片吗？", {}, "取消", {"确定"});
  alert->setTransitionStyle(kit::Alert::kTransitionBounce);
  alert->show();
  EXPECT_TRUE(alert->isVisible());
  // Cancel takes index 0, so 1 is the confirming button; its superview is the box that scales.
  auto box = alert->buttonViewAtIndex(1)->superview();
  auto scale = [&] { return std::get<double>(box->layer()->presentationValueForKeyPath("transform.scale")); };
  lqtest::clock().advance(0.25);
  EXPECT_LT(scale(), 1.0);
  EXPECT_GT(scale(), 0.0);
  // The model value is at its end from the start, while the presentation value read above is still
  // between 0 and 1.
  EXPECT_EQ(std::get<double>(box->layer()->valueForKeyPath("transform.scale")), 1.0) << "only the picture moves";

  bool deleted = false;
  alert->buttonViewAtIndex(1)->addTarget(nullptr, std::function<void()>([&] { deleted = true; }),
                                         kit::ControlEventTouchUpInside);
  // The clock still stands at 0.25 s, so this tap lands while the box is growing.
  kit::input::tap(alert->buttonViewAtIndex(1));
  EXPECT_TRUE(deleted);
  EXPECT_FALSE(alert->isVisible());

  // Without the style nothing moves.
  auto plain = make<kit::AlertView>();
  plain->initWithTitle("提示", "", {}, "取消", {});
  plain->show();
  auto plainBox = plain->buttonViewAtIndex(0)->superview();
  EXPECT_EQ(std::get<double>(plainBox->layer()->presentationValueForKeyPath("transform.scale")), 1.0);
}

TEST_F(AlertStylesTest, DestructiveButtonOfAnAlertViewLeavesItOpen) {
  // Pairs a style with whether one tap on such a button leaves the alert up.
  struct Case {
    kit::AlertActionStyle style;
    bool staysOpen;
  };
  for (auto c : {Case{kit::AlertActionStyle::Destructive, true}, Case{kit::AlertActionStyle::Default, false},
                 Case{kit::AlertActionStyle::Cancel, false}}) {
    SCOPED_TRACE(static_cast<int>(c.style));
    auto alert = make<kit::AlertView>();
    alert->setTitle("小主，版本太低请升级");
    int runs = 0;
    alert->addButtonWithTitle("小主要升级", c.style, [&] { ++runs; });
    alert->show();
    kit::input::tap(alert->buttonViewAtIndex(0));
    EXPECT_EQ(alert->isVisible(), c.staysOpen);
    if (c.staysOpen) {
      // The second tap shows that the open alert still answers, which brings runs to 2.
      kit::input::tap(alert->buttonViewAtIndex(0));
      EXPECT_TRUE(alert->isVisible());
      EXPECT_EQ(kit::Alert::top(), alert);
      // Closing from code must not run the handler: runs is compared after this, and a third run
      // would fail it.
      alert->dismissWithClickedButtonIndex(0, false);
    }
    EXPECT_EQ(runs, c.staysOpen ? 2 : 1);
  }
}

TEST_F(AlertStylesTest, DestructiveButtonOfAnActionSheetClosesIt) {
  auto sheet = make<kit::ActionSheet>();
  sheet->initWithTitle(std::nullopt, {}, "取消", "删除", {});
  sheet->showInView(app);
  ASSERT_TRUE(sheet->isVisible());
  kit::input::tap(sheet->buttonViewAtIndex(sheet->destructiveButtonIndex()));
  EXPECT_FALSE(sheet->isVisible());
}

}  // namespace
