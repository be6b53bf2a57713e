/*
 * Covers the pasteboard as a holder of one string and as the source of a paste into the focused
 * text field. The paste goes through the field's delegate, and Refuse records each text offered
 * and can turn it down.
 */
#include <gtest/gtest.h>

#include "kit/controls/TextField.h"
#include "kit/system/Pasteboard.h"
#include "kit/views/Input.h"
#include "kit/views/Window.h"

namespace {

using kit::make;

struct Refuse : kit::TextFieldDelegate {
  bool refuse = false;
  std::vector<std::string> asked;
  bool shouldChangeCharactersInRange(kit::TextField&, kit::Range, const std::string& with) override {
    asked.push_back(with);
    return !refuse;
  }
};

TEST(Pasteboard, HoldsAStringForTheProcess) {
  EXPECT_FALSE(kit::Pasteboard::general().string()) << "empty in every test";
  kit::Pasteboard::general().setString("https://share.example/p/7");
  EXPECT_EQ(kit::Pasteboard::general().string(), "https://share.example/p/7");
  kit::Pasteboard::general().setString("");
  // An empty string that was set is still a string, unlike the nothing of an untouched pasteboard.
  EXPECT_EQ(kit::Pasteboard::general().string(), "");
}

TEST(Pasteboard, PasteInsertsItsStringThroughTheDelegate) {
  auto window = make<kit::Window>();
  window->init();
  window->makeKeyAndVisible();
  auto field = make<kit::TextField>();
  field->initWithFrame({0, 0, 200, 30});
  window->addSubview(field);
  auto delegate = std::make_shared<Refuse>();
  field->setDelegate(delegate);
  ASSERT_TRUE(field->becomeFirstResponder());
  field->setText("链接：");

  // With no string on the pasteboard the delegate is not asked either, which the final count of
  // two relies on.
  EXPECT_FALSE(kit::input::paste()) << "nothing to paste";
  kit::Pasteboard::general().setString("https://share.example/p/7");
  delegate->refuse = true;
  kit::input::paste();
  EXPECT_EQ(field->text(), "链接：");
  delegate->refuse = false;
  EXPECT_TRUE(kit::input::paste());
  EXPECT_EQ(field->text(), "链接：https://share.example/p/7");
  // One entry comes from the refused paste and one from the accepted paste; the whole string is
  // offered at once, not character by character.
  EXPECT_EQ(delegate->asked, (std::vector<std::string>(2, "https://share.example/p/7"))) << "one change each";
}

}  // namespace
