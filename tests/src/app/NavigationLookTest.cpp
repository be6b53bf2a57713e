/*
 * Loads a CustomNavigationCtlViewController and checks the settings that follow: the shared bar
 * button appearance, the title font of its own bar, the light status bar, and the controller as
 * delegate of its own pop gesture.
 */
#include <gtest/gtest.h>

#include "app/CustomNavigationCtlViewController.h"
#include "kit/controls/Control.h"
#include "kit/screens/BarButtonItem.h"
#include "kit/screens/NavigationBar.h"

namespace {

TEST(NavigationLookTest, SetsTheSharedBarLookWhenLoaded) {
  auto root = kit::make<kit::ViewController>();
  root->init();
  auto nav = kit::make<CustomNavigationCtlViewController>();
  nav->initWithRootViewController(root);
  nav->loadViewIfNeeded();

  const auto& items = kit::BarButtonItem::appearance();
  auto normal = items.titleTextAttributes.at(kit::ControlStateNormal);
  auto disabled = items.titleTextAttributes.at(kit::ControlStateDisabled);
  EXPECT_EQ(normal.font->name, "FZLanTingHeiS-EL-GB");
  EXPECT_NE(disabled.font->name, normal.font->name);
  EXPECT_NE(disabled.foregroundColor, normal.foregroundColor);
  EXPECT_LT(items.backButtonTitlePositionAdjustment.x, -1e18);  // back titles far out of sight
  auto back = items.backButtonBackgroundImage.at(kit::ControlStateNormal);
  ASSERT_TRUE(back);
  // Only the sizes are compared, so a different picture of the same size would pass here too.
  EXPECT_EQ(back->size(), kit::Image::imageNamed("3tagBackNromal")->size());
  EXPECT_NE(items.backButtonBackgroundImage.at(kit::ControlStateSelected), nullptr);
  EXPECT_EQ(nav->navigationBar()->titleTextAttributes().font->name, "FZLanTingHeiS-EL-GB");
  EXPECT_EQ(nav->preferredStatusBarStyle(), kit::StatusBarStyle::LightContent);
  // The controller is cast to the delegate interface so that both sides of the comparison have the
  // same pointer type.
  EXPECT_EQ(nav->interactivePopGestureRecognizer()->delegate().get(),
            static_cast<kit::GestureRecognizerDelegate*>(nav.get()));
}

}  // namespace
