// The search header's layout and tap, and the facet tag row.
#include <gtest/gtest.h>

#include "foundation/views/UIColor+Hex.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/system/Device.h"
#include "kit/views/Input.h"
#include "service/records/VZFlagItem.h"
#include "support/TestWindow.h"
#include "support/TextMeasuring.h"
#include "ui/search/VZBaseSearchHeaderView.h"
#include "ui/search/VZSearchTagCell.h"
#include "ui/search/searchCellDelegate.h"

namespace {

// Counts the header's taps, so a test can tell one report from none or several.
class HeaderDelegate : public VZBaseSearchHeaderViewDelegate {
 public:
  int taps = 0;
  void searchHeaderTap() override { ++taps; }
};

class SearchHeader : public lqtest::WindowTest {};

TEST_F(SearchHeader, LayoutAtCreationAndAfterAChangeAndTheTap) {
  lqtest::FixedTextMeasuring fixed(10.0 / 13);  // an ASCII character is 10 points wide at font 13
  auto header = kit::make<VZBaseSearchHeaderView>();
  header->initWithFrame({20, 100, 252, 28}, "abcdefghij");
  // The back view is 30 high although the header was created 28 high.
  EXPECT_EQ(header->backView()->frame(), (kit::Rect{0, 0, 252, 30}));
  EXPECT_NEAR(header->searchIconView()->frame().origin.x, 54.5, 1e-9);
  EXPECT_DOUBLE_EQ(header->searchIconView()->frame().origin.y, 8.5);
  EXPECT_NEAR(header->tipLabel()->frame().origin.x, 84.5, 1e-9);
  EXPECT_DOUBLE_EQ(header->tipLabel()->frame().origin.y, 7.5);

  header->tipLabel()->setText("abcdefghij");
  // Ten characters measure 100, and 18 more go to the icon's part, so the pair is centred at (252
  // - 118) / 2 = 67. Creation gave 54.5 for the same text, so the two layouts differ, and setting
  // the text is enough to bring on the second.
  EXPECT_NEAR(header->searchIconView()->frame().origin.x, (252 - 100 - 18) / 2.0, 1e-9) << "the second layout";
  header->tipLabel()->setText(std::string(40, 'x'));
  // Forty characters would measure 400, so the label is held to 252 - 18 = 234 and the icon moves
  // to the left edge.
  EXPECT_NEAR(header->tipLabel()->frame().size.width, 252 - 18, 1e-9);
  EXPECT_NEAR(header->searchIconView()->frame().origin.x, 0, 1e-9);

  window->addSubview(header);
  kit::input::tap(header);  // no delegate: nothing happens
  auto delegate = std::make_shared<HeaderDelegate>();
  header->setDelegate(delegate);
  kit::input::tap(header);
  // The tap made before the delegate was set is not delivered later, so the count is 1 and not 2.
  EXPECT_EQ(delegate->taps, 1);
}

class CellDelegate : public searchCellDelegate {
 public:
  std::vector<std::pair<long, int64_t>> taps;  // button tag, row
  void searchTabSelected(kit::Button& button, int64_t row) override { taps.emplace_back(button.tag(), row); }
};

// The tags sit one level down, in a single child facet, while name and id belong to the outer one
// that the cell is given. A null id leaves facet_id as created; an empty string sets it to empty
// text.
std::shared_ptr<VZFlagItem> facet(const char* name, const char* id, int tags) {
  auto sub = kit::make<VZFlagItem>();
  for (int i = 0; i < tags; ++i) {
    auto tag = kit::make<VZfacetItem>();
    tag->tag_name = "t" + std::to_string(i);
    sub->tags.push_back(tag);
  }
  auto f = kit::make<VZFlagItem>();
  f->facet_name = name;
  if (id) f->facet_id = id;
  f->childFacets.push_back(sub);
  return f;
}

TEST(FacetTagRow, GridColoursAndIcons) {
  auto cell = kit::make<VZSearchTagCell>();
  cell->initWithStyle(kit::TableViewCellStyle::Default, "cell");
  EXPECT_TRUE(cell->singleChoice());
  cell->fillTagsWithObject(facet("颜色", "1", 7), 0);
  // Three columns share what is left of 375 after margins of 15 on both sides and two gaps of 10,
  // about 108.3 each.
  const double w = (375 - 50) / 3.0;
  std::vector<kit::Rect> frames;
  for (const auto& b : cell->tagButtons()) frames.push_back(b->frame());
  // Rows are 35 apart, 28 for the button and 7 between. Seven tags fill two rows and leave the
  // last alone in the third.
  const std::vector<kit::Rect> expected = {{15, 30, w, 28}, {25 + w, 30, w, 28}, {35 + 2 * w, 30, w, 28},
                                           {15, 65, w, 28}, {25 + w, 65, w, 28}, {35 + 2 * w, 65, w, 28},
                                           {15, 100, w, 28}};
  ASSERT_EQ(frames.size(), expected.size());
  for (size_t i = 0; i < frames.size(); ++i) {
    EXPECT_NEAR(frames[i].origin.x, expected[i].origin.x, 1e-9) << i;
    EXPECT_NEAR(frames[i].origin.y, expected[i].origin.y, 1e-9) << i;
    EXPECT_NEAR(frames[i].size.width, expected[i].size.width, 1e-9) << i;
  }
  // Button tags count from 300, so the seventh has 306.
  EXPECT_EQ(cell->tagButtons()[6]->tag(), 306);
  EXPECT_EQ(cell->titleLabel()->textColor(), colorWithHex(0xFF7EC0));
  EXPECT_TRUE(cell->headimageView()->image());
  EXPECT_DOUBLE_EQ(cell->titleLabel()->frame().origin.x, 36);
  EXPECT_DOUBLE_EQ(cell->lineView()->frame().origin.x, cell->titleLabel()->frame().maxX() + 8);

  struct Row {
    const char* name;
    const char* id;
    bool icon;
    double x;
    uint32_t colour;  // unchanged from the row before for other names
  };
  // The order matters because one cell is refilled: 其他 has no colour of its own and keeps that of
  // 工艺. The title's indent follows the id, so the empty id moves it to 15, while 颜色 gets its
  // colour by name even then.
  const Row rows[] = {{"款式", "2", true, 36, 0xF879ED},
                      {"场景", "3", true, 36, 0x61DEF4},
                      {"工艺", "4", true, 36, 0xA6D850},
                      {"其他", "5", false, 36, 0xA6D850},
                      {"颜色", "", false, 15, 0xFF7EC0}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Filling with six tags after seven must also remove the button left over from the earlier
    // fill.
    cell->fillTagsWithObject(facet(row.name, row.id, 6), 1);
    EXPECT_EQ(cell->tagButtons().size(), 6u);
    EXPECT_EQ(static_cast<bool>(cell->headimageView()->image()), row.icon);
    EXPECT_DOUBLE_EQ(cell->titleLabel()->frame().origin.x, row.x);
    EXPECT_EQ(cell->titleLabel()->textColor(), colorWithHex(row.colour));
  }
  cell->fillTagsWithObject(facet("颜色", "1", 0), 2);
  EXPECT_TRUE(cell->tagButtons().empty());
}

TEST(FacetTagRow, SingleAndMultipleChoiceReportTheRowOfTheLastFill) {
  auto delegate = std::make_shared<CellDelegate>();
  auto cell = kit::make<VZSearchTagCell>();
  cell->initWithStyle(kit::TableViewCellStyle::Default, "cell");
  cell->setDelegate(delegate);
  auto f = facet("颜色", "1", 4);
  cell->fillTagsWithObject(f, 3);
  // The same facet is filled in again for another row, so the reports below must carry 5 and not
  // 3.
  cell->fillTagsWithObject(f, 5);
  auto& buttons = cell->tagButtons();
  // The cell is in no window here, so the buttons are sent their touch-up action directly instead
  // of a tap at a point.
  auto click = [&](size_t i) { buttons[i]->sendActionsForControlEvents(kit::ControlEventTouchUpInside); };

  click(1);
  click(2);
  click(2);
  EXPECT_FALSE(buttons[1]->isSelected());
  EXPECT_TRUE(buttons[2]->isSelected()) << "the chosen button stays chosen";
  EXPECT_FALSE(f->shownTags()[2]->selected) << "single choice leaves the tags";
  // The repeated click on button 2 changes nothing on screen but is still reported.
  EXPECT_EQ(delegate->taps, (std::vector<std::pair<long, int64_t>>{{301, 5}, {302, 5}, {302, 5}}));

  cell->setSingleChoice(false);
  delegate->taps.clear();
  click(0);
  EXPECT_TRUE(buttons[0]->isSelected());
  // The button chosen under single choice stays chosen after the switch to multiple choice, beside
  // the new one.
  EXPECT_TRUE(buttons[2]->isSelected());
  // Under multiple choice the tag's own mark follows its button, on and off; single choice above
  // left it alone.
  EXPECT_TRUE(f->shownTags()[0]->selected);
  click(0);
  EXPECT_FALSE(buttons[0]->isSelected());
  EXPECT_FALSE(f->shownTags()[0]->selected);
  EXPECT_EQ(delegate->taps.size(), 2u);
}

}  // namespace
