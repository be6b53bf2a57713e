// Another user's details page.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/views/UIViewController+HUD.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/lists/ScrollView.h"
#include "kit/media/PhotoLibrary.h"
#include "kit/screens/NavigationController.h"
#include "kit/views/Window.h"
#include "people/VZOtherPersonInfoCellView.h"
#include "people/VZOtherUserInfoVC.h"
#include "service/records/VZUserInfoItem.h"
#include "support/ScreenCheck.h"
#include "support/TestEnvironment.h"
#include "support/TestWindow.h"
#include "support/TextMeasuring.h"
#include "ui/people/VZOtherInfoStatusView.h"
#include "ui/shop/VZShopQRCodeView.h"

namespace {

// Appends the whole string n times, so a character of several bytes stays intact; n of 0 gives an
// empty string.
std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// The details page in a window, for a user record as given.
class OtherUserDetails : public lqtest::WindowTest {
 protected:
  // The user is set before the page becomes the window's root, and the layout is forced at once,
  // so frames can be read as soon as this returns. Each call puts a new navigation controller in
  // the window, which lets one test open several pages in turn.
  std::shared_ptr<VZOtherUserInfoVC> open(const std::shared_ptr<VZUserInfoItem>& user) {
    auto page = kit::make<VZOtherUserInfoVC>();
    page->initWithShowBackButton(true);
    page->setOtherUserInfo(user);
    auto nav = kit::make<kit::NavigationController>();
    nav->initWithRootViewController(page);
    window->setRootViewController(nav);
    window->layoutIfNeeded();
    return page;
  }
  // Fills just the id, nick, login name and type. Verification, shop and personal fields stay
  // untouched, so a test sets the ones it is about before calling open.
  static std::shared_ptr<VZUserInfoItem> user(int64_t type) {
    auto u = kit::make<VZUserInfoItem>();
    u->user_id = 1024;
    u->setUser_nick(std::string("小鹿"));
    u->user_name = "lq1024";
    u->setUser_type(type);
    return u;
  }
  // Gives an empty string both when no tip is up and when the tip has no label, so callers compare
  // with the exact text they expect.
  std::string tipText() const {
    auto tip = window->viewWithTag(kTipViewTag);
    auto label = tip ? std::dynamic_pointer_cast<kit::Label>(tip->viewWithTag(kHUDLabelTag)) : nullptr;
    return label ? label->text() : "";
  }
};

TEST_F(OtherUserDetails, TheBandComesOnlyForARoleAndTheRowsFollowIt) {
  auto ordinary = open(user(0));
  EXPECT_FALSE(ordinary->statusView());
  // Without the band the rows start at 94, the very place the band takes in the technician's case
  // below.
  EXPECT_EQ(ordinary->rowsView()->frame().y(), 94);

  auto u = user(1);
  u->verify_status = 1;
  u->user_store_type = 1;
  u->user_real_name = "陆小鹿";
  auto technician = open(u);
  ASSERT_TRUE(technician->statusView());
  EXPECT_EQ(technician->statusView()->frame(), kit::Rect(0, 94, 375, 123));
  // The rows move down by the band's height and a gap of 26: 94 + 123 + 26 = 243.
  EXPECT_EQ(technician->rowsView()->frame().y(), 94 + 123 + 26);
  EXPECT_TRUE(lqtest::showsReadably(*window, {"TA的资料", "Ta的身份", "已通过甲漆坊官方认证美甲师", "真实姓名：陆小鹿",
                                              "二维码名片", "性别", "所在地", "个人简介"}));
}

TEST_F(OtherUserDetails, SexLocationAndIntroductionRows) {
  // Has to be in place before the first page opens, because the introduction heights below are
  // worked out from these widths.
  lqtest::FixedTextMeasuring measuring;  // size 15: a wide character 15 wide, a line 18 high
  struct Row {
    // Optional, so that a row can leave a field missing: a missing sex reads "女" just as 0 does.
    std::optional<int64_t> sex;
    std::optional<std::string> province, city, district, signature;
    const char* sexText;
    const char* location;
    double introHeight;
  };
  // The location parts are joined by spaces. Without a province the text stays empty even if city
  // and district are there, and a city equal to its province is written once. The introduction
  // takes its text height plus 30, but a single line gives 44; sixty characters are 900 wide,
  // which passes the limit of 55, so the text is held at 45.
  const Row rows[] = {
      {1, "广东省", "广州市", "天河区", "一行", "男", "广东省 广州市 天河区", 44},
      {0, std::nullopt, "广州市", "天河区", repeat("甲", 40), "女", "", 84},  // three lines: 54 + 30
      {std::nullopt, "广东省", std::nullopt, std::nullopt, repeat("甲", 60), "女", "广东省", 75},  // past 55: 45 + 30
      {1, "上海", "上海", "黄浦区", "一行", "男", "上海 黄浦区", 44},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.location);
    auto u = user(0);
    u->sex = r.sex;
    u->province = r.province;
    u->city = r.city;
    u->district = r.district;
    u->signature = r.signature;
    auto page = open(u);
    ASSERT_EQ(page->rows().size(), 4u);
    EXPECT_EQ(page->rows()[1]->contentLabel()->text(), r.sexText);
    EXPECT_EQ(page->rows()[2]->contentLabel()->text(), r.location);
    EXPECT_EQ(page->rows()[3]->frame().size.height, r.introHeight);
    // The introduction begins below three rows of 44, 3 × 44 = 132, whatever its own height is.
    EXPECT_EQ(page->rows()[3]->frame().y(), 132);
  }
}

TEST_F(OtherUserDetails, TheCardSavesThroughTheOneSaveRule) {
  auto page = open(user(0));
  page->codeCardViewAction();
  ASSERT_TRUE(page->codeView());
  // The card hangs on the window itself, not inside the page's view.
  EXPECT_EQ(page->codeView()->superview().get(), window.get());
  page->downImageToAlbumWithImage(nullptr, true);
  EXPECT_EQ(tipText(), "保存失败") << "no picture yet";
  auto picture = kit::Image::imageNamed("3tagBaseHeader");
  ASSERT_TRUE(picture);
  page->downImageToAlbumWithImage(picture, false);
  // A real save ends later, so its tip has to be waited for, while the failure for a null picture
  // above can be read at once.
  ASSERT_TRUE(lqtest::runUntil([&] { return tipText() == "保存成功"; }));
  // Time moves on between the two saves, so that the tip read next belongs to the second one.
  lqtest::clock().advance(2);
  page->downImageToAlbumWithImage(picture, false);
  EXPECT_EQ(tipText(), "图片已保存");
  // The repeated save answered with a tip but added nothing to the library.
  EXPECT_EQ(kit::PhotoLibrary::shared().assetPaths().size(), 1u);

  page->codeTapGesture();
  // The card leaves over a short time on the test clock, and codeView is null only after that.
  lqtest::clock().advance(0.3);
  EXPECT_FALSE(page->codeView());
  page->codeCardViewAction();  // a new card saves anew
  lqtest::clock().advance(2);
  page->downImageToAlbumWithImage(picture, true);
  // The count going from 1 to 2 shows that the saved state belongs to the card and not to the
  // picture, which is the same one as before.
  ASSERT_TRUE(lqtest::runUntil([&] { return kit::PhotoLibrary::shared().assetPaths().size() == 2; }));
}

}  // namespace
