/*
 * Builds the key window for the tests; a root goes in before the window is made visible.
 */
#include "support/TestWindow.h"

#include "kit/core/Make.h"

namespace lqtest {

std::shared_ptr<kit::Window> keyWindow(const std::shared_ptr<kit::ViewController>& root) {
  auto window = kit::make<kit::Window>();
  window->init();
  if (root) window->setRootViewController(root);
  window->makeKeyAndVisible();
  return window;
}

}  // namespace lqtest
