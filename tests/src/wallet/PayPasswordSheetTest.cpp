// The pay-password entry row.
#include <gtest/gtest.h>

#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/controls/TextField.h"
#include "kit/views/Input.h"
#include "kit/views/Window.h"
#include "support/TestEnvironment.h"
#include "support/TestWindow.h"
#include "wallet/password/VZCustomPayPasswordView.h"

namespace {

// Text goes in through insertText, so the limit is tried on every insertion: "12345" plus "67"
// keeps the 6 and drops the 7, and "8" on a full field changes nothing. The call still returns
// true when characters are dropped.
TEST(PayPasswordEntryRow, KeepsAtMostSixCharacters) {
  auto window = lqtest::keyWindow();
  auto row = kit::make<VZCustomPayPasswordView>();
  row->initWithFrame({0, 100, 375, 44}, true, true);
  window->addSubview(row);
  auto field = row->contentTextField();
  EXPECT_EQ(field->keyboardType(), kit::KeyboardType::NumberPad);
  field->becomeFirstResponder();
  ASSERT_TRUE(field->insertText("12345"));
  ASSERT_TRUE(field->insertText("67"));
  EXPECT_EQ(field->text(), "123456");
  ASSERT_TRUE(field->insertText("8"));
  EXPECT_EQ(field->text(), "123456");
  window->setHidden(true);
}

}  // namespace
