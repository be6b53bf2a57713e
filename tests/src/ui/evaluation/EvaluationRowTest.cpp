// The evaluation row of the goods page and the evaluation list: its height and layout by text
// and photos, and its photo taps.
#include <gtest/gtest.h>

#include "foundation/values/VZStringUtil.h"
#include "foundation/views/VZFont.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/screens/NavigationController.h"
#include "kit/screens/ViewController.h"
#include "service/records/VZEvalutionItem.h"
#include "src/evaluation/EvaluationFixture.h"
#include "support/ServiceEnvironment.h"
#include "support/TestEnvironment.h"
#include "support/TextMeasuring.h"
#include "ui/evaluation/VZEvalutionCell.h"

namespace evaltest {
namespace {

// The row gets the height the list would reserve for this item before it is filled and laid out,
// so the checks see it as the table shows it.
std::shared_ptr<VZEvalutionCell> rowFor(const std::shared_ptr<VZEvalutionItem>& item) {
  auto cell = kit::make<VZEvalutionCell>();
  cell->initWithStyle(kit::TableViewCellStyle::Default, "cellIdentify");
  cell->setFrame({0, 0, 375, VZEvalutionCell::heightForEvalutionListCell(item)});
  cell->fillEvalutionListCellData(item);
  cell->layoutIfNeeded();
  return cell;
}

TEST(EvaluationRow, HeightAndLayoutByTextAndPhotos) {
  lqtest::FixedTextMeasuring fixed;
  lqtest::useEnvironment({{"onLineImageApi", "https://img/"}});
  const std::string text = "做得很精致";
  const double textHeight = VZStringUtil::getLabelHeight(text, vzfont::appFont(13), 375 - 70);
  // A measured height of zero would let the rows with text pass without showing that the text adds
  // to the height.
  ASSERT_GT(textHeight, 0);
  struct Case {
    int photos;
    std::string text;
    double height;
    double lineY;
  } cases[] = {
      {0, text, textHeight + 47, textHeight + 47},
      {1, text, textHeight + 169, textHeight + 169},
      {3, text, textHeight + 113, textHeight + 113},
      {0, "", 42, 10},
      {1, "   ", 164, 159},
      {2, "", 108, 103},
  };
  // The photos add the same amount with or without text. One photo adds 122 (164 against 42), its
  // 112 points and 10 more; two or three add 66 (108 against 42), a 56 point thumbnail row and 10
  // more. The line lies at the very bottom when there is text, 5 points above it when there are
  // photos only, and at 10 when there is neither.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.photos) + " photos, text '" + c.text + "'");
    auto item = evaluation(c.photos, c.text);
    EXPECT_DOUBLE_EQ(VZEvalutionCell::heightForEvalutionListCell(item), c.height);
    auto row = rowFor(item);
    EXPECT_DOUBLE_EQ(row->verLine()->frame().origin.y, c.lineY);
    EXPECT_EQ(row->imageContent()->isHidden(), c.photos == 0);
    // The search finds nothing both in an empty text and in one of spaces only, so both take the
    // branch without text.
    if (c.text.find_first_not_of(' ') == std::string::npos) {
      EXPECT_EQ(row->lblContent()->frame(), kit::Rect{}) << "blanks count as no text";
      if (c.photos > 0) {
        EXPECT_EQ(row->imageContent()->frame().origin.y, 37) << "thumbnails right under the nick";
      }
    } else {
      // The label is 5 points taller than the measured text and starts at 32.
      EXPECT_EQ(row->lblContent()->frame(), (kit::Rect{65, 32, 375 - 80, textHeight + 5}));
    }
  }

  auto one = rowFor(evaluation(1));
  // A single photo is drawn large, and the remaining slots are hidden instead of removed.
  EXPECT_EQ(one->imageArr()[0]->frame(), (kit::Rect{0, 0, 109, 112}));
  EXPECT_FALSE(one->imageArr()[0]->isHidden());
  EXPECT_TRUE(one->imageArr()[1]->isHidden());
}

TEST(EvaluationRow, SixPhotosShowFourThumbnailsAndATapOffAnOwnerDoesNothing) {
  lqtest::useEnvironment({{"onLineImageApi", "https://img/"}});
  auto row = rowFor(evaluation(6));
  EXPECT_EQ(row->lblUserName()->text(), "小鹿");
  EXPECT_EQ(row->lblContent()->text(), "做得很精致");
  // The thumbnails are 56 wide with 7 between them, which gives steps of 63. Each button covers
  // its picture exactly, and its tag is the photo's index, so frame and tag have to move together.
  const double xs[] = {0, 63, 126, 189};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(row->imageArr()[i]->frame(), (kit::Rect{xs[i], 0, 56, 56})) << i;
    EXPECT_EQ(row->imageBtn()[i]->frame(), row->imageArr()[i]->frame()) << i;
    EXPECT_FALSE(row->imageBtn()[i]->isHidden()) << i;
    EXPECT_EQ(row->imageBtn()[i]->tag(), static_cast<long>(i));
  }

  // A screen that is neither an evaluations page nor a goods page: nothing opens.
  auto other = kit::make<kit::ViewController>();
  other->init();
  auto nav = kit::make<kit::NavigationController>();
  nav->initWithRootViewController(other);
  // The row must hang in a screen's view for the lookup to have something to climb through. It
  // still returns null here, because this kind of screen is not one it accepts.
  other->view()->addSubview(row);
  EXPECT_EQ(row->viewControllerOfSuperView(*row), nullptr);
  row->imageBtn()[3]->sendActionsForControlEvents(kit::ControlEventTouchUpInside);
  EXPECT_EQ(nav->viewControllers().size(), 1u);

  // Refilling with none keeps the row; reuse clears the texts.
  row->fillEvalutionListCellData(nullptr);
  EXPECT_EQ(row->lblUserName()->text(), "小鹿");
  row->prepareForReuse();
  EXPECT_EQ(row->lblUserName()->text(), "");
  EXPECT_EQ(row->lblContent()->text(), "");
}

}  // namespace
}  // namespace evaltest
