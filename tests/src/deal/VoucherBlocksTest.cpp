// The blocks of a bought voucher: the header's receipt and height by voucher state, the code rows
// with their states and taps, and the refund card.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "deal/VZMyVoucheTop.h"
#include "deal/codeView.h"
#include "deal/myCouponsView.h"
#include "deal/refundDetail.h"
#include "foundation/views/UIColor+Hex.h"
#include "kit/controls/Button.h"
#include "kit/controls/Control.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/lists/ScrollView.h"
#include "kit/web/WebView.h"
#include "lq/data/Model.h"
#include "service/VZInterface.h"
#include "service/orders/VZCouponsItem.h"
#include "service/orders/consumeItem.h"
#include "support/TestEnvironment.h"
#include "ui/controls/customDelegate.h"

namespace {

using nlohmann::json;

// The height is passed as 0 because the view sets its own: 295 before any deal is given to it.
std::shared_ptr<VZMyVoucheTop> header() {
  auto top = kit::make<VZMyVoucheTop>();
  top->initWithFrame({0, 0, 375, 0});
  return top;
}

// Without a secret the field stays unset, which is how a row without digits is tested. The secret
// is given as a number, so leading zeros cannot be expressed here.
std::shared_ptr<consumeItem> code(std::optional<int64_t> secret, int64_t status) {
  auto c = kit::make<consumeItem>();
  if (secret) c->consume_secret = std::to_string(*secret);
  c->item_status = status;
  return c;
}

// Records the secrets handed to it, in the order of the taps, so a test can tell which rows passed
// their code on.
class QRDelegate : public customDelegate {
 public:
  bool clickQRCodeActinWith(const std::string& secret) override {
    shown.push_back(secret);
    return true;
  }
  std::vector<std::string> shown;
};

// States 1 and 4 hide the paid line and make the header 24 shorter, 271 against 295. Amounts are
// in hundredths of a yuan: 1950 is shown as 19.50, and a missing amount reads 0.00 just like a
// paid 0.
TEST(VoucherHeader, ReceiptAndHeightFollowTheVoucherState) {
  EXPECT_DOUBLE_EQ(header()->frame().size.height, 295);
  struct Row {
    int64_t state;
    std::optional<int64_t> paid;
    double height;
    std::string paidLine;  // empty: the line is hidden
  } rows[] = {
      {0, 1950, 295, "      实付：19.50元"}, {1, 1950, 271, ""}, {2, std::nullopt, 295, "      实付：0.00元"},
      {3, 0, 295, "      实付：0.00元"},     {4, 2500, 271, ""}, {5, 1000, 295, "      实付：10.00元"},
  };
  for (const auto& row : rows) {
    auto deal = kit::make<VZCouponsItem>();
    deal->order_price = 2500;
    deal->total_items_num = 2;
    deal->order_id = "2015060112";
    deal->payed_price = row.paid;
    // A new header for each row, so a height or a hidden line left by one state cannot make the
    // next one pass.
    auto top = header();
    top->dataWithObject(deal, row.state);
    EXPECT_DOUBLE_EQ(top->frame().size.height, row.height) << "state " << row.state;
    EXPECT_EQ(top->realPayLabel()->isHidden(), row.paidLine.empty()) << "state " << row.state;
    if (!row.paidLine.empty()) {
      EXPECT_EQ(top->realPayLabel()->text(), row.paidLine) << "state " << row.state;
    }
    EXPECT_EQ(top->orderPriceLabel()->text(), "25.00");
    EXPECT_EQ(top->orderCountLabel()->text(), "数量：2");
    EXPECT_EQ(top->orderID_label()->text(), "订单编号：2015060112");
    EXPECT_EQ(top->countLabel()->text(), "      数量：2");
    EXPECT_EQ(top->original_Price()->text(), "      总价：25.00元");
  }
}

TEST(VoucherHeader, DatesShowInLocalTimeOnlyWhenComplete) {
  auto deal = kit::make<VZCouponsItem>();
  // The times are in UTC and the expected texts need a local zone of UTC+8: 16:30 on 31 May
  // becomes 00:30 on 1 June, so both the day and the month change. The end, 15:59, becomes 23:59
  // and stays on 30 June.
  deal->valid_period_begin = "2015-06-01 02:00:00+00:00";
  deal->valid_period_end = "2015-06-30 15:59:00+00:00";
  deal->create_time = "2015-05-31 16:30:00+00:00";
  auto top = header();
  top->dataWithObject(deal, 0);
  EXPECT_EQ(top->validityLabel()->text(), "有效期：2015-06-01至2015-06-30");
  EXPECT_EQ(top->buyTimeLabel()->text(), "下单时间：2015-06-01 00:30");

  // With one end missing the whole period is left blank; half a range is not shown.
  deal->valid_period_end.reset();
  deal->create_time = "2015-05-31 16";  // 14 characters or fewer: no order time
  auto other = header();
  other->dataWithObject(deal, 0);
  EXPECT_EQ(other->validityLabel()->text(), "");
  EXPECT_EQ(other->buyTimeLabel()->text(), "");

  auto empty = header();
  // State 1 with a deal would give 271. Without a deal the header keeps its initial height of 295.
  empty->dataWithObject(nullptr, 1);
  EXPECT_EQ(empty->orderTitleLabel()->text(), "");
  EXPECT_DOUBLE_EQ(empty->frame().size.height, 295);
}

TEST(VoucherHeader, UpperPartOpensTheSnapshot) {
  auto top = header();
  int opened = 0;
  // Counts the taps, so the check below also fails if one tap runs the block twice.
  top->setEnterVocherShotBlock([&] { ++opened; });
  top->dataWithObject(kit::make<VZCouponsItem>(), 0);
  top->addButtonEnterVoucherShot();
  EXPECT_DOUBLE_EQ(top->enterButton()->frame().size.height, 110);
  top->enterButton()->sendActionsForControlEvents(kit::ControlEventTouchUpInside);
  EXPECT_EQ(opened, 1);
}

TEST(VoucherCodes, RowsShowEachStateAndOnlyUnusedCodesOpenTheirCard) {
  auto delegate = std::make_shared<QRDelegate>();
  auto block = kit::make<myCouponsView>();
  block->initWithFrame({0, 0, 375, 33});
  block->setDelegate(delegate);
  EXPECT_EQ(block->title_Label()->text(), "团购券");
  // One code for each case: unused, used, refunded, refund in progress, a status without a text,
  // and a code without a secret. Status 3 leaves the state blank and the row still appears.
  block->codeWithData(
      {code(11112222, 1), code(33334444, 2), code(55556666, 8), code(77778888, 4), code(9, 3), code(std::nullopt, 2)});
  struct Row {
    std::string code, state;
    bool qr;
  } rows[] = {
      {"消费密码：11112222", "未消费", true},
      {"消费密码：33334444", "已消费", false},
      {"消费密码：55556666", "已退款", false},
      {"消费密码：77778888", "退款中", false},
      {"消费密码：9", "", false},
      {"消费密码", "已消费", false},
  };
  ASSERT_EQ(block->rows().size(), std::size(rows));
  for (size_t i = 0; i < std::size(rows); ++i) {
    const auto& row = block->rows()[i];
    // Rows are 40 high and start under the 33 high title, so the third one is at 33 + 80 = 113.
    EXPECT_DOUBLE_EQ(row->frame().origin.y, 33 + 40.0 * i) << i;
    EXPECT_EQ(row->codeLabel()->text(), rows[i].code) << i;
    EXPECT_EQ(row->stateLabel()->text(), rows[i].state) << i;
    EXPECT_EQ(!row->codeImageView()->isHidden(), rows[i].qr) << i;
    EXPECT_TRUE(row->arrowView()->isHidden()) << i;
    // Every row is tapped, also those that must not react; the delegate's list is compared after
    // the loop and may hold only the first secret.
    row->codeContrl()->sendActionsForControlEvents(kit::ControlEventTouchUpInside);
  }
  EXPECT_DOUBLE_EQ(block->frame().size.height, 33 + 40.0 * 6);
  // A refund in progress has a colour of its own, while a used code is in the ordinary dark grey.
  EXPECT_EQ(block->rows()[3]->stateLabel()->textColor(), colorWithHex(0xFB2B5D));
  EXPECT_EQ(block->rows()[1]->stateLabel()->textColor(), colorWithHex(0x333333));
  EXPECT_EQ(delegate->shown, std::vector<std::string>{"11112222"});

  // Without a delegate a tap on an unused code does nothing.
  auto alone = kit::make<myCouponsView>();
  alone->initWithFrame({0, 0, 375, 33});
  alone->codeWithData({code(1, 1)});
  alone->rows()[0]->codeContrl()->sendActionsForControlEvents(kit::ControlEventTouchUpInside);
  // An empty list gives back the height of the earlier row, down to the 33 of the title alone.
  alone->codeWithData({});
  EXPECT_DOUBLE_EQ(alone->frame().size.height, 33);
}

TEST(RefundCard, ExplainsWhenTheMoneyReturns) {
  auto card = kit::make<refundDetail>();
  card->initWithFrame({0, 0, 375, 130});
  EXPECT_EQ(card->title_Label()->text(), "退款明细");
  EXPECT_EQ(card->refundExplain()->text(), "注：以上费用将在3-10个工作日内退回到原支付账户中，暂不收取手续费");
  // The text is 30 narrower than the 375 wide card.
  EXPECT_DOUBLE_EQ(card->refundExplain()->frame().size.width, 345);
}

}  // namespace
