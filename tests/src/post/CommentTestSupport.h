/*
 * Makes comment data for tests in the service's JSON shape and a tabbed window to show screens in.
 * The JSON builders nest: pictures() fills replies and floors, floorJson() takes the replies, and
 * floorItem() runs the result through the post service's own converter, so tests get records built
 * the way the service builds them. TabbedScreenTest puts a screen on the first tab's navigation
 * controller and reads the tip shown over it.
 */
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "kit/core/Make.h"
#include "post/service/VZPostService.h"
#include "service/records/VZNewCommentItem.h"

namespace posttest {

// Pictures "p1" … "pn" of a comment.
inline nlohmann::json pictures(int n) {
  // Starts as an explicit array, so n = 0 gives an empty array and not null.
  nlohmann::json list = nlohmann::json::array();
  for (int i = 1; i <= n; ++i) list.push_back({{"imageid", "p" + std::to_string(i)}});
  return list;
}

// A reply by `writer` to `answered`.
inline nlohmann::json reply(int64_t id, const std::string& writer, const std::string& answered, const std::string& text,
                            int pictureCount = 0) {
  nlohmann::json info = {{"id", id}, {"comment_content", text}, {"update_time", "2026-12-17 07:00:00"}};
  // Without pictures the key is left out altogether, not sent as an empty list.
  if (pictureCount > 0) info["image_list"] = pictures(pictureCount);
  nlohmann::json r = {{"comment_info", info}, {"user_info", {{"user_nick", writer}}}};
  // An empty `answered` leaves the key out, which makes a reply that names nobody.
  if (!answered.empty()) r["discuss_user_info"] = {{"user_nick", answered}};
  return r;
}

// A floor with its pictures and replies; a status other than 0 marks it deleted.
inline nlohmann::json floorJson(int64_t id, const std::string& text, int pictureCount = 0,
                                nlohmann::json replies = nlohmann::json::array(), int status = 0) {
  // The two ids differ on purpose: floor 5 gets main_comment_id 1005, so a test can tell which one
  // the code used.
  nlohmann::json info = {{"id", id},
                         {"position", 3},
                         {"comment_status", status},
                         {"main_comment_id", id + 1000},
                         {"comment_content", text},
                         {"update_time", "2026-12-17 07:00:00"}};
  if (pictureCount > 0) info["image_list"] = pictures(pictureCount);
  if (!replies.empty()) info["children"] = std::move(replies);
  return {{"comment_info", info}, {"user_info", {{"user_id", 700}, {"user_nick", "楼主"}, {"user_image", "u1"}}}};
}

// The converter takes a list, so the floor is wrapped in an array of one. at(0) throws if the
// converter returns no items.
inline std::shared_ptr<VZNewCommentItem> floorItem(const nlohmann::json& floor) {
  return kit::make<VZPostService>()->convertToCommentItem(nlohmann::json::array({floor})).at(0);
}

}  // namespace posttest

#include "PostTestSupport.h"
#include "app/CustomNavigationCtlViewController.h"
#include "app/TesselTabBarController.h"
#include "foundation/views/UIViewController+HUD.h"
#include "kit/controls/Label.h"
#include "kit/graphics/Image.h"
#include "ui/base/VZBaseVC.h"

namespace posttest {

// The application's frame for screens that prompt for a login: the key window's root is the tab
// bar controller, its first tab a navigation controller the screen is pushed on.
class TabbedScreenTest : public PostScreenTest {
 protected:
  // Pushes the screen only after the root has had a second to appear, and waits again so that the
  // push is over on return. It also sets window, root and nav for the test to use.
  std::shared_ptr<kit::NavigationController> showInTabs(const std::shared_ptr<kit::ViewController>& screen) {
    auto home = kit::make<VZBaseVC>();
    home->initWithShowBackButton(false);
    auto tabNav = kit::make<CustomNavigationCtlViewController>();
    tabNav->initWithRootViewController(home);
    root = kit::make<TesselTabBarController>();
    root->initWithViewControllers({tabNav}, {{{"Default", kit::Image::imageNamed("tishi_bg1")},
                                              {"Seleted", kit::Image::imageNamed("tishi_bg2")}}});
    window = lqtest::keyWindow(root);
    nav = tabNav;
    lqtest::clock().advance(1);
    nav->pushViewController(screen, false);
    lqtest::clock().advance(1);
    return nav;
  }
  // Hides the base class's version and uses window without a null check, so call showInTabs()
  // first. Gives "" when no tip is up.
  std::string tipText() const {
    auto tip = window->viewWithTag(kTipViewTag);
    auto label = tip ? std::dynamic_pointer_cast<kit::Label>(tip->viewWithTag(kHUDLabelTag)) : nullptr;
    return label ? label->text() : "";
  }
  // Lets a shown tip go.
  static void clearTip() { lqtest::clock().advance(3); }
  std::shared_ptr<TesselTabBarController> root;
};

}  // namespace posttest
