/*
 * Draws the profile, editor, settings, about and feedback pages and checks that their texts can be
 * read. Each test builds a page, gives it its type and data before pushing it, and hands the
 * expected texts to one shared helper that renders the whole screen. Several tests push page after
 * page onto the same navigation stack, so a check looks at whatever is on top at that moment.
 * Apart from the texts and the picture size, nothing in the picture is compared.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "ProfileFixture.h"
#include "kit/graphics/Renderer.h"
#include "me/VZAboutUsVC.h"
#include "me/VZMePersonInfoCellView.h"
#include "me/VZPersonEditViewController.h"
#include "me/VZPersonialInfoController.h"
#include "me/VZRecommendVC.h"
#include "me/VZSettingVC.h"
#include "service/records/VZUserInfoItem.h"
#include "support/ScreenCheck.h"
#include "ui/shop/VZShopQRCodeView.h"

namespace {

using namespace profiletest;

// The profile, editor, QR card, settings, about and feedback pages as a person sees them at
// 375 × 667, drawn whole, with their texts shown and none cut off. LACQUER_SHOTS=<folder> keeps
// the pictures.
class DrawnMePages : public MePagesTest {
 protected:
  // Settles first so that running transitions are over, then renders and looks for the texts in
  // the window. The name labels a failure and becomes the file name of a kept picture, so it
  // should differ between pages.
  void expectDrawn(const std::string& name, const std::vector<std::string>& texts) {
    settle();
    auto picture = kit::Renderer::renderScreen();
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->size().width, 375);
    EXPECT_EQ(picture->size().height, 667);
    EXPECT_TRUE(lqtest::showsReadably(*window, texts)) << name;
    if (const char* folder = std::getenv("LACQUER_SHOTS"))
      kit::Renderer::writePNG(*window, 1, std::string(folder) + "/" + name + ".png");
  }
  // A full profile whose raw values appear as text on the edit page: sex 2 reads 女, and province
  // and city are joined with a blank as 广东 广州.
  static std::shared_ptr<VZUserInfoItem> profile() {
    auto user = kit::make<VZUserInfoItem>();
    user->user_id = 42;
    user->setUser_nick(std::string("小美"));
    user->user_name = std::string("lq42");
    user->sex = 2;
    user->province = std::string("广东");
    user->city = std::string("广州");
    user->signature = std::string("爱美甲，爱生活");
    user->setUser_type(int64_t{1});
    return user;
  }
  std::shared_ptr<VZPersonialInfoController> editPage() {
    auto page = kit::make<VZPersonialInfoController>();
    page->initWithShowBackButton(true);
    page->setUserInfor(profile());
    page->setType(1);
    return push(page);
  }
};

TEST_F(DrawnMePages, TheProfilePageInCompleteMode) {
  auto page = kit::make<VZPersonialInfoController>();
  page->init();
  // Type 0 is the completion mode, with the invitation row and the skip button. Type 1, used by
  // editPage, shows the user's existing data instead.
  page->setType(0);
  page->setNickName(std::string("小美"));
  push(page);
  expectDrawn("profile-complete", {"完善资料", "上传头像", "昵称", "小美", "邀请码", "扫一扫", "性别", "请选择性别",
                                   "所在地", "请选择所在地", "个人简介", "请填写简介", "为必填项", "完成", "跳过此步"});
}

TEST_F(DrawnMePages, TheProfilePageInEditModeAndItsQRCard) {
  auto page = editPage();
  expectDrawn("profile-edit", {"编辑资料", "更换头像", "您的身份", "昵称", "小美", "甲ID", "lq42", "二维码名片", "性别",
                               "女", "所在地", "广东 广州", "个人简介", "爱美甲，爱生活"});
  tap(page->inviteView()->backButton());
  // The card now lies over the edit page, so only its own text is expected.
  expectDrawn("qr-card", {"扫一扫"});
}

// One controller edits three fields, chosen by type: 0 the nickname, 1 the sex, 2 the
// introduction. The nickname and the sex are handed in as text, while the introduction comes from
// the profile.
TEST_F(DrawnMePages, TheFieldEditors) {
  auto nick = kit::make<VZPersonEditViewController>();
  nick->initWithShowBackButton(true);
  nick->setType(0);
  nick->setNickName("小美");
  push(nick);
  expectDrawn("editor-nick", {"名字", "保存"});
  auto intro = kit::make<VZPersonEditViewController>();
  intro->initWithShowBackButton(true);
  intro->setType(2);
  intro->setUserInfor(profile());
  push(intro);
  expectDrawn("editor-introduction", {"个人简介", "保存", "最多40个字"});
  auto sex = kit::make<VZPersonEditViewController>();
  sex->initWithShowBackButton(true);
  sex->setType(1);
  sex->setSex("女");
  push(sex);
  expectDrawn("editor-sex", {"性别", "男", "女"});
}

TEST_F(DrawnMePages, TheSettingsAboutAndFeedbackPages) {
  signIn();
  auto settings = kit::make<VZSettingVC>();
  settings->initWithShowBackButton(true);
  push(settings);
  expectDrawn("settings", {"个人设置", "我的账号", "常用地址", "NEW", "甲漆坊最炫指尖派对，邀你一起狂欢~", "给个评价",
                           "消息提醒", "清空缓存", "当前缓存大小", "关于甲漆坊", "退出登录"});
  auto about = kit::make<VZAboutUsVC>();
  about->initWithShowBackButton(true);
  push(about);
  // The version is left open after the V, so the check holds for any version number.
  expectDrawn("about", {"关于甲漆坊", "甲漆坊 V", "功能介绍", "官方交流群：", "电子邮箱：", "咨询电话："});
  auto feedback = kit::make<VZRecommendVC>();
  feedback->initWithShowBackButton(true);
  push(feedback);
  expectDrawn("feedback", {"意见反馈", "请填写您的手机号或者邮箱,以便联系", "提交"});
}

}  // namespace
