/*
 * Drives the profile page against the loopback service in its two modes. Type 0 is the completion
 * step of the sign-in flow, which gathers changes and sends them when its button is tapped; type 1
 * edits an existing profile and saves each change at once. Tests call the page's handlers or tap
 * its buttons, then read the recorded form, the tip and the rows. The service's request counts run
 * on through a test, so expected counts are totals. A request is waited for, while tips and
 * transitions need the test clock to advance.
 */
#include <gtest/gtest.h>

#include <opencv2/core.hpp>

#include "ProfileFixture.h"
#include "kit/controls/ImageView.h"
#include "kit/graphics/ImageCV.h"
#include "kit/media/ImagePickerController.h"
#include "kit/screens/BarButtonItem.h"
#include "kit/screens/NavigationItem.h"
#include "kit/text/Text.h"
#include "me/VZMePersonInfoCellView.h"
#include "me/VZPersonEditViewController.h"
#include "me/VZPersonialInfoController.h"
#include "service/records/VZUserInfoItem.h"
#include "support/NotificationCounter.h"
#include "ui/photo/VZSelectImageTypeView.h"

namespace {

using namespace profiletest;

std::string repeat(int n, const std::string& unit) {
  std::string out;
  for (int i = 0; i < n; ++i) out += unit;
  return out;
}

// The request's "image" part holds a JPEG.
bool isJpegUpload(const lqtest::LoopbackService::Request& upload) {
  // A JPEG starts with the bytes FF D8 FF. The first part named "image" decides, and content
  // shorter than three bytes compares unequal.
  for (const auto& part : upload.parts)
    if (part.name == "image") return part.content.compare(0, 3, "\xFF\xD8\xFF") == 0;
  return false;
}

kit::ImagePtr picture(int side) {
  return kit::imageFromMat(cv::Mat(side, side, CV_8UC4, cv::Scalar(90, 60, 200, 255)));
}

class ProfilePage : public MePagesTest {
 protected:
  void SetUp() override {
    // The base set-up points the environment at the loopback service; after it, saves are answered
    // with code 1 unless a test registers something else.
    MePagesTest::SetUp();
    service.onJson(kUpdate, ok());
  }
  // The completion step as the sign-in flow shows it: pushed on a presented navigation.
  std::shared_ptr<VZPersonialInfoController> openComplete(std::optional<std::string> nick = std::nullopt,
                                                          std::optional<std::string> url = std::nullopt) {
    auto login = kit::make<VZBaseVC>();
    login->initWithShowBackButton(false);
    flow = kit::make<CustomNavigationCtlViewController>();
    flow->initWithRootViewController(login);
    // Presented on the tab bar, so a test can tell that the flow has closed by the root no longer
    // presenting anything.
    root->presentViewController(flow, false);
    auto page = kit::make<VZPersonialInfoController>();
    page->init();
    // Type, nick and avatar address are set before the push, so the page has them when it comes on
    // screen. Without a nick the page starts with none, which the guard test relies on.
    page->setType(0);
    page->setNickName(nick);
    page->setUrlString(url);
    flow->pushViewController(page, false);
    settle();
    return page;
  }
  std::shared_ptr<VZPersonialInfoController> openEdit(const std::shared_ptr<VZUserInfoItem>& user) {
    auto page = kit::make<VZPersonialInfoController>();
    page->initWithShowBackButton(true);
    page->setUserInfor(user);
    page->setType(1);
    return push(page);
  }
  // The starting profile for edit mode. Sex 2 reads 女, user type 0 shows no status band, and no
  // place is set. Each call makes a new object, so a test may alter its own copy.
  static std::shared_ptr<VZUserInfoItem> profile() {
    auto user = kit::make<VZUserInfoItem>();
    user->user_id = 42;
    user->setUser_nick(std::string("小美"));
    user->user_name = std::string("lq42");
    user->setUser_image(std::string("img42"));
    user->sex = 2;
    user->signature = std::string("爱美甲");
    user->setUser_type(int64_t{0});
    return user;
  }
  // A save that must send nothing: the tip it shows.
  std::string refused(const std::function<void()>& action) {
    // The count is taken first, so earlier saves do not matter. The tip must be read before
    // clearTip, which advances the clock three seconds; clearing it keeps the next check from
    // reading an old tip.
    const size_t before = service.requestCount(kUpdate);
    action();
    settle();
    EXPECT_EQ(service.requestCount(kUpdate), before);
    const std::string tip = tipText();
    clearTip();
    return tip;
  }
  json saved(size_t count) {
    // The count is the total of saves since the test began, not the number of new ones. If the
    // wait fails, the failure is recorded but only waitFor is left, so the form is still read.
    waitFor(kUpdate, count);
    return formOf(kUpdate);
  }

  std::shared_ptr<CustomNavigationCtlViewController> flow;
};

TEST_F(ProfilePage, CompleteModeSendsTheNickAndOnlyWhatTheUserChose) {
  signIn();
  struct Case {
    std::string name;
    std::function<void(VZPersonialInfoController&)> change;
    json sent;
  };
  // Each expected object is the whole form, so a field the user left alone must be absent. An
  // introduction cleared on purpose is sent as "", unlike one never touched. 女 goes out as "2",
  // and 广东省 loses its suffix to become 广东.
  const std::vector<Case> cases = {
      {"nick only", [](auto&) {}, {{"user_id", "42"}, {"nick_name", "小美"}}},
      {"introduction cleared",
       [](auto& p) { p.clickIntroduct(""); },
       {{"user_id", "42"}, {"nick_name", "小美"}, {"signature", ""}}},
      {"introduction",
       [](auto& p) { p.clickIntroduct("爱美甲"); },
       {{"user_id", "42"}, {"nick_name", "小美"}, {"signature", "爱美甲"}}},
      {"sex", [](auto& p) { p.clickSexButton("女"); }, {{"user_id", "42"}, {"nick_name", "小美"}, {"sex", "2"}}},
      {"place",
       [](auto& p) { p.onCitySelect("广东省", "广州市", "天河区"); },
       {{"user_id", "42"}, {"nick_name", "小美"}, {"province", "广东"}, {"city", "广州"}, {"district", "天河"}}},
  };
  size_t sent = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto page = openComplete(std::string("小美"));
    // Each round opens a new page, so the introduction of the round before must not show here.
    EXPECT_EQ(page->introducView()->contentLabel()->text(), "请填写简介");
    c.change(*page);
    EXPECT_EQ(service.requestCount(kUpdate), sent) << "nothing is saved before 完成";
    tap(page->completeButton());
    EXPECT_EQ(saved(++sent), c.sent);
    // The answer arrives after the request is recorded, so the success tip is awaited before
    // checking that the flow has closed.
    until([&] { return tipText() == "个人资料完善成功"; });
    settle();
    EXPECT_FALSE(root->presentedViewController()) << "the sign-in flow is closed";
    clearTip();
  }
}

TEST_F(ProfilePage, ThePlaceLosesOneSuffixPerPartAndNamesAMunicipalityOnce) {
  struct Case {
    const char *province, *city, *district, *row;
  };
  // 天河区 and 富蕴县 lose their last character, but 新疆维吾尔自治区 and the city 阿勒泰地区 stay whole. With 北京市 as
  // both province and city, the row shows 北京 once.
  for (const Case& c :
       {Case{"广东省", "广州市", "天河区", "广东 广州 天河"}, Case{"北京市", "北京市", "朝阳区", "北京 朝阳"},
        Case{"新疆维吾尔自治区", "阿勒泰地区", "富蕴县", "新疆维吾尔自治区 阿勒泰地区 富蕴"}}) {
    auto page = openComplete();
    page->selectedCity(c.province, c.city, c.district);
    EXPECT_EQ(page->addressView()->contentLabel()->text(), c.row);
    // Closes the flow so that the next round can present its own.
    root->dismissViewControllerAnimated(false);
    settle();
  }
}

TEST_F(ProfilePage, CompleteModeGuardsAndItsWaysOutAnnounceTheLogin) {
  auto page = openComplete();
  // The guards are met one at a time: nobody signed in gives no tip, then a missing nick, then no
  // network. Each step satisfies the guard before it, so the order matters.
  EXPECT_EQ(refused([&] { tap(page->completeButton()); }), "") << "nobody signed in";
  signIn();
  EXPECT_EQ(refused([&] { tap(page->completeButton()); }), "请填写您的昵称");
  setOffline();
  // In complete mode this only fills in the nick; the save still waits for the button.
  page->clickSaveButton("小美");
  EXPECT_EQ(refused([&] { tap(page->completeButton()); }), "您当前没有网络,请检查您的网络");
  // Reachability is a shared object, so it is put back online before the rest of the test runs.
  kit::Reachability::shared().setStatusForTests(kit::Reachability::Status::ReachableViaWiFi);
  root->dismissViewControllerAnimated(false);
  settle();

  for (bool skip : {true, false}) {
    auto step = openComplete(std::string("小美"));
    std::vector<std::string> heard;
    // Turns false for good if either notification arrives while the flow is still presented, so
    // listeners must hear of the login after the dismissal.
    bool dismissedFirst = true;
    for (const char* name : {"UserLoginSuccessNotificationName", "UserUpdateSuccessNotificationName"})
      kit::NotificationCenter::defaultCenter().addObserver(&heard, name, [&](const kit::Notification& n) {
        heard.push_back(n.name);
        dismissedFirst = dismissedFirst && !root->presentedViewController();
      });
    if (skip) {
      tap(step->skipButton());
    } else {
      step->goBack();
    }
    settle();
    // The observers hold references to this round's locals, so they must be gone before the round
    // ends.
    kit::NotificationCenter::defaultCenter().removeObserver(&heard);
    EXPECT_EQ(heard,
              (std::vector<std::string>{"UserLoginSuccessNotificationName", "UserUpdateSuccessNotificationName"}));
    EXPECT_TRUE(dismissedFirst);
  }
  // Holds for the whole test: neither the refusals, the skip nor going back sends a save.
  EXPECT_EQ(service.requestCount(kUpdate), 0u);
}

TEST_F(ProfilePage, ASocialAvatarIsFetchedAndUploadedWithoutATap) {
  signIn();
  // Served as a PNG, while the upload must be a JPEG, so the page has to encode the picture anew.
  service.on("/social.png", {200, *kit::pngRepresentation(*picture(80)), "image/png"});
  service.onJson("/mapi/postimage", ok({{"file_id", "f77"}, {"id", 7}}));
  auto page = openComplete(std::string("微博昵称"), service.baseUrl() + "social.png");
  waitFor("/mapi/postimage");
  // The upload is recorded before its answer is handled, so the tip is awaited before reading the
  // new id.
  until([&] { return tipText() == "第三方账号头像获取成功"; });
  const auto upload = last("/mapi/postimage");
  EXPECT_TRUE(isJpegUpload(upload));
  // The answer carries both a file_id and a numeric id; the page keeps file_id, and the save sends
  // it as user_image.
  EXPECT_EQ(page->filedId(), "f77");
  tap(page->completeButton());
  EXPECT_EQ(saved(1), (json{{"user_id", "42"}, {"nick_name", "微博昵称"}, {"user_image", "f77"}}));
}

TEST_F(ProfilePage, EditModeSavesEachChangeAndGuardsAgainstNoChange) {
  signIn();
  auto page = openEdit(profile());
  EXPECT_EQ(page->lqNumberView()->contentLabel()->text(), "lq42");
  EXPECT_EQ(page->sexView()->contentLabel()->text(), "女");
  EXPECT_EQ(page->addressView()->contentLabel()->text(), "");
  lqtest::NotificationCounter updated("UserUpdateSuccessNotificationName");

  // The profile's sex is already 女, so nothing has changed and no save goes out.
  EXPECT_EQ(refused([&] { page->clickSexButton("女"); }), "您还没做任何修改哦！");
  page->clickSaveButton("小美美");
  // An edit sends the unchanged introduction, avatar and sex along with the new nick.
  EXPECT_EQ(
      saved(1),
      (json{
          {"signature", "爱美甲"}, {"nick_name", "小美美"}, {"user_image", "img42"}, {"user_id", "42"}, {"sex", "2"}}));
  until([&] { return tipText() == "修改成功"; });
  // One notification for one save; the refused change before it posted none.
  EXPECT_EQ(updated.count, 1);
  clearTip();
  // The second change is compared with the loaded profile: the new nick still counts.
  page->clickSexButton("男");
  EXPECT_EQ(saved(2)["sex"], "1");
  EXPECT_EQ(formOf(kUpdate)["nick_name"], "小美美");
  // 东区 without its suffix is 东, a single character, so the district is left out of the form.
  page->onCitySelect("广东省", "广州市", "东区");
  const json place = saved(3);
  EXPECT_EQ(place["province"], "广东");
  EXPECT_EQ(place["city"], "广州");
  EXPECT_FALSE(place.contains("district")) << "one character is not sent";
}

TEST_F(ProfilePage, EditModeLimitsCountUtf16Units) {
  signIn();
  auto page = openEdit(profile());
  // The nick limit is 16 units and 💅 takes two: nine make 18 and are refused, eight make exactly
  // 16 and pass. For the introduction the limit is 40, so 21 of them, 42 units, are too many.
  EXPECT_EQ(refused([&] { page->clickSaveButton(repeat(17, "美")); }), "昵称太长,昵称最好在8个字左右!~");
  EXPECT_EQ(refused([&] { page->clickSaveButton(repeat(9, "💅")); }), "昵称太长,昵称最好在8个字左右!~");
  page->clickSaveButton(repeat(8, "💅"));
  EXPECT_EQ(saved(1)["nick_name"], repeat(8, "💅"));
  until([&] { return tipText() == "修改成功"; });  // the save's own tip, before the next refusal's
  clearTip();
  EXPECT_EQ(refused([&] { page->clickIntroduct(repeat(21, "💅")); }), "个人简介太长了!~");
  page->clickIntroduct(repeat(40, "美"));
  EXPECT_EQ(saved(2)["signature"], repeat(40, "美"));
}

TEST_F(ProfilePage, ThePlaceholderIntroductionIsNeverSavedAndAChangedOneAlwaysIs) {
  signIn();
  auto bare = profile();
  bare->signature.reset();
  bare->sex.reset();
  auto page = openEdit(bare);
  EXPECT_EQ(page->introducView()->contentLabel()->text(), VZPersonialInfoController::kIntroductionPlaceholder);
  EXPECT_EQ(page->sexView()->contentLabel()->text(), "女");
  // Changing the nick forces a save, which shows what the page sends for the missing introduction
  // and sex.
  page->clickSaveButton("新昵称");
  size_t n = 0;
  json sent = saved(++n);
  EXPECT_FALSE(sent.contains("signature"));
  EXPECT_EQ(sent["sex"], "2") << "a missing sex reads 女 and is sent as 2";
  // Once changed, an introduction is sent even when it is one character long or empty.
  for (const std::string& text : {std::string("a"), std::string("")}) {
    page->clickIntroduct(text);
    EXPECT_EQ(saved(++n)["signature"], text);
  }

  // A one-character introduction she did not change is not sent with another change.
  auto shortOne = profile();
  shortOne->signature = std::string("a");
  auto other = openEdit(shortOne);
  other->clickSexButton("男");
  EXPECT_FALSE(saved(++n).contains("signature"));
}

TEST_F(ProfilePage, APickedAvatarIsUploadedAsJpegAndSavedWithItsNewId) {
  signIn();
  // The first upload fails and the second succeeds; the loop below runs in the same order.
  service.onSequence("/mapi/postimage", {{500, "{}"}, {200, ok({{"file_id", "new1"}})}});
  auto page = openEdit(profile());
  for (bool succeeds : {false, true}) {
    page->selectHeader();
    ASSERT_TRUE(page->selectImageTypeView());
    page->clickAlbum();
    settle();
    auto picker = std::dynamic_pointer_cast<kit::ImagePickerController>(nav->presentedViewController());
    ASSERT_TRUE(picker);
    EXPECT_TRUE(picker->allowsEditing());
    ASSERT_TRUE(picker->pickImageForTests(picture(120)));
    settle();
    // The picker closes after the pick, whether the upload then fails or succeeds.
    EXPECT_FALSE(nav->presentedViewController());
    // The stored picture's id is saved at once, and the save's own tip may already have replaced
    // the upload's.
    until([&] {
      return succeeds ? tipText() == "头像上传成功" || tipText() == "修改成功" : tipText() == "头像上传失败";
    });
    clearTip();
  }
  const auto upload = last("/mapi/postimage");
  EXPECT_TRUE(isJpegUpload(upload));
  // No further tap is needed: the successful upload itself triggers the save with the new id.
  EXPECT_EQ(saved(1)["user_image"], "new1");
  EXPECT_EQ(service.requestCount(kUpdate), 1u) << "the failed upload sent no save";
}

// A camera's picture goes up at the avatar's size, never enlarged; the picker's Cancel reads 取消.
TEST_F(ProfilePage, APickedAvatarIsUploadedAtTheAvatarsSize) {
  signIn();
  service.onJson("/mapi/postimage", ok({{"file_id", "new1"}}));
  auto page = openEdit(profile());
  struct Row {
    int width, height, sent;
  };
  size_t n = 0;
  // The upload is a square whose side is the shorter edge, capped at 640: 8660 by 5774 gives 640,
  // and 300 by 200 gives 200.
  for (const Row& row : {Row{8660, 5774, 640}, Row{300, 200, 200}}) {
    page->selectHeader();
    page->clickAlbum();
    settle();
    auto picker = std::dynamic_pointer_cast<kit::ImagePickerController>(nav->presentedViewController());
    ASSERT_TRUE(picker);
    const auto cancel = picker->topViewController()->navigationItem()->rightBarButtonItem();
    EXPECT_TRUE(cancel && cancel->title() == "取消");
    ASSERT_TRUE(picker->pickImageForTests(
        kit::imageFromMat(cv::Mat(row.height, row.width, CV_8UC4, cv::Scalar(90, 60, 200, 255)))));
    settle();
    // Each round adds one upload, so waiting for the total n + 1 keeps the check from reading the
    // previous round's picture.
    until([&] { return service.requestCount("/mapi/postimage") == n + 1; });
    ++n;
    kit::ImagePtr sent;
    for (const auto& part : last("/mapi/postimage").parts) {
      // Decoding the received bytes measures what was really sent, not what the page holds in
      // memory.
      if (part.name == "image") sent = kit::Image::imageWithData(part.content);
    }
    ASSERT_TRUE(sent) << row.width;
    EXPECT_EQ(sent->pixelWidth(), row.sent) << row.width;
    EXPECT_EQ(sent->pixelHeight(), row.sent) << row.width;
  }
}

TEST_F(ProfilePage, TheAccountNumberRowFollowsItsChangeAndTheBandMovesTheGroups) {
  signIn();
  auto page = openEdit(profile());
  EXPECT_FALSE(page->statusView());
  EXPECT_EQ(page->nickBackView()->frame().origin.y, 16 + 94 + 20);
  // The row takes the new number straight from the notification's object, without reopening the
  // page.
  kit::NotificationCenter::defaultCenter().post("mapi/update_user_name", std::string("lq_new"));
  EXPECT_EQ(page->lqNumberView()->contentLabel()->text(), "lq_new");

  auto nailer = profile();
  // User type 1 brings up the 45-point status band, which pushes the nick group down from 130 to
  // 175.
  nailer->setUser_type(int64_t{1});
  auto banded = openEdit(nailer);
  ASSERT_TRUE(banded->statusView());
  EXPECT_EQ(banded->statusView()->frame().size.height, 45);
  EXPECT_EQ(banded->nickBackView()->frame().origin.y, 16 + 94 + 45 + 20);
}

}  // namespace
