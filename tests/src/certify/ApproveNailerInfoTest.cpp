// The technician application's information step: the checks, the application request, its
// answers, and the typed fields kept between visits.
#include <gtest/gtest.h>

#include "CertifyFixture.h"
#include "certify/VZApproveNailerInfoVC.h"
#include "certify/VZCustomAgreeView.h"
#include "certify/VZCustomTopView.h"
#include "kit/controls/Button.h"
#include "kit/controls/TextField.h"
#include "service/users/VZUserService.h"
#include "support/ScreenCheck.h"
#include "ui/controls/VZCustomTextFieldView.h"
#include "ui/routes/VZShopRoutes.h"

namespace certifytest {
namespace {

// Opens the information step on its own, with the shop id and photo file id that the photo step
// would normally hand over.
class ApproveNailerInfoTest : public CertifyTest {
 protected:
  // Both ids are set before the push, so they are in place when the screen loads. The request test
  // expects to find them again as store_id and id_image.
  std::shared_ptr<VZApproveNailerInfoVC> openInfo() {
    auto info = kit::make<VZApproveNailerInfoVC>();
    info->initWithShowBackButton(true);
    info->setStore_id("7");
    info->setImageFile_id("f9");
    nav->pushViewController(info, false);
    window->layoutIfNeeded();
    return info;
  }
  // Overwrites all three fields every time, so nothing typed for an earlier case remains in a
  // later one.
  static void fill(VZApproveNailerInfoVC& info, const std::string& name, const std::string& id,
                   const std::string& phone) {
    info.nailerNameTextField()->textField()->setText(name);
    info.nailerNumberIDTextField()->textField()->setText(id);
    info.nailerPhoneTextField()->textField()->setText(phone);
  }
  // Presses the real button through its touch event, so the wiring from the button to the checks
  // is covered as well.
  static void commit(VZApproveNailerInfoVC& info) {
    info.commitButton()->sendActionsForControlEvents(kit::ControlEventTouchUpInside);
  }
};

TEST_F(ApproveNailerInfoTest, ChecksRunInOrderAndNothingIsSentUntilAllPass) {
  service.onJson("mapi/audit_manicurist", answer(json::object()));
  auto info = openInfo();
  EXPECT_TRUE(lqtest::showsReadably(
      *window, {"美甲师姓名:", "身份证号码:", "手机号:", "为必填内容", "同意", "甲漆坊平台用户协议", "提交"}));
  const std::string okId = "44010119900101123X";
  // One attempt per row. The first three rows also carry the invalid id "x" and mobile "y", yet
  // expect the network or name tip, which shows that those checks run before the other two.
  struct Row {
    const char* name;
    bool online;
    std::string nailer, id, phone;
    bool untick;
    const char* tip;  // nullptr: the application is sent
  };
  // The name limits are inclusive: 2 and 15 characters pass, 1 and 16 do not. They count
  // characters, since 15 Chinese characters already take 45 bytes. An id has 15 or 18 places and
  // may end in x, but the row with an inner A fails although its length is 18. A mobile may
  // contain a plus sign and hyphens, as "+86-138000" shows, but no letters.
  const Row rows[] = {
      {"no network", false, "张", "x", "y", false, "您当前没有网络,请检查您的网络"},
      {"16 characters", true, "一二三四五六七八九十一二三四五六", "x", "y", false, "亲，姓名太长了哦!~"},
      {"1 character", true, "张", "x", "y", false, "亲，姓名太短了哦!~"},
      {"empty name", true, "", okId, "13800000000", false, "亲，姓名太短了哦!~"},
      {"id of 16", true, "张三", "4401011990010112", "13800000000", false, "亲，身份证号格式有误！"},
      {"letter inside id", true, "张三", "44010119900A01123X", "13800000000", false, "亲，身份证号格式有误！"},
      {"letters in mobile", true, "张三", okId, "1380000abcd", false, "亲，手机号格式有误！"},
      {"unticked", true, "张三", okId, "13800000000", true, "请勾选甲漆坊平台协议"},
      {"ticked again, 15 digits, x", true, "一二三四五六七八九十一二三四五", "44010119900101x", "+86-138000", false,
       nullptr},
      {"18 ending in a digit, 2 characters", true, "张三", "440101199001011234", "13800000000", false, nullptr},
  };
  // Counts the applications that should have gone out so far. A refused row must leave the
  // service's count at this value, and a passing row raises it by exactly one.
  size_t sent = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    online(row.online);
    fill(*info, row.nailer, row.id, row.phone);
    if (row.untick) info->customAgreeButtonAction(*info->agreeView()->agreeButton());
    commit(*info);
    // The agreement action is a toggle, so the second call restores the tick. Without it, every
    // later row would fail on the agreement.
    if (row.untick) info->customAgreeButtonAction(*info->agreeView()->agreeButton());
    if (row.tip) {
      EXPECT_EQ(tipText(), row.tip);
      EXPECT_EQ(service.requestCount("/mapi/audit_manicurist"), sent);
      continue;
    }
    ASSERT_TRUE(waitFor("/mapi/audit_manicurist", ++sent));
    // The next row has to wait until this application has finished, because a tap while one is
    // still under way sends nothing.
    ASSERT_TRUE(lqtest::runUntil([&] { return !info->isCommitting(); }));
    // Closes the confirmation of a successful row so that it is not still open when the next row
    // starts.
    if (auto alert = kit::Alert::top()) alert->clickButtonAtIndex(0);
  }
  // The last request belongs to the final row, so these values also show that each attempt sends
  // the current texts and not those of an earlier one.
  const auto request = requestsTo("/mapi/audit_manicurist").back();
  EXPECT_EQ(request.field("store_id"), "7");
  EXPECT_EQ(request.field("id_image"), "f9");
  EXPECT_EQ(request.field("real_name"), "张三");
  EXPECT_EQ(request.field("id_card"), "440101199001011234");
  EXPECT_EQ(request.field("mobilephone"), "13800000000");
}

TEST_F(ApproveNailerInfoTest, SuccessConfirmsDropsTheKeptFilesAndReturnsToTheLowestShopPage) {
  service.onJson("mapi/audit_manicurist", answer(json::object()));
  service.onJson("mapi/get_store_info", answer(json::object()));
  // Two shop pages lie in the stack so that the test can tell the lowest from the nearest.
  // Confirming has to go past shop "2" and stop at shop "1".
  auto lowest = VZRoutes::store("1");
  nav->pushViewController(lowest, false);
  nav->pushViewController(VZRoutes::store("2"), false);
  // Going back and choosing to save leaves a kept application on the device. The same step is then
  // pushed again, so the later success has something to delete.
  auto step = uploadedStep("7");
  step->goBack();
  answerAlert("保存");
  lqtest::clock().advance(1);
  nav->pushViewController(step, false);
  auto info = openInfo();
  fill(*info, "张三", "440101199001011234", "13800000000");
  commit(*info);
  commit(*info);  // a second tap while the first application is on its way
  ASSERT_TRUE(lqtest::runUntil([&] { return kit::Alert::top() != nullptr; }));
  // Gives a possible second request time to reach the service before the count is read. The alert
  // alone only proves that the first one was answered.
  lqtest::runUntil([] { return false; }, 0.2);
  EXPECT_EQ(service.requestCount("/mapi/audit_manicurist"), 1u) << "one application per tap";

  auto alert = kit::Alert::top();
  EXPECT_EQ(alert->title(), "您的提交我们已经收到了");
  EXPECT_EQ(alert->message(),
            "请耐心等待1-3天,我们会把审核结果发到您的甲漆坊APP的私信中。               请及时查收哦！！！");
  EXPECT_FALSE(keptAnything()) << "deleted as the alert shows";
  // Success deletes the kept files but leaves the session's shop id, so these two are not cleared
  // together here.
  EXPECT_EQ(session()->nailStore_id(), std::optional<std::string>("7"));
  answerAlert("确定");
  lqtest::clock().advance(1);
  EXPECT_EQ(nav->topViewController(), lowest);
}

TEST_F(ApproveNailerInfoTest, WithoutAShopPageConfirmingOnlyClosesAndFailuresShowWhileVisible) {
  service.onJson("mapi/audit_manicurist", answer(json::object()));
  auto info = openInfo();
  fill(*info, "张三", "440101199001011234", "13800000000");
  commit(*info);
  ASSERT_TRUE(lqtest::runUntil([&] { return kit::Alert::top() != nullptr; }));
  answerAlert("确定");
  lqtest::clock().advance(1);
  // There is no shop page in the stack to return to, so confirming leaves the user on this step.
  EXPECT_EQ(nav->topViewController(), info);

  // The refusal's text comes from the "message" key, not the "msg" key used in the successful
  // envelope, and the tip repeats it word for word.
  service.onJson("mapi/audit_manicurist", R"({"code": "6004", "message": "您已经在该店铺认证过了,不要重复认证哦!~"})");
  commit(*info);
  ASSERT_TRUE(lqtest::runUntil([&] { return !info->isCommitting(); }));
  EXPECT_EQ(tipText(), "您已经在该店铺认证过了,不要重复认证哦!~");
  EXPECT_EQ(info->nailerNameTextField()->textField()->text(), "张三") << "the typed texts stay";

  // A failure that arrives after the user has left shows nothing.
  service.on("mapi/audit_manicurist",
             {200, R"({"code": "6005", "message": "亲您已经是店铺的美甲师喽！"})", "application/json", {}, 0.3});
  commit(*info);
  nav->popViewControllerAnimated(false);
  // The test's own pointer keeps the popped screen alive, so the end of its request can still be
  // observed. The failure must reset the flag even though it shows no tip.
  ASSERT_TRUE(lqtest::runUntil([&] { return !info->isCommitting(); }));
  lqtest::clock().advance(3);
  EXPECT_NE(tipText(), "亲您已经是店铺的美甲师喽！");
}

TEST_F(ApproveNailerInfoTest, ASuccessAfterGoingBackStillConfirmsAndOnlyClosesTheAlert) {
  // The answer is held back by 0.3 seconds so that the user has left the screen before it arrives.
  service.on("mapi/audit_manicurist", {200, answer(json::object()), "application/json", {}, 0.3});
  nav->pushViewController(VZRoutes::store("1"), false);
  auto info = openInfo();
  fill(*info, "张三", "440101199001011234", "13800000000");
  commit(*info);
  info->goBack();
  lqtest::clock().advance(1);
  // The page reached by going back is noted before the alert opens. Confirming must not navigate a
  // second time.
  auto below = nav->topViewController();
  ASSERT_TRUE(lqtest::runUntil([&] { return kit::Alert::top() != nullptr; }));
  EXPECT_FALSE(keptAnything()) << "the rows kept by the back are deleted with the rest";
  answerAlert("确定");
  lqtest::clock().advance(1);
  EXPECT_EQ(nav->topViewController(), below) << "only the alert closes";
}

TEST_F(ApproveNailerInfoTest, BackKeepsRowsOfMoreThanOneCharacterForAnyShop) {
  auto info = openInfo();
  fill(*info, "张", "440101199001011234", "13800000000");
  info->goBack();
  lqtest::clock().advance(1);
  const auto saved = json::parse(kit::fs::readFile(kept("nailerInFor")).value_or("null"));
  // The name has only one character, so its key is left out altogether. The saved object holds no
  // shop id either, which fits texts that are restored for any shop.
  EXPECT_EQ(saved, (json{{"nailerID", "440101199001011234"}, {"nailerPhone", "13800000000"}}));
  // The texts identify a person, so only the owner may read or write the file.
  EXPECT_EQ(modeOf(kept("nailerInFor")), 0600);

  auto next = openInfo();
  next->setStore_id("8");
  EXPECT_EQ(next->nailerNumberIDTextField()->textField()->text(), "440101199001011234");
  EXPECT_EQ(next->nailerNameTextField()->textField()->text(), "");
  fill(*next, "", "", "");
  next->goBack();
  // Emptied fields overwrite the earlier texts with an empty object. A missing file would parse as
  // null here and fail, so this also shows that the file is still written.
  EXPECT_EQ(json::parse(kit::fs::readFile(kept("nailerInFor")).value_or("null")), json::object());
}

TEST_F(ApproveNailerInfoTest, TheAgreementOpensWithItsTitle) {
  auto info = openInfo();
  info->agreeView()->protocolButton()->sendActionsForControlEvents(kit::ControlEventTouchUpInside);
  lqtest::clock().advance(1);
  ASSERT_NE(nav->topViewController(), info);
  EXPECT_EQ(nav->topViewController()->title(), "甲漆坊协议");
}

// Of the three calls only the last two may answer. The empty application has to stay silent on
// both its callbacks, otherwise the count would not stop at 2.
TEST_F(ApproveNailerInfoTest, StatusRequestsAndAnEmptyApplicationSendAsTheServiceExpects) {
  service.onJson("mapi/check_user_audit_store", answer(json::object()));
  service.onJson("mapi/check_manicurist_audit_status", answer(json::object()));
  auto user = kit::make<VZUserService>();
  int answered = 0;
  user->nailArtistIdentify(
      json::object(), [&](auto&&...) { ++answered; }, [&](auto&&...) { ++answered; });
  user->checkUserAuditStoreSuccess([&](auto&&...) { ++answered; }, nullptr);
  auto other = kit::make<VZUserService>();
  other->nailArtistIsCheckIn(
      json{{"ignored", 1}}, [&](auto&&...) { ++answered; }, nullptr);
  ASSERT_TRUE(lqtest::runUntil([&] { return answered == 2; }));
  EXPECT_EQ(service.requestCount("/mapi/audit_manicurist"), 0u) << "an empty dictionary sends nothing";
  EXPECT_EQ(service.requestCount("/mapi/check_user_audit_store"), 1u);
  // The status request does not forward the caller's dictionary, so the extra key must not appear
  // among its fields.
  EXPECT_FALSE(requestsTo("/mapi/check_manicurist_audit_status").at(0).hasField("ignored"));
}

TEST_F(ApproveNailerInfoTest, TheThreeStepHeaderReads) {
  auto header = kit::make<VZCustomTopView>();
  header->initWithFrame({0, 100, 375, 50});
  // The header has to be in the window's view tree, because the readability check looks at what
  // the window shows.
  root->view()->addSubview(header);
  EXPECT_TRUE(lqtest::showsReadably(*window, {"1.上传身份证", "2.上传店铺合影", "3.上传个人信息"}));
  EXPECT_TRUE(header->secondArrowImageView()->image());
}

}  // namespace
}  // namespace certifytest
