#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <nlohmann/json.hpp>
#include <opencv2/core.hpp>

#include <memory>
#include <string>

#include "certify/VZApproveNailerVC.h"
#include "foundation/views/UIViewController+HUD.h"
#include "kit/controls/Alert.h"
#include "kit/graphics/ImageCV.h"
#include "kit/media/ImagePickerController.h"
#include "kit/stores/FileSystem.h"
#include "kit/stores/Sandbox.h"
#include "kit/system/Reachability.h"
#include "service/session/GlobalDataModel.h"
#include "support/HUDText.h"
#include "support/LoopbackScreen.h"
#include "ui/routes/VZCertifyRoutes.h"

namespace certifytest {

using nlohmann::json;

inline std::string answer(const json& content) {
  return json{{"code", "1"}, {"msg", ""}, {"content", content}}.dump();
}
inline std::string uploaded(const std::string& fileId) {
  return answer({{"file_id", fileId}, {"id", 3}});
}
inline kit::ImagePtr picture(int shade) {
  return kit::imageFromMat(cv::Mat(60, 90, CV_8UC4, cv::Scalar(shade, 80, 200, 255)));
}
// The permission bits of a file, or -1 when it is missing.
inline int modeOf(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 0777) : -1;
}

// The technician application pushed over a first screen, against the loopback service, for a
// signed-in user.
class CertifyTest : public lqtest::LoopbackScreenTest {
 protected:
  void SetUp() override {
    LoopbackScreenTest::SetUp();
    online(true);
    session()->setUserId(std::string("42"));
    session()->setUserSession(std::string("s"));
    root = kit::make<kit::ViewController>();
    root->init();
    show(root);
  }
  static std::shared_ptr<GlobalDataModel> session() { return GlobalDataModel::sharedInstance(); }
  static void online(bool on) {
    kit::Reachability::shared().setStatusForTests(on ? kit::Reachability::Status::ReachableViaWiFi
                                                     : kit::Reachability::Status::NotReachable);
  }
  std::shared_ptr<VZApproveNailerVC> openPhotoStep(const std::string& storeId) {
    auto step = std::dynamic_pointer_cast<VZApproveNailerVC>(VZRoutes::approveNailer(storeId, "甲漆坊旗舰店"));
    nav->pushViewController(step, false);
    window->layoutIfNeeded();
    return step;
  }
  // The user picks a picture from the camera or the album.
  void pick(VZApproveNailerVC& step, bool camera, int shade = 40) {
    kit::ImagePickerController::setCameraAvailableForTests(true);
    camera ? step.clickCamera() : step.clickAlbum();
    lqtest::clock().advance(0.5);
    auto picker = std::dynamic_pointer_cast<kit::ImagePickerController>(nav->presentedViewController());
    ASSERT_TRUE(picker);
    ASSERT_TRUE(picker->pickImageForTests(picture(shade)));
    lqtest::clock().advance(0.5);
  }
  // Waits for the upload's answer and the second after it.
  bool uploadSettles(VZApproveNailerVC& step) {
    return lqtest::runUntil([&] {
      lqtest::clock().advance(0.25);
      return !step.uploadOverlay();
    });
  }
  // A photo step of the shop with an uploaded photo whose file id is "f9".
  std::shared_ptr<VZApproveNailerVC> uploadedStep(const std::string& storeId) {
    service.onJson("mapi/postimage", uploaded("f9"));
    auto step = openPhotoStep(storeId);
    pick(*step, false);
    EXPECT_TRUE(uploadSettles(*step));
    return step;
  }
  // Answers the open alert with the button of that title.
  static void answerAlert(const std::string& title) {
    auto alert = kit::Alert::top();
    ASSERT_TRUE(alert);
    for (long i = 0; i < alert->numberOfButtons(); ++i)
      if (alert->buttonTitleAtIndex(i) == title) return alert->clickButtonAtIndex(i);
    FAIL() << "no button " << title;
  }
  std::string tipText() const { return lqtest::hudText(*window, kTipViewTag); }
  static std::string kept(const char* name) { return kit::fs::join(kit::Sandbox::library(), name); }
  static bool keptAnything() {
    for (const char* name : {"nailerImageID", "nailerImageFileID", "nailerInFor"})
      if (kit::fs::exists(kept(name)) || kit::fs::exists(kit::fs::join(kit::Sandbox::documents(), name))) return true;
    return false;
  }

  std::shared_ptr<kit::ViewController> root;
};

}  // namespace certifytest
