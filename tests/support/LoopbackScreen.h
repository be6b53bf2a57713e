#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "kit/screens/NavigationController.h"
#include "kit/views/Window.h"
#include "support/LoopbackService.h"
#include "support/ServiceEnvironment.h"
#include "support/TestEnvironment.h"
#include "support/TestWindow.h"

namespace lqtest {

// A screen in a key window against the loopback service: the service as every base with the
// signing key, a navigation controller to show the screen in, and the window hidden at the end.
class LoopbackScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    useSigningKey();
    useEnvironment(loopbackBases(service));
  }
  void TearDown() override {
    if (window) window->setHidden(true);
  }
  // Shows the screen as the root of a navigation controller in a key window.
  std::shared_ptr<kit::NavigationController> show(const std::shared_ptr<kit::ViewController>& screen) {
    nav = kit::make<kit::NavigationController>();
    nav->initWithRootViewController(screen);
    window = keyWindow(nav);
    return nav;
  }
  std::vector<LoopbackService::Request> requestsTo(const std::string& path) const { return service.requestsTo(path); }
  // Waits until `count` requests have reached the path.
  bool waitFor(const std::string& path, size_t count) {
    return runUntil([&] { return service.requestCount(path) >= count; }, 10);
  }

  LoopbackService service;
  std::shared_ptr<kit::NavigationController> nav;
  std::shared_ptr<kit::Window> window;
};

}  // namespace lqtest
