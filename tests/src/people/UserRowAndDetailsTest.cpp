// The user row of the people lists and another user's details page.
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
#include "service/records/VZFansItem.h"
#include "service/records/VZUserInfoItem.h"
#include "support/ScreenCheck.h"
#include "support/TestEnvironment.h"
#include "support/TestWindow.h"
#include "support/TextMeasuring.h"
#include "ui/lists/VZUserFansCell.h"
#include "ui/people/VZOtherInfoStatusView.h"
#include "ui/shop/VZShopQRCodeView.h"

namespace {

// Type and counts are optional so that a test can tell a missing value from zero. The defaults
// suit tests that look only at the nick or the badge.
std::shared_ptr<VZFansItem> fans(const std::string& nick, std::optional<int64_t> type, std::optional<int64_t> posts = 3,
                                 std::optional<int64_t> fansCount = 0) {
  auto item = kit::make<VZFansItem>();
  item->userInfo = kit::make<VZUserInfoItem>();
  item->userInfo->user_id = 7;
  item->userInfo->setUser_nick(nick);
  item->userInfo->setUser_type(type);
  item->post_num = posts;
  item->fans_num = fansCount;
  return item;
}

std::shared_ptr<VZUserFansCell> row(double height = 70) {
  auto cell = kit::make<VZUserFansCell>();
  cell->initWithStyle(kit::TableViewCellStyle::Default, "fans");
  cell->setFrame({0, 0, 375, height});
  return cell;
}

// Repeats a whole string, since a Chinese character is several bytes in UTF-8 and cannot be
// repeated as a single char.
std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

TEST(UserRow, NickIsCutToTwelveCharactersNeverInsideAPair) {
  // Must stay alive for the whole test, because the frames below depend on its fixed widths rather
  // than on real fonts.
  lqtest::FixedTextMeasuring measuring;          // a wide character is 14 wide in the nick's font
  const std::string emoji = "\xF0\x9F\x92\x85";  // 💅, two UTF-16 units
  struct Row {
    std::string nick, shown;
  };
  // The limit of 12 counts UTF-16 units. Eleven characters and the emoji make 13, so the emoji is
  // dropped whole and 11 remain. Ten and the emoji make exactly 12, so the emoji stays and the
  // character after it goes.
  const Row rows[] = {
      {repeat("甲", 12), repeat("甲", 12)},
      {repeat("甲", 13), repeat("甲", 12)},
      {repeat("甲", 11) + emoji, repeat("甲", 11)},  // the pair would end at 13: it goes whole
      {repeat("甲", 10) + emoji + "甲", repeat("甲", 10) + emoji},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.nick);
    auto cell = row();
    cell->setFansItem(fans(r.nick, 1));
    cell->layoutIfNeeded();
    EXPECT_EQ(cell->lblUserName()->text(), r.shown);
    const auto name = cell->lblUserName()->frame();
    EXPECT_EQ(name.x(), 65);
    EXPECT_EQ(name.y(), 12);
    // The badge is placed from the end of the nick as shown, 6 points after it, so it moves with
    // the length of the cut text.
    EXPECT_EQ(cell->userIdentify()->frame(), kit::Rect(name.maxX() + 6, 12, 33, 17));
  }
}

// One cell goes through all the types, as in a scrolling list. The rows without a badge come after
// those with one, so a badge left over from the row before would be noticed.
TEST(UserRow, BadgeByTypeAndAReusedRowLosesIt) {
  struct Row {
    std::optional<int64_t> type;
    kit::Size size;
  };
  const Row rows[] = {{1, {33, 17}}, {2, {25, 17}}, {0, {0, 0}}, {7, {0, 0}}, {std::nullopt, {0, 0}}};
  auto cell = row();
  for (const auto& r : rows) {
    SCOPED_TRACE(r.type ? std::to_string(*r.type) : "none");
    // Clearing is checked before the new item is set, otherwise the new nick would hide an old one
    // that had stayed.
    cell->prepareForReuse();
    EXPECT_EQ(cell->lblUserName()->text(), "");
    EXPECT_FALSE(cell->userHeader()->image());
    cell->setFansItem(fans("小鹿", r.type));
    cell->layoutIfNeeded();
    EXPECT_EQ(cell->userIdentify()->frame().size, r.size);
    // A picture must be there exactly when the badge has a width, so an unknown or missing type
    // leaves neither a gap nor a picture.
    EXPECT_EQ(cell->userIdentify()->image() != nullptr, r.size.width > 0);
  }
}

TEST(UserRow, CountsSitUnderTheNickWhateverTheHeight) {
  for (double height : {70.0, 100.0}) {
    SCOPED_TRACE(height);
    auto cell = row(height);
    // Zero posts and a missing fan count are set side by side, because the first must read "0" and
    // the second must stay empty.
    cell->setFansItem(fans("小鹿", 0, 0, std::nullopt));
    cell->layoutIfNeeded();
    // The avatar is centred: at height 70 its top is at 15, at height 100 it is at 30. The count
    // labels below keep y 34 at both heights.
    EXPECT_EQ(cell->userHeader()->frame(), kit::Rect(15, (height - 40) / 2, 40, 40));
    EXPECT_EQ(cell->lblPost()->text(), "发帖");
    EXPECT_EQ(cell->lblPostNum()->text(), "0");
    EXPECT_EQ(cell->lblFollow()->text(), "粉丝");
    EXPECT_EQ(cell->lblFollowNum()->text(), "") << "a missing count shows nothing";
    for (const auto& label : {cell->lblPost(), cell->lblPostNum(), cell->lblFollow(), cell->lblFollowNum()})
      EXPECT_EQ(label->frame().y(), 34);
    // The labels form a chain, each starting from the end of the one before: 5 points from caption
    // to number, 30 between the two pairs. A longer number therefore pushes the rest to the right.
    EXPECT_EQ(cell->lblPostNum()->frame().x(), cell->lblPost()->frame().maxX() + 5);
    EXPECT_EQ(cell->lblFollow()->frame().x(), cell->lblPostNum()->frame().maxX() + 30);
    // The line starts at the avatar's left edge and runs to the right end, 375 - 15 = 360, with
    // its lower edge on the bottom of the row.
    EXPECT_EQ(cell->lineView()->frame(), kit::Rect(15, height - 0.5, 360, 0.5));
  }
}

TEST(UserRow, AvatarTapsReachOnlyASetDelegate) {
  struct Listener : VZUserFansCellDelegate {
    std::shared_ptr<VZUserInfoItem> user;
    void onUserFansCellHeaderClick(const std::shared_ptr<VZUserInfoItem>& u) override { user = u; }
  };
  auto cell = row();
  auto item = fans("小鹿", 1);
  cell->setFansItem(item);
  // A tap with no delegate set must pass without a crash.
  cell->onUserHeaderClick();  // no delegate: nothing
  auto listener = std::make_shared<Listener>();
  cell->setDelegate(listener);
  cell->onUserHeaderClick();
  // Compares pointers: the listener gets the very record of the item, not a copy.
  EXPECT_EQ(listener->user, item->userInfo);
}

// The details page in a window, for a user record as given.
class OtherUserDetails : public lqtest::WindowTest {
 protected:
  std::shared_ptr<VZOtherUserInfoVC> open(const std::shared_ptr<VZUserInfoItem>& user) {
    auto page = kit::make<VZOtherUserInfoVC>();
    page->initWithShowBackButton(true);
    // The user is given before the page enters the window, so the first layout already works with
    // the record.
    page->setOtherUserInfo(user);
    auto nav = kit::make<kit::NavigationController>();
    nav->initWithRootViewController(page);
    // Replaces the root of the same window, so a test may open several pages in turn and only the
    // last one is on screen.
    window->setRootViewController(nav);
    window->layoutIfNeeded();
    return page;
  }
  static std::shared_ptr<VZUserInfoItem> user(int64_t type) {
    auto u = kit::make<VZUserInfoItem>();
    u->user_id = 1024;
    u->setUser_nick(std::string("小鹿"));
    u->user_name = "lq1024";
    u->setUser_type(type);
    return u;
  }
  std::string tipText() const {
    auto tip = window->viewWithTag(kTipViewTag);
    auto label = tip ? std::dynamic_pointer_cast<kit::Label>(tip->viewWithTag(kHUDLabelTag)) : nullptr;
    return label ? label->text() : "";
  }
};

TEST_F(OtherUserDetails, TheBandComesOnlyForARoleAndTheRowsFollowIt) {
  auto ordinary = open(user(0));
  EXPECT_FALSE(ordinary->statusView());
  // Without a band the rows start at 94, the place the band takes when there is one. The rows then
  // move below it: 94 + 123 + 26 = 243.
  EXPECT_EQ(ordinary->rowsView()->frame().y(), 94);

  auto u = user(1);
  // These fields feed the wording checked at the end, such as the certified technician line and
  // the real name.
  u->verify_status = 1;
  u->user_store_type = 1;
  u->user_real_name = "陆小鹿";
  auto technician = open(u);
  ASSERT_TRUE(technician->statusView());
  EXPECT_EQ(technician->statusView()->frame(), kit::Rect(0, 94, 375, 123));
  EXPECT_EQ(technician->rowsView()->frame().y(), 94 + 123 + 26);
  EXPECT_TRUE(lqtest::showsReadably(*window, {"TA的资料", "Ta的身份", "已通过甲漆坊官方认证美甲师", "真实姓名：陆小鹿",
                                              "二维码名片", "性别", "所在地", "个人简介"}));
}

TEST(IdentityBand, OwnAndOtherWording) {
  for (int64_t type : {0, 1}) {
    auto u = kit::make<VZUserInfoItem>();
    u->setUser_type(2);
    auto band = kit::make<VZOtherInfoStatusView>();
    // The last argument chooses the wording: 0 addresses the users themselves, 1 speaks of someone
    // else. The frame comes in with no height, and the band sets its own, 45 for this record.
    band->initWithFrame({0, 0, 375, 0}, u, type);
    bool found = false;
    for (const auto& v : band->subviews())
      if (auto l = std::dynamic_pointer_cast<kit::Label>(v)) found = l->text() == (type == 0 ? "您的身份" : "Ta的身份");
    EXPECT_TRUE(found) << type;
    EXPECT_EQ(band->frame().size.height, 45);
  }
}

TEST_F(OtherUserDetails, SexLocationAndIntroductionRows) {
  lqtest::FixedTextMeasuring measuring;  // size 15: a wide character 15 wide, a line 18 high
  struct Row {
    std::optional<int64_t> sex;
    std::optional<std::string> province, city, district, signature;
    const char* sexText;
    const char* location;
    double introHeight;
  };
  // A missing sex reads "女", the same as 0. The location depends on the province: without one it
  // stays empty even if city and district are known, and a city with the same name as its province
  // is shown once, so 上海, 上海, 黄浦区 becomes "上海 黄浦区". A short introduction keeps the row at 44, and
  // a longer one adds 30 to the height of its text.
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
    // Stops before the indexing below if a row is missing.
    ASSERT_EQ(page->rows().size(), 4u);
    EXPECT_EQ(page->rows()[1]->contentLabel()->text(), r.sexText);
    EXPECT_EQ(page->rows()[2]->contentLabel()->text(), r.location);
    EXPECT_EQ(page->rows()[3]->frame().size.height, r.introHeight);
    // The introduction starts at 132, equal to three rows of 44, whatever its own height, since it
    // is last and grows downwards.
    EXPECT_EQ(page->rows()[3]->frame().y(), 132);
  }
}

// Follows one card through a failed save, a good one and a repeated one, then through closing and
// opening again. The order matters, because each step depends on what the page remembers from the
// one before.
TEST_F(OtherUserDetails, TheCardSavesThroughTheOneSaveRule) {
  auto page = open(user(0));
  page->codeCardViewAction();
  ASSERT_TRUE(page->codeView());
  // The card lies directly on the window, so it covers the navigation bar as well as the page.
  EXPECT_EQ(page->codeView()->superview().get(), window.get());
  page->downImageToAlbumWithImage(nullptr, true);
  EXPECT_EQ(tipText(), "保存失败") << "no picture yet";
  auto picture = kit::Image::imageNamed("3tagBaseHeader");
  ASSERT_TRUE(picture);
  page->downImageToAlbumWithImage(picture, false);
  // The save finishes later, so the tip is awaited rather than read at once.
  ASSERT_TRUE(lqtest::runUntil([&] { return tipText() == "保存成功"; }));
  // Lets the success tip pass, so the next one read belongs to the second save.
  lqtest::clock().advance(2);
  page->downImageToAlbumWithImage(picture, false);
  EXPECT_EQ(tipText(), "图片已保存");
  // Still one picture in the library: the repeated save only showed a tip and stored nothing.
  EXPECT_EQ(kit::PhotoLibrary::shared().assetPaths().size(), 1u);

  page->codeTapGesture();
  // Gives the closing animation time to end, after which the page must have let go of the card.
  lqtest::clock().advance(0.3);
  EXPECT_FALSE(page->codeView());
  page->codeCardViewAction();  // a new card saves anew
  lqtest::clock().advance(2);
  page->downImageToAlbumWithImage(picture, true);
  // The count reaches 2 although the picture is the same, so what was remembered as saved belongs
  // to the card and not to the picture.
  ASSERT_TRUE(lqtest::runUntil([&] { return kit::PhotoLibrary::shared().assetPaths().size() == 2; }));
}

}  // namespace
