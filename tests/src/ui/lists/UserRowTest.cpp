// The user row of the people lists: the nick's cut, the badge, the counts' places and the avatar tap.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "service/records/VZFansItem.h"
#include "service/records/VZUserInfoItem.h"
#include "support/TestEnvironment.h"
#include "support/TextMeasuring.h"
#include "ui/lists/VZUserFansCell.h"

namespace {

// An empty optional stands for a value that was not delivered, which the row must treat
// differently from 0. The user id is fixed, as no test here depends on it.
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

// The width is always 375; only the height varies, because the avatar and the bottom line are
// placed by it.
std::shared_ptr<VZUserFansCell> row(double height = 70) {
  auto cell = kit::make<VZUserFansCell>();
  cell->initWithStyle(kit::TableViewCellStyle::Default, "fans");
  cell->setFrame({0, 0, 375, height});
  return cell;
}

std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

TEST(UserRow, NickIsCutToTwelveCharactersNeverInsideAPair) {
  lqtest::FixedTextMeasuring measuring;          // a wide character is 14 wide in the nick's font
  const std::string emoji = "\xF0\x9F\x92\x85";  // 💅, two UTF-16 units
  struct Row {
    std::string nick, shown;
  };
  // The limit of twelve counts UTF-16 units. Eleven wide characters plus the emoji make 13, and
  // cutting at 12 would leave half a pair, so the emoji is dropped. Ten plus the emoji make
  // exactly 12, so it stays and only the character after it goes.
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
    // Frames are valid only after layout: the badge's place depends on the width of the nick as
    // cut, not as delivered.
    cell->layoutIfNeeded();
    EXPECT_EQ(cell->lblUserName()->text(), r.shown);
    const auto name = cell->lblUserName()->frame();
    EXPECT_EQ(name.x(), 65);
    EXPECT_EQ(name.y(), 12);
    // The badge follows the shown nick at a gap of 6, so a shorter cut pulls it to the left.
    EXPECT_EQ(cell->userIdentify()->frame(), kit::Rect(name.maxX() + 6, 12, 33, 17));
  }
}

TEST(UserRow, BadgeByTypeAndAReusedRowLosesIt) {
  struct Row {
    std::optional<int64_t> type;
    kit::Size size;
  };
  // The order matters, because one cell goes through all rows: the types with a badge come first,
  // so an image or size left over from them would show up in the rows for 0, 7 and no type.
  const Row rows[] = {{1, {33, 17}}, {2, {25, 17}}, {0, {0, 0}}, {7, {0, 0}}, {std::nullopt, {0, 0}}};
  auto cell = row();
  for (const auto& r : rows) {
    SCOPED_TRACE(r.type ? std::to_string(*r.type) : "none");
    // Texts and the avatar must be gone right after this call, before the next item is set, or a
    // reused row would briefly show the previous user.
    cell->prepareForReuse();
    EXPECT_EQ(cell->lblUserName()->text(), "");
    EXPECT_FALSE(cell->userHeader()->image());
    cell->setFansItem(fans("小鹿", r.type));
    cell->layoutIfNeeded();
    EXPECT_EQ(cell->userIdentify()->frame().size, r.size);
    // Image and size have to agree: an unknown or missing type gets no image as well as a zero
    // size.
    EXPECT_EQ(cell->userIdentify()->image() != nullptr, r.size.width > 0);
  }
}

TEST(UserRow, CountsSitUnderTheNickWhateverTheHeight) {
  // The avatar is centred, at y 15 for a height of 70 and 30 for 100, while the labels keep y 34
  // in both.
  for (double height : {70.0, 100.0}) {
    SCOPED_TRACE(height);
    auto cell = row(height);
    // Zero posts must show as "0", while the missing fans count leaves its label empty; the
    // caption beside it stays.
    cell->setFansItem(fans("小鹿", 0, 0, std::nullopt));
    cell->layoutIfNeeded();
    EXPECT_EQ(cell->userHeader()->frame(), kit::Rect(15, (height - 40) / 2, 40, 40));
    EXPECT_EQ(cell->lblPost()->text(), "发帖");
    EXPECT_EQ(cell->lblPostNum()->text(), "0");
    EXPECT_EQ(cell->lblFollow()->text(), "粉丝");
    EXPECT_EQ(cell->lblFollowNum()->text(), "") << "a missing count shows nothing";
    for (const auto& label : {cell->lblPost(), cell->lblPostNum(), cell->lblFollow(), cell->lblFollowNum()})
      EXPECT_EQ(label->frame().y(), 34);
    // The labels form a chain, each starting where the one before ends: 5 from a caption to its
    // number, 30 between the two pairs. A wider number moves everything after it.
    EXPECT_EQ(cell->lblPostNum()->frame().x(), cell->lblPost()->frame().maxX() + 5);
    EXPECT_EQ(cell->lblFollow()->frame().x(), cell->lblPostNum()->frame().maxX() + 30);
    // The line starts 15 in and reaches the right edge, 375 - 15 = 360, with its half point inside
    // the row.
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
  // Has to run before a delegate is set, as it covers the tap that nobody listens to.
  cell->onUserHeaderClick();  // no delegate: nothing
  auto listener = std::make_shared<Listener>();
  cell->setDelegate(listener);
  cell->onUserHeaderClick();
  // Compares pointers: the delegate receives the item's own user object, not a copy of it.
  EXPECT_EQ(listener->user, item->userInfo);
}

}  // namespace
