#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "kit/screens/ViewController.h"
#include "kit/views/Window.h"

namespace lqtest {

// A new window, made key and visible, with the root screen when one is given (it appears).
std::shared_ptr<kit::Window> keyWindow(const std::shared_ptr<kit::ViewController>& root = nullptr);

// A fixture with a key window for the whole test, hidden at its end.
class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override { window = keyWindow(); }
  void TearDown() override {
    if (window) window->setHidden(true);
  }

  std::shared_ptr<kit::Window> window;
};

}  // namespace lqtest
