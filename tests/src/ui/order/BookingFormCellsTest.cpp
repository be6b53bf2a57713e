// The form row of the booking pages in each configuration, reused across configurations, with its
// count mark and the address editor's place row.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "foundation/values/VZStringUtil.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/controls/TextField.h"
#include "kit/views/Input.h"
#include "service/orders/AffirExtinfo.h"
#include "service/orders/VZSubscribeListItem.h"
#include "service/records/VZCommonAddressItem.h"
#include "service/records/VZMantleStoreItem.h"
#include "support/TestWindow.h"
#include "ui/order/VZCommitOrderInfoCell.h"

namespace ordertest {
namespace {

// A time far in the future with its own zone offset. Tests compare against timeText(kTime), not
// against a written-out text.
constexpr const char* kTime = "2099-01-01 10:00:00+0800";

// Hosts the row in a window at 375 pt, the width from which expectLook measures the gap to the
// right edge.
class BookingFormCells : public lqtest::WindowTest {
 protected:
  // The height matters for what is centred vertically: the count mark test relies on the default
  // 44, the address editor passes 51.
  std::shared_ptr<VZCommitOrderInfoCell> cell(double height = 44) {
    auto c = kit::make<VZCommitOrderInfoCell>();
    c->initWithStyle(kit::TableViewCellStyle::Default, "commitOrderCellIdentifier11");
    c->setFrame({0, 0, 375, height});
    window->addSubview(c);
    return c;
  }
  // Leaving the argument out gives kTime, std::nullopt a form without a time, and " " a blank one.
  // The last two must both show as an empty field.
  static std::shared_ptr<AffirExtinfo> form(std::optional<std::string> time = kTime) {
    auto f = kit::make<AffirExtinfo>();
    f->username = "小美";
    f->mobile_phone = "13800138000";
    f->subscribe_time = std::move(time);
    return f;
  }
  // Carries a shop address and nothing else, which is what row 3 of the shop form shows.
  static std::shared_ptr<VZSubscribeListItem> goods() {
    auto g = kit::make<VZSubscribeListItem>();
    g->store_info = kit::make<VZMantleStoreItem>();
    g->store_info->store_address = "杭州市西湖区文三路100号";
    return g;
  }
};

// What a configured row shows: its title, the value's field or label, and whether it can be used.
struct Look {
  std::string title;
  double titleWidth;
  bool field;  // the text field shows (else the content label)
  std::string text, placeholder;
  kit::KeyboardType keyboard;
  bool typeable;  // the field takes touches
  bool touches;   // the cell takes touches
  bool arrow;
  // In the rows below that show the field this is 35 with the arrow and 15 without it. Rows that
  // show the label don't have it checked.
  double fieldRight;  // the field's gap to the right edge
};

// Compares the whole row, hidden parts included. Placeholder, keyboard and touch state are read
// from the text field even when the label is showing, so a configuration that hides the field
// still has to reset them. The count mark must be hidden too, so red-packet rows can't be checked
// with this.
void expectLook(VZCommitOrderInfoCell& c, const Look& l, const std::string& row) {
  // Frames are read below, and they are current only after layout has run.
  c.layoutIfNeeded();
  EXPECT_FALSE(c.titleLabel()->isHidden()) << row;
  EXPECT_EQ(c.titleLabel()->text(), l.title) << row;
  EXPECT_DOUBLE_EQ(c.titleLabel()->frame().size.width, l.titleWidth) << row;
  EXPECT_EQ(!c.contentTextField()->isHidden(), l.field) << row;
  EXPECT_EQ(!c.contentLabel()->isHidden(), !l.field) << row;
  EXPECT_EQ(l.field ? c.contentTextField()->text() : c.contentLabel()->text(), l.text) << row;
  EXPECT_EQ(c.contentTextField()->placeholder(), l.placeholder) << row;
  EXPECT_EQ(c.contentTextField()->keyboardType(), l.keyboard) << row;
  EXPECT_EQ(c.contentTextField()->isUserInteractionEnabled(), l.typeable) << row;
  EXPECT_EQ(c.isUserInteractionEnabled(), l.touches) << row;
  EXPECT_EQ(!c.rightArrowImageView()->isHidden(), l.arrow) << row;
  EXPECT_TRUE(c.noneRedLabel()->isHidden()) << row;
  if (l.field) {
    EXPECT_DOUBLE_EQ(375 - c.contentTextField()->frame().maxX(), l.fieldRight) << row;
  }
}

TEST_F(BookingFormCells, EachConfigurationShowsItsRows) {
  using K = kit::KeyboardType;
  // The expected text comes from the cell's own formatter, so the table checks that the time
  // reaches the row. Were the result empty, a row that lost its time would still match, hence the
  // assertion.
  const std::string time = VZCommitOrderInfoCell::timeText(kTime);
  ASSERT_FALSE(time.empty());
  auto c = cell();
  // Holds the configuration as a function on a given cell, so that the loop below can run the
  // entries over one reused cell.
  struct Row {
    const char* name;
    std::function<void(VZCommitOrderInfoCell&)> configure;
    Look look;
  } rows[] = {
      {"shop 0",
       [](auto& x) {
         // The second number of the index picks the row of the shop form: 0 the name, 1 the phone,
         // 2 the time, 3 the address.
         x.configToStoreOrderInfoCellWith(form(), goods(), {1, 0});
       },
       {"预约人：", 75, true, "小美", "请输入联系人姓名", K::Default, true, true, false, 15}},
      {"shop 1",
       [](auto& x) {
         x.configToStoreOrderInfoCellWith(form(), goods(), {1, 1});
       },
       {"手机号码：", 75, true, "13800138000", "请输入联系人手机号", K::NumberPad, true, true, false, 15}},
      {"shop 2",
       [](auto& x) {
         x.configToStoreOrderInfoCellWith(form(), goods(), {1, 2});
       },
       {"服务时间", 75, true, time, "", K::Default, false, true, true, 35}},
      {"shop 2 no time",
       [](auto& x) {
         // A blank time leaves the field empty; the space itself must not be shown.
         x.configToStoreOrderInfoCellWith(form(" "), goods(), {1, 2});
       },
       {"服务时间", 75, true, "", "", K::Default, false, true, true, 35}},
      {"shop 3",
       [](auto& x) {
         // The address is for reading only: the cell refuses touches, although the hidden field is
         // back to accepting them after row 2 switched that off.
         x.configToStoreOrderInfoCellWith(form(), goods(), {1, 3});
       },
       {"服务地址", 75, false, "杭州市西湖区文三路100号", "", K::Default, true, false, false, 15}},
      {"home editable",
       [](auto& x) {
         x.configEnableEditToHomeOrderInfoCellWith(form(std::nullopt), {1, 1});
       },
       {"选择预约时间", 90, true, "", "", K::Default, false, true, true, 35}},
      {"home fixed",
       [](auto& x) {
         x.configUnableEditToHomeOrderInfoCell({1, 1}, false, form());
       },
       {"选择服务时间", 90, true, time, "", K::Default, false, false, false, 15}},
      {"home fixed, time failed",
       [](auto& x) {
         // The flag alone makes the difference from the entry before: the cell takes touches and
         // shows its arrow, so the time can be picked again. The field itself stays closed to
         // typing in both.
         x.configUnableEditToHomeOrderInfoCell({1, 1}, true, form());
       },
       {"选择服务时间", 90, true, time, "", K::Default, false, true, true, 35}},
      {"amount",
       [](auto& x) {
         // A count of "5" is passed, yet expectLook wants the count mark hidden: this row shows
         // the amount only.
         x.configCommitOrderThirdSectionCellWith({2, 4}, std::string("5"), std::string("￥58.50"));
       },
       {"应付金额", 70, true, "￥58.50", "", K::Default, false, true, false, 15}},
      {"home form time",
       [](auto& x) {
         // This configuration gets no form, so the label has nothing to show yet. The shop address
         // that an earlier entry put into it must be gone by now.
         x.configOrderToHomeInfoVCCellWith({0, 1});
       },
       {"选择服务时间", 85, false, "", "", K::Default, true, true, true, 15}},
  };
  // One cell through every configuration in turn: each shows only its own row.
  for (const auto& r : rows) {
    r.configure(*c);
    expectLook(*c, r.look, r.name);
  }
  EXPECT_EQ(c->contentLabel()->font(), vzfont::appFont(15));
  // The at-home form writes the picked time into the label; configuring the row again keeps it.
  c->contentLabel()->setText(time);
  // The call has no time argument, so a label cleared here could not be filled again and the
  // user's pick would be lost.
  c->configOrderToHomeInfoVCCellWith({0, 1});
  EXPECT_EQ(c->contentLabel()->text(), time);
}

// Both configurations use index {1, 1}, so the index can't tell the cell that its purpose changed.
// Each call has to set the title, width, keyboard, touches and arrow itself.
TEST_F(BookingFormCells, RowOneKeepsNoTraceOfItsEarlierConfiguration) {
  auto c = cell();
  // The second round adds the way back, from the shop's phone row to the at-home time row.
  for (int round = 0; round < 2; ++round) {
    c->configEnableEditToHomeOrderInfoCellWith(form(std::nullopt), {1, 1});
    expectLook(*c, {"选择预约时间", 90, true, "", "", kit::KeyboardType::Default, false, true, true, 35}, "home");
    c->configToStoreOrderInfoCellWith(form(), goods(), {1, 1});
    expectLook(*c,
               {"手机号码：", 75, true, "13800138000", "请输入联系人手机号", kit::KeyboardType::NumberPad, true, true,
                false, 15},
               "shop phone");
  }
}

TEST_F(BookingFormCells, RedPacketRowsShowTheCountMarkAndColourTheirValue) {
  auto c = cell();
  struct Case {
    std::optional<std::string> count;
    // The count arrives as text. Missing, zero, negative and non-numeric counts share one mark,
    // and "3" is put into the wording.
    const char* mark;
  } cases[] = {{std::nullopt, "无可用"}, {"0", "无可用"}, {"-2", "无可用"}, {"abc", "无可用"}, {"3", "3张可用"}};
  for (const auto& k : cases) {
    c->configCommitOrderThirdSectionCellWith({2, 2}, k.count, std::string("未使用"));
    c->layoutIfNeeded();
    const std::string name = k.count.value_or("nil");
    EXPECT_FALSE(c->noneRedLabel()->isHidden()) << name;
    EXPECT_EQ(c->noneRedLabel()->text(), k.mark) << name;
    // The mark for no packets is 35 wide; a count is as wide as its text at 10 pt plus 5. The
    // limit of 1e9 keeps the measured text on one line. k.mark becomes a std::string first because
    // comparing two char pointers would compare addresses.
    const double width = std::string(k.mark) == "无可用"
                             ? 35
                             : VZStringUtil::getSizeWith(k.mark, vzfont::appFont(10), {1e9, 11}).width + 5;
    // The mark is centred in the row: (44 - 15) / 2 = 14.5.
    EXPECT_EQ(c->noneRedLabel()->frame(), kit::Rect(81, 14.5, width, 15)) << name;
  }
  EXPECT_EQ(c->titleLabel()->text(), "平台红包");
  EXPECT_EQ(c->titleLabel()->textColor(), colorWithHex(0x333333));
  struct Value {
    std::optional<std::string> text;
    int64_t colour;
  } values[] = {{"未使用", 0x999999}, {"-￥10", 0xFF4770}, {std::nullopt, 0xFF4770}};
  for (const auto& v : values) {
    // Row 3 is the shop's red packet, row 2 above the platform's. The same cell goes from one to
    // the other.
    c->configCommitOrderThirdSectionCellWith({2, 3}, std::string("1"), v.text);
    EXPECT_EQ(c->titleLabel()->text(), "商家红包");
    EXPECT_EQ(c->contentTextField()->text(), v.text.value_or("")) << v.text.value_or("nil");
    EXPECT_EQ(c->contentTextField()->placeholder(), "未使用");
    EXPECT_EQ(c->contentTextField()->textColor(), colorWithHex(v.colour)) << v.text.value_or("nil");
    EXPECT_FALSE(c->rightArrowImageView()->isHidden());
  }
}

TEST_F(BookingFormCells, AddressEditorRowsAndThePlaceRowsHeight) {
  auto address = kit::make<VZCommonAddressItem>();
  address->contact_name = "小美";
  address->contact_mobile = "13800138000";
  address->common_detail_address = "3幢201";
  auto c = cell(51);
  struct Row {
    int64_t row;
    std::string text, placeholder;
    kit::KeyboardType keyboard;
  } rows[] = {{0, "小美", "请填写您的姓名(2-15个字符)", kit::KeyboardType::Default},
              {1, "13800138000", "请填写您的联系电话", kit::KeyboardType::NumberPad},
              {3, "3幢201", "请填写您的楼号及门牌号", kit::KeyboardType::Default}};
  for (const auto& r : rows) {
    c->configNewEditCommonAddressVCCellWith({0, r.row}, address);
    c->layoutIfNeeded();
    EXPECT_TRUE(c->titleLabel()->isHidden()) << r.row;
    EXPECT_FALSE(c->leftImageView()->isHidden()) << r.row;
    EXPECT_TRUE(c->leftImageView()->image()) << r.row;
    EXPECT_EQ(c->contentTextField()->text(), r.text) << r.row;
    EXPECT_EQ(c->contentTextField()->placeholder(), r.placeholder) << r.row;
    EXPECT_EQ(c->contentTextField()->keyboardType(), r.keyboard) << r.row;
    EXPECT_EQ(c->contentTextField()->textAlignment(), kit::TextAlignment::Left) << r.row;
    // The field starts at 46 pt in each of these rows, so the texts line up under one another.
    EXPECT_DOUBLE_EQ(c->contentTextField()->frame().origin.x, 15 + 19 + 12) << r.row;
  }
  // Neither place nor address: the grey hint, centred; the row is the editor's 51 pt.
  c->configNewEditCommonAddressVCCellWith({0, 2}, address);
  c->layoutIfNeeded();
  EXPECT_TRUE(c->contentTextField()->isHidden());
  EXPECT_EQ(c->contentLabel()->text(), "请填写您的小区或大厦名称");
  EXPECT_EQ(c->contentLabel()->textColor(), colorWithHex(0xC4C3C3));
  // Half of the cell's 51 pt.
  EXPECT_DOUBLE_EQ(c->contentLabel()->frame().midY(), 25.5);
  EXPECT_FALSE(c->rightArrowImageView()->isHidden());
  // The static height depends on the address alone. It gives 45 here although the cell is framed
  // at 51, so the centring above follows the frame, not this value.
  EXPECT_DOUBLE_EQ(VZCommitOrderInfoCell::cellHeight(address), 45);
  // An empty title with an address: a blank title line at 16 pt and the address 7 pt under it.
  address->common_title = "";
  address->common_address = "杭州市西湖区文三路";
  c->configNewEditCommonAddressVCCellWith({0, 2}, address);
  c->layoutIfNeeded();
  // A single space keeps the line's height, which the address is placed under; an empty text could
  // collapse it.
  EXPECT_EQ(c->contentLabel()->text(), " ");
  EXPECT_EQ(c->addressLabel()->text(), "杭州市西湖区文三路");
  EXPECT_DOUBLE_EQ(c->contentLabel()->frame().origin.y, 16);
  EXPECT_DOUBLE_EQ(c->addressLabel()->frame().origin.y, c->contentLabel()->frame().maxY() + 7);
  // Two lines that start at 16 pt with 7 pt between them need more than the 45 pt of an empty
  // place.
  EXPECT_GT(VZCommitOrderInfoCell::cellHeight(address), 45);
}

}  // namespace
}  // namespace ordertest
