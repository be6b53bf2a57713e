// The Me page's header (counts, the name group's layout by user type, the avatar) and its rows
// (balance, post count, badge sizes, reuse, title width).
#include <map>
#include <nlohmann/json.hpp>

#include "MeTestSupport.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/system/Device.h"
#include "kit/text/Text.h"
#include "me/VZMeHeaderView.h"
#include "me/VZMeVCCell.h"
#include "service/records/VZUserInfoItem.h"
#include "service/users/VZUserService.h"
#include "support/TextMeasuring.h"

namespace metest {
namespace {

// Builds a header outside any page. The height is fixed at 237, so only the width changes its
// layout.
std::shared_ptr<VZMeHeaderView> header(double width) {
  auto h = kit::make<VZMeHeaderView>();
  h->initWithFrame({0, 0, width, 237});
  return h;
}

// Overwrites the basic profile key by key and runs it through the service's own conversion, so the
// tests cover the path from JSON to label. An explicit null stays in the profile as null. user({})
// passes a null value, not an object, and keeps the basic profile; update would throw on it.
std::shared_ptr<VZUserInfoItem> user(const json& fields) {
  json profile = {{"user_nick", "小甲"}, {"user_name", "lq501"}, {"like_num", 1}, {"fans_num", 2}, {"following", 3}};
  if (fields.is_object()) profile.update(fields);
  return VZUserService::convertUserInfoItem(profile);
}

TEST(MeHeader, CountsShortenFromFiveDigits) {
  struct Row {
    json count;
    std::string shown;
  };
  // From 10000 on, the count is shown in units of 万 with one decimal, cut off and not rounded:
  // 1234567 is 123.4567 万 and shows as 123.4万, where rounding would give 123.5. Zero is shown, but
  // a missing count leaves the label empty.
  const Row rows[] = {{9999, "9999"}, {12345, "1.2万"}, {1234567, "123.4万"}, {0, "0"}, {nullptr, ""}};
  auto h = header(375);
  for (const auto& row : rows) {
    SCOPED_TRACE(row.count.dump());
    // The same header is filled each time, so the null row also proves that the "0" before it is
    // cleared.
    h->assigmentMeHeader(user({{"like_num", row.count}, {"fans_num", row.count}, {"following", row.count}}));
    EXPECT_EQ(h->likNumberLabel()->text(), row.shown);
    EXPECT_EQ(h->fansNumberLabel()->text(), row.shown);
    EXPECT_EQ(h->fellowNumberLabel()->text(), row.shown);
  }
  EXPECT_EQ(h->lqNumberLabel()->text(), "甲ID：lq501");
}

TEST(MeHeader, NameAndBadgesAreCentredAsOneGroup) {
  lqtest::FixedTextMeasuring measuring;  // a Chinese character is as wide as the font is large
  const std::string longNick = "小甲小甲小甲小甲小甲小甲小甲小甲小甲小甲";  // 20 characters: 340 at 17 points
  struct Row {
    double screen;
    std::string nick;
    json type, verify;
    double nameWidth;
    double badges;  // width of the badges and their gaps
    bool nailer, approve, shop;
  };
  // With 17 points a character, 小甲 is 34 wide. The long name would need 340 and is held to the
  // screen width less 110: 265 on 375 points, 210 on 320. Each badge adds its own width and a gap
  // of 2 in front of it.
  const Row rows[] = {
      {375, "小甲", 0, 0, 34, 0, false, false, false},
      {375, "小甲", 1, 0, 34, 2 + 33, true, false, false},
      {375, "小甲", 1, 1, 34, 2 + 33 + 2 + 33, true, true, false},
      {375, "小甲", 2, 0, 34, 2 + 25, false, false, true},
      {375, "小甲", 7, 0, 34, 0, false, false, false},  // an unknown kind is laid out as an ordinary user
      {375, longNick, 1, 0, 375 - 110, 2 + 33, true, false, false},
      {320, longNick, 2, 0, 320 - 110, 2 + 25, false, false, true},
      {320, "小甲", 0, 0, 34, 0, false, false, false},
      {320, "小甲", 1, 1, 34, 2 + 33 + 2 + 33, true, true, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::to_string(row.screen) + " type " + row.type.dump() + " verify " + row.verify.dump() + " " +
                 row.nick);
    // One header per screen width, filled again and again: a later fill replaces the badges.
    static std::map<double, std::shared_ptr<VZMeHeaderView>> headers;
    // The first use of a width inserts an empty pointer, which the next line fills. The reference
    // stays valid because later insertions into a std::map do not move its entries.
    auto& h = headers[row.screen];
    if (!h) h = header(row.screen);
    h->assigmentMeHeader(
        user({{"user_nick", row.nick}, {"user_type", row.type}, {"extinfo", {{"manicurist_verify", row.verify}}}}));
    const auto name = h->nameLabel()->frame();
    EXPECT_DOUBLE_EQ(name.size.width, row.nameWidth);
    // Name and badges are centred together. With two nailer badges on 375 points the group is 34 +
    // 70 = 104 wide and the name starts at 135.5. The long name with one badge takes 265 + 35 =
    // 300 and starts at 37.5.
    EXPECT_DOUBLE_EQ(name.x(), (row.screen - row.nameWidth - row.badges) / 2);
    EXPECT_DOUBLE_EQ(name.y(), 118);
    EXPECT_DOUBLE_EQ(name.size.height, 20);
    EXPECT_EQ(!h->nailerImageView()->isHidden(), row.nailer);
    EXPECT_EQ(!h->shopKeeperImageView()->isHidden(), row.shop);
    // The approve badge may not have been created yet, so the pointer is checked before its hidden
    // state.
    EXPECT_EQ(h->approveIamgeView() && !h->approveIamgeView()->isHidden(), row.approve);
    if (row.nailer) {
      // The offset of 1.5 centres a badge 17 high on a name 20 high.
      EXPECT_EQ(h->nailerImageView()->frame(), kit::Rect(name.maxX() + 2, name.y() + 1.5, 33, 17));
    }
    if (row.approve) {
      const auto nailer = h->nailerImageView()->frame();
      EXPECT_EQ(h->approveIamgeView()->frame(), kit::Rect(nailer.maxX() + 2, nailer.y(), 33, 17));
    }
    if (row.shop) {
      EXPECT_EQ(h->shopKeeperImageView()->frame(), kit::Rect(name.maxX() + 2, name.y() + 1.5, 25, 17));
    }
    if (!row.nailer && !row.shop) {
      EXPECT_DOUBLE_EQ(name.x() + name.size.width / 2, row.screen / 2);
    }
  }
}

TEST(MeHeader, CounterCellsAndTaps) {
  auto h = header(375);
  // The side margins of 15 leave 345 points, so a cell is 115 wide and the buttons start at 15,
  // 130 and 246.
  const double b = (375.0 - 30) / 3;
  EXPECT_DOUBLE_EQ(h->likedButton()->frame().x(), 15);
  EXPECT_DOUBLE_EQ(h->fansButton()->frame().x(), 15 + b);
  EXPECT_DOUBLE_EQ(h->fellowButton()->frame().x(), 15 + 2 * b + 1) << "one point further than an even split";
  // Writes down the delegate calls in order, so one comparison shows both that each tap arrives
  // and that it reaches the right method.
  struct Recorder : VZMeHeaderViewDelegate {
    std::vector<std::string> taps;
    void clickHeaderImageView() override { taps.push_back("avatar"); }
    void clickLikedButton() override { taps.push_back("liked"); }
    void clickFansButton() override { taps.push_back("fans"); }
    void clickFellowButton() override { taps.push_back("followed"); }
  };
  h->clickLike();  // no delegate: nothing
  auto recorder = std::make_shared<Recorder>();
  h->setDelegate(recorder);
  h->headerTapGesture();
  // The counters are triggered as control events, which also covers the wiring of the buttons to
  // the header.
  for (auto* button : {h->likedButton().get(), h->fansButton().get(), h->fellowButton().get()})
    button->sendActionsForControlEvents(kit::ControlEventTouchUpInside);
  EXPECT_EQ(recorder->taps, (std::vector<std::string>{"avatar", "liked", "fans", "followed"}));
}

class MeHeaderAvatar : public MePageTest {};

TEST_F(MeHeaderAvatar, ABlankAvatarSendsNoRequest) {
  // An answer is registered although a blank avatar should not ask for it. Its body cannot be
  // decoded as a picture, which the last part of the test uses.
  service.onJson("avatar501_150_150", "not a picture");
  auto h = header(375);
  for (const char* blank : {"", "   "}) {
    h->assigmentMeHeader(user({{"user_image", blank}}));
    ASSERT_TRUE(h->headerImageView()->image());
    // Pictures are compared by their PNG data, because two loads of the same file need not give
    // the same object.
    EXPECT_EQ(kit::pngRepresentation(*h->headerImageView()->image()),
              kit::pngRepresentation(*kit::Image::imageNamed("3tagBaseHeader.png")));
  }
  // The condition is never true, so this simply waits 0.3 s and gives an unwanted request time to
  // reach the service before the count is checked.
  lqtest::runUntil([] { return false; }, 0.3);
  EXPECT_EQ(service.requestCount(), 0u);

  // An avatar that does not load shows the default picture too.
  h->assigmentMeHeader(user({{"user_image", "avatar501"}}));
  ASSERT_TRUE(lqtest::runUntil([&] { return h->headerImageView()->image() != nullptr; }));
  // The request is what sets this case apart from a blank avatar, since both end on the same
  // default picture.
  EXPECT_EQ(service.requestCount("/avatar501_150_150"), 1u);
  EXPECT_EQ(kit::pngRepresentation(*h->headerImageView()->image()),
            kit::pngRepresentation(*kit::Image::imageNamed("3tagBaseHeader.png")));
}

// A free-standing cell of 375 × 45, the size the layout numbers below are worked out from.
std::shared_ptr<VZMeVCCell> cell() {
  auto c = kit::make<VZMeVCCell>();
  c->initWithStyle(kit::TableViewCellStyle::Default, "MeTableViewCellReuseIdentifier");
  c->setFrame({0, 0, 375, 45});
  return c;
}

TEST(MeRows, BalanceFromFen) {
  struct Row {
    std::optional<int64_t> fen;
    std::string shown;
  };
  // Amounts are in fen, a hundredth of a yuan: 12345 gives 123.45 and an unknown balance reads
  // 0.00. 16777217 is 2^24 + 1, the first whole number a float cannot hold; calculated in float it
  // would come out as 167772.16.
  const Row rows[] = {{12345, "(￥123.45)"}, {5, "(￥0.05)"}, {std::nullopt, "(￥0.00)"}, {16777217, "(￥167772.17)"}};
  auto c = cell();
  for (const auto& row : rows) {
    SCOPED_TRACE(row.shown);
    // The balance row takes its amount from the third argument and has to work without a profile.
    c->assigmentMeCellWith(nullptr, {0, 0}, row.fen);
    EXPECT_EQ(c->titleLabel()->text(), "我的余额");
    EXPECT_EQ(c->contentLabel()->text(), row.shown);
    EXPECT_FALSE(c->contentLabel()->isHidden());
    EXPECT_FALSE(c->alterNumberLabel()->isHidden());
    EXPECT_EQ(c->alterNumberLabel()->text(), "NEW");
  }
}

TEST(MeRows, PostCount) {
  struct Row {
    std::shared_ptr<VZUserInfoItem> profile;
    std::string shown;
  };
  // A count that is missing or null, and a missing profile, all read as zero, so the brackets are
  // never left empty.
  const Row rows[] = {{user({{"post_num", 27}}), "(27)"},
                      {user({{"post_num", 0}}), "(0)"},
                      {user({}), "(0)"},
                      {user({{"post_num", nullptr}}), "(0)"},
                      {nullptr, "(0)"}};
  auto c = cell();
  for (const auto& row : rows) {
    SCOPED_TRACE(row.shown);
    // A balance is passed along as well and must not find its way into this row.
    c->assigmentMeCellWith(row.profile, {4, 0}, 100);
    EXPECT_EQ(c->titleLabel()->text(), "我的秀");
    EXPECT_EQ(c->contentLabel()->text(), row.shown);
    EXPECT_FALSE(c->contentLabel()->isHidden());
    EXPECT_TRUE(c->alterNumberLabel()->isHidden());
  }
}

TEST(MeRows, AReusedCellShowsOnlyItsOwnExtrasAndSizesItsTitle) {
  lqtest::FixedTextMeasuring measuring;
  auto c = cell();
  struct Row {
    int64_t section, row;
    std::string title;
    bool content, badge;
    kit::Size badgeSize;
  };
  // The order matters: the balance row with its extras comes before rows without them and returns
  // in between, so anything left over from the previous use would show. An empty size skips the
  // badge's frame checks, while 16 × 16 is checked even though that badge is hidden.
  const Row rows[] = {
      {0, 0, "我的余额", true, true, {29, 15}},   {2, 1, "我的团购", false, false, {}},
      {1, 0, "我的消息", false, false, {16, 16}}, {0, 0, "我的余额", true, true, {29, 15}},
      {1, 0, "我的消息", false, false, {16, 16}}, {3, 0, "我的团购券", false, false, {}},
      {5, 0, "推荐有奖", false, false, {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.title);
    // The same profile and balance are passed for each row, so the index path alone decides what
    // the cell shows.
    c->assigmentMeCellWith(user({{"post_num", 3}}), {row.section, row.row}, 12345);
    c->layoutIfNeeded();
    EXPECT_EQ(c->titleLabel()->text(), row.title);
    EXPECT_EQ(!c->contentLabel()->isHidden(), row.content);
    EXPECT_EQ(!c->alterNumberLabel()->isHidden(), row.badge);
    const auto title = c->titleLabel()->frame();
    // At 14 points a character, the four characters of 我的余额 give 56 + 5 = 61. The title then ends
    // at 106 and the content starts at 108.
    EXPECT_DOUBLE_EQ(title.size.width, 14.0 * kit::text::length(row.title) + 5) << "the measured width + 5";
    EXPECT_DOUBLE_EQ(title.x(), 45);
    EXPECT_DOUBLE_EQ(c->contentLabel()->frame().x(), title.maxX() + 2);
    const auto arrow = c->rightArrowImageView()->frame();
    // The arrow starts at x 345 and is centred in the 45-point row.
    EXPECT_EQ(arrow, kit::Rect(375 - 10 - 20, 12.5, 20, 20));
    if (row.badgeSize.width > 0) {
      const auto badge = c->alterNumberLabel()->frame();
      EXPECT_EQ(badge.size, row.badgeSize);
      // The badge ends 5.5 before the arrow, at 339.5, so the 29-point NEW badge starts at 310.5.
      // Its right edge is fixed and a wider badge grows to the left.
      EXPECT_DOUBLE_EQ(badge.maxX(), arrow.x() - 5.5);
      EXPECT_DOUBLE_EQ(badge.y() + badge.size.height / 2, 22.5);
    }
  }
}

}  // namespace
}  // namespace metest
