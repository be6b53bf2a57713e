#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include <opencv2/core.hpp>

#include "foundation/views/UIViewController+HUD.h"
#include "kit/controls/Label.h"
#include "kit/graphics/ImageCV.h"
#include "kit/screens/NavigationController.h"
#include "kit/stores/FileSystem.h"
#include "kit/views/Input.h"
#include "kit/views/Window.h"
#include "publish/VZPostNewController.h"
#include "publish/VZTagModel.h"
#include "support/LoopbackScreen.h"

namespace publishtest {

using nlohmann::json;

// A facet with one sub-facet holding the named tags.
inline json facet(const std::string& name, const json& id, const std::vector<std::string>& tags) {
  json list = json::array();
  for (size_t i = 0; i < tags.size(); ++i)
    list.push_back({{"tag_id", std::to_string(100 + i)}, {"tag_name", tags[i]}, {"tag_icon", "t.png"}});
  return {{"facet_name", name},
          {"facet_id", id},
          {"childFacets", {{{"facet_name", name + "类"}, {"facet_id", "9"}, {"tags", list}}}}};
}

// The reply of the version check carrying a catalogue.
inline json reply(const json& version, const json& facets) {
  return {{"code", "1"},
          {"msg", ""},
          {"content", {{"version", version}, {"icon_base", "http://img/"}, {"facets", facets}}}};
}

// Six colours, six styles and three scenes: enough for 12 chips and one more.
inline json standardFacets() {
  return json::array({facet("颜色", "1", {"红色", "裸色", "粉色", "黑色", "白色", "金色"}),
                      facet("款式", "2", {"法式", "渐变", "猫眼", "亮片", "贴钻", "彩绘"}),
                      facet("场景", "3", {"约会", "婚礼", "日常"})});
}

// The loopback service as every base; the publish page shown as its openers show it.
class PublishScreenTest : public lqtest::LoopbackScreenTest {
 protected:
  void TearDown() override {
    kit::input::resetTouches();
    LoopbackScreenTest::TearDown();
  }
  // The publish page with one picture pushed over a root screen in a key window.
  void openPage(std::optional<std::string> storeId = std::nullopt,
                std::optional<std::string> storeName = std::nullopt) {
    page = kit::make<VZPostNewController>();
    page->initWithShowBackButton(true);
    page->setPostArray({kit::imageFromMat(cv::Mat(400, 300, CV_8UC4, cv::Scalar(90, 120, 200, 255)))});
    page->setStore_id(std::move(storeId));
    page->setStore_name(std::move(storeName));
    auto home = kit::make<VZBaseVC>();
    home->initWithShowBackButton(false);
    nav = kit::make<kit::NavigationController>();
    nav->initWithRootViewController(home);
    window = lqtest::keyWindow(nav);
    nav->pushViewController(page, false);
    lqtest::clock().advance(1);
  }
  // The tip on the HUD window ("" when none shows).
  std::string tip() const {
    auto view = window->viewWithTag(kTipViewTag);
    auto label = view ? std::dynamic_pointer_cast<kit::Label>(view->viewWithTag(kHUDLabelTag)) : nullptr;
    return label ? label->text() : "";
  }
  static std::string catalogueFile() { return kit::fs::readFile(VZTagModel::catalogueFilePath()).value_or(""); }
  static void writeCatalogue(const std::string& text) {
    kit::fs::writeFileAtomic(VZTagModel::catalogueFilePath(), text);
  }

  std::shared_ptr<VZPostNewController> page;
};

}  // namespace publishtest
