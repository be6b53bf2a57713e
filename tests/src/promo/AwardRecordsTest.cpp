/*
 * Checks the page that lists the rewards earned by inviting friends, from the service's answer to
 * the text, colours and footer on screen. Two sources feed the page: a status item handed over
 * before the push gives the total and the rules, and the list request gives the rows. The helper
 * therefore scripts the answer first, fills and sets the item, pushes the page and waits for the
 * outcome. The tests cover a filled list, an empty or failed one, and a page that gets no status
 * item.
 */
#include <gtest/gtest.h>

#include "PromoFixture.h"
#include "foundation/views/UIColor+Hex.h"
#include "kit/controls/ImageView.h"
#include "kit/lists/TableView.h"
#include "kit/text/Text.h"
#include "promo/awards/VZAwardsListCell.h"
#include "promo/awards/VZAwardsListVC.h"
#include "promo/redpackets/VZShareRedPacketStatusItem.h"
#include "support/ScreenCheck.h"

namespace {

using namespace promotest;

constexpr const char* kList = "/mapi/get_shared_red_packets_list";

// The value is in yuan, while the total in the status item is in fen. The phone number is already
// masked here and the cell shows it as it comes.
json friendRow(const std::string& nick, bool used, double value) {
  return {{"used", used},
          {"value", value},
          {"user_info", {{"user_nick", nick}, {"user_image", "u05"}, {"user_mobile", "139****5678"}}}};
}

class AwardRecords : public PromoPagesTest {
 protected:
  void SetUp() override {
    PromoPagesTest::SetUp();
    signIn();
  }
  // The default total of 12860 fen is 128.6 yuan, which the header shows as 129. Passing no rules
  // leaves the item's message unset, which differs from an empty text.
  std::shared_ptr<VZAwardsListVC> open(const std::string& answer, int64_t totalFen = 12860,
                                       std::optional<std::string> rules = std::string("1. 好友注册得红包")) {
    service.onJson(kList, answer);
    auto record = std::make_shared<VZShareRedPacketStatusItem>();
    record->total = totalFen;
    record->msg = rules;
    auto page = kit::make<VZAwardsListVC>();
    page->initWithShowBackButton(true);
    page->setShareRedPacketStatusItem(record);
    push(page);
    // Requests add up over a test, so a second page must wait for request number two; waiting for
    // one would be met by the first page's request.
    waitFor(kList, ++opened);
    // Rows and the empty text are the two possible outcomes. Waiting for either lets the same
    // helper serve the filled, empty and failed cases.
    until([&] { return !page->listDataArray().empty() || page->emptyTextLabel(); });
    settle();
    return page;
  }
  std::shared_ptr<VZAwardsListCell> row(VZAwardsListVC& page, int64_t index) {
    return std::dynamic_pointer_cast<VZAwardsListCell>(
        page.awardListTableView()->cellForRowAtIndexPath(kit::IndexPath::indexPathForRow(index, 0)));
  }
  size_t opened = 0;
};

TEST_F(AwardRecords, HeaderRowsAndRules) {
  auto page = open(ok(json::array({friendRow("小美", false, 5), friendRow("阿漆", true, 10.5)})));
  EXPECT_EQ(page->title(), "获奖记录");
  // Only the common parameters go with the request.
  EXPECT_EQ(formOf(kList), json::object());
  const auto sum = page->sumMoneyLabel();
  EXPECT_EQ(sum->text(), "您已赢取129元推荐奖励");
  // Positions count characters: 0 to 3 are "您已赢取", 4 to 6 the digits "129", 7 is "元", and 8 starts
  // the plain ending. Checking both sides of each border pins the coloured range to 4 through 7.
  const auto& coloured = *sum->attributedText();
  EXPECT_EQ(coloured.attributesAt(4).foregroundColor, colorWithHex(0xFF4770));
  EXPECT_EQ(coloured.attributesAt(7).foregroundColor, colorWithHex(0xFF4770));  // "元"
  EXPECT_FALSE(coloured.attributesAt(8).foregroundColor);
  EXPECT_FALSE(coloured.attributesAt(3).foregroundColor);

  ASSERT_EQ(page->listDataArray().size(), 2u);
  auto first = row(*page, 0);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->nameLabel()->text(), "小美");
  EXPECT_EQ(first->phoneLabel()->text(), "139****5678");
  EXPECT_EQ(first->statusLabel()->text(), "未使用");
  EXPECT_EQ(first->moneyLabel()->text(), "获取5元");
  // In "获取5元" the colour covers just the digit at position 2. Unlike in the header, the "元" after
  // it stays plain.
  const auto& money = *first->moneyLabel()->attributedText();
  EXPECT_EQ(money.attributesAt(2).foregroundColor, colorWithHex(0xFF4770));
  EXPECT_FALSE(money.attributesAt(1).foregroundColor);
  EXPECT_FALSE(money.attributesAt(3).foregroundColor);
  EXPECT_EQ(row(*page, 1)->statusLabel()->text(), "已使用");
  EXPECT_EQ(row(*page, 1)->moneyLabel()->text(), "获取10元");  // 10.5 rounds to the even yuan
  // Half of a 40-point side would make the picture a circle; the test itself fixes only the
  // radius.
  EXPECT_EQ(first->headerImageView()->layer()->cornerRadius(), 20);

  ASSERT_TRUE(page->awardListTableView()->tableFooterView());
  EXPECT_EQ(page->rulesLabel()->text(), "1. 好友注册得红包");
  EXPECT_FALSE(page->emptyTextLabel());
  EXPECT_TRUE(lqtest::showsReadably(*window, {"获奖记录", "您已赢取129元推荐奖励", "小美", "获取5元", "已使用"}));

  // A tap changes nothing.
  page->awardListTableView()->tapRowForTests(kit::IndexPath::indexPathForRow(0, 0));
  settle();
  EXPECT_EQ(nav->topViewController(), page);
}

TEST_F(AwardRecords, EmptyAnswerOrFailureShowsTheEmptyStateWithoutTheRules) {
  struct Case {
    std::string name, answer;
    bool errorShown;
  };
  const std::vector<Case> cases = {
      {"empty", ok(json::array()), false},
      {"no records", ok(json::object()), false},
      {"failure", json{{"code", 0}, {"msg", "x"}, {"message", "出错了"}}.dump(), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto page = open(c.answer, 0, std::nullopt);
    EXPECT_EQ(page->sumMoneyLabel()->text(), "您已赢取0元推荐奖励");
    // The missing footer comes from the empty list and not from the unset rules: the last test has
    // no rules either, yet gets a footer because it has a row.
    EXPECT_FALSE(page->awardListTableView()->tableFooterView());
    ASSERT_TRUE(page->emptyTextLabel());
    EXPECT_EQ(page->emptyTextLabel()->text(), "您还没有获得推荐奖励，快推荐甲漆坊造\n福好友吧，同时赢取丰厚推荐奖励！");
    // The table must stay the last subview even with no rows, and the text check below shows that
    // the empty text can still be read with it there.
    EXPECT_EQ(page->view()->subviews().back(), page->awardListTableView());
    EXPECT_TRUE(lqtest::showsReadably(*window, {"您已赢取0元推荐奖励", "福好友吧"}));
    // The old page has to leave before the next case, because the text check looks at the whole
    // window and both pages carry the same wording.
    nav->popViewControllerAnimated(false);
    settle(3);
  }
}

// Skips the helper on purpose, as that would set a status item. Without one the total reads as 0
// and the rules as an empty text, but the footer is still made, 35 points high.
TEST_F(AwardRecords, EmptyRulesGiveAShortFooter) {
  auto page = kit::make<VZAwardsListVC>();
  page->initWithShowBackButton(true);
  service.onJson(kList, ok(json::array({friendRow("小美", false, 5)})));
  push(page);
  until([&] { return !page->listDataArray().empty(); });
  EXPECT_EQ(page->sumMoneyLabel()->text(), "您已赢取0元推荐奖励");
  ASSERT_TRUE(page->awardListTableView()->tableFooterView());
  EXPECT_EQ(page->awardListTableView()->tableFooterView()->frame().height(), 35);
  EXPECT_EQ(page->rulesLabel()->text(), "");
}

}  // namespace
