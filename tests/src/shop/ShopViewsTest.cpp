/*
 * Drives the shop's full-screen photo pager and its filter row and checks frames, colours,
 * pictures and text against worked values. The pager's tests show the view on a key window, with
 * picture addresses pointing at a loopback service. Movement and fading run on a test clock that a
 * test advances by hand, so states halfway through can be read, while downloads are waited for
 * with runUntil. The row's tests use neither window nor service: they fill a cell, force its
 * layout where frames matter and read the result back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <opencv2/core.hpp>

#include "foundation/views/UIColor+Hex.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/graphics/Image.h"
#include "kit/graphics/ImageCV.h"
#include "kit/lists/ScrollView.h"
#include "kit/system/Device.h"
#include "kit/views/Input.h"
#include "kit/views/Window.h"
#include "lq/images/WebImageManager.h"
#include "service/records/VZImageItem.h"
#include "shop/VZDropCell.h"
#include "shop/VZShopEnvironmentView.h"
#include "support/LoopbackService.h"
#include "support/ServiceEnvironment.h"
#include "support/TestEnvironment.h"
#include "support/TestWindow.h"
#include "support/TextMeasuring.h"

namespace {

std::shared_ptr<VZImageItem> photo(const std::string& id) {
  auto item = std::make_shared<VZImageItem>();
  item->setImageid(id);
  item->width = 640;
  item->height = 480;
  return item;
}

// Frames computed from a fractional height carry rounding in their last bits.
::testing::AssertionResult sameRect(const kit::Rect& a, const kit::Rect& b) {
  const double e = 1e-9;
  if (std::abs(a.origin.x - b.origin.x) < e && std::abs(a.origin.y - b.origin.y) < e &&
      std::abs(a.size.width - b.size.width) < e && std::abs(a.size.height - b.size.height) < e)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.origin.x << ", " << a.origin.y << ", " << a.size.width << ", "
                                       << a.size.height << ") is not (" << b.origin.x << ", " << b.origin.y << ", "
                                       << b.size.width << ", " << b.size.height << ")";
}

// OpenCV takes rows before columns, so the height goes first: pngOf(64, 48, ...) encodes 48 rows
// of 64 pixels.
std::string pngOf(int width, int height, cv::Scalar bgra) {
  return *kit::pngRepresentation(*kit::imageFromMat(cv::Mat(height, width, CV_8UC4, bgra)));
}

// The environment view of three photos, shown on a key window, its pictures served by the
// loopback service (unknown addresses fail).
class EnvironmentView : public lqtest::WindowTest {
 protected:
  void SetUp() override {
    lqtest::WindowTest::SetUp();
    // The service is a member and exists before SetUp runs, so its address is ready here; the
    // bases must point at it before a test opens a view and the pictures start to load.
    lqtest::useEnvironment(lqtest::loopbackBases(service));
  }
  // The frame passed in is one the view must replace by the whole screen, and the ids run env0,
  // env1 and so on, which lets a test prepare answers by id before it opens the view.
  std::shared_ptr<VZShopEnvironmentView> open(int photos = 3) {
    std::vector<std::shared_ptr<VZImageItem>> list;
    for (int i = 0; i < photos; ++i) list.push_back(photo("env" + std::to_string(i)));
    auto view = kit::make<VZShopEnvironmentView>();
    view->initWithFrame({5, 5, 10, 10}, list, "logo7");
    view->shopEnvironmentShow();
    return view;
  }
  // The loopback path of an address.
  std::string pathOf(const std::string& url) const { return url.substr(service.baseUrl().size() - 1); }
  // A failure mark alone could appear while another picture is still on its way; asking the shared
  // manager to be idle as well covers its other downloads, not just this address.
  static bool settled(const std::string& url) {
    auto manager = lq::WebImageManager::sharedManager();
    return manager->isFailedURL(url) && !manager->isRunning();
  }

  lqtest::LoopbackService service;
};

TEST_F(EnvironmentView, TheCounterMovesOnlyWhenASwipeHasComeToRest) {
  auto view = open();
  EXPECT_EQ(view->frame(), kit::Screen::main().bounds()) << "the whole screen, whatever frame was given";
  EXPECT_EQ(view->superview(), window);
  EXPECT_EQ(view->numberLabel()->text(), "1/3");
  auto scroll = view->swipeView()->scrollView();

  scroll->dragForTests({-60, 0});
  lqtest::clock().advance(1);
  EXPECT_EQ(view->swipeView()->currentItemIndex(), 0);
  EXPECT_EQ(view->numberLabel()->text(), "1/3") << "a swipe back to the same photo";

  // The label is read before the clock moves: the drag is over but the pager still glides, and the
  // count may change only at rest.
  scroll->dragForTests({-250, 0}, {-900, 0});
  EXPECT_EQ(view->numberLabel()->text(), "1/3") << "still moving";
  lqtest::clock().advance(1);
  EXPECT_EQ(view->swipeView()->currentItemIndex(), 1);
  EXPECT_EQ(view->numberLabel()->text(), "2/3");

  // The last photo, truncated to the pager's right edge, and a drag past it bounces back.
  scroll->dragForTests({-250, 0}, {-900, 0});
  lqtest::clock().advance(1);
  EXPECT_EQ(view->numberLabel()->text(), "3/3");
  const double last = scroll->contentOffset().x;
  // An item is wider than the pager. On a 320-point screen they are 300 and 288, so the last
  // offset is 3 * 300 - 288 = 612, where whole pages would give 600.
  EXPECT_DOUBLE_EQ(last + view->swipeView()->bounds().width(), 3 * view->swipeView()->itemSize().width);
  scroll->dragForTests({-120, 0});
  EXPECT_GT(scroll->contentOffset().x, last) << "bounces";
  lqtest::clock().advance(1);
  EXPECT_DOUBLE_EQ(scroll->contentOffset().x, last);
  EXPECT_EQ(view->numberLabel()->text(), "3/3");

  // Pages are made with their photo view and given back for reuse.
  auto page = view->swipeView()->currentItemView();
  ASSERT_TRUE(page);
  auto image = std::dynamic_pointer_cast<kit::ImageView>(page->viewWithTag(VZShopEnvironmentView::kPhotoTag));
  ASSERT_TRUE(image);
  EXPECT_EQ(image->frame(), page->bounds());
  EXPECT_EQ(view->swipeView()->indexesForVisibleItems(), (std::vector<int64_t>{2}));
}

TEST_F(EnvironmentView, CardAndPagerFollowTheScreenHeight) {
  // k stretches the pager on screens taller than 568 points and is 1 at 480 and 568. For 667 it is
  // 667 / 568, about 1.174, so the pager is 352.3 high and the card 392.3.
  struct Case {
    double width, height, k;
  };
  for (const Case& c : {Case{320, 480, 1}, Case{320, 568, 1}, Case{375, 667, 667.0 / 568}}) {
    const double pager = 300 * c.k;
    // Set before open(), as the view is laid out for the screen in force.
    kit::ScopedScreen screen({c.width, c.height}, 2);
    auto view = open();
    const auto card = view->cardView()->frame();
    EXPECT_TRUE(sameRect(card, {10, 62, c.width - 20, pager + 40})) << c.height;
    EXPECT_TRUE(sameRect(view->swipeView()->frame(), {6, 6, card.size.width - 12, pager})) << c.height;
    EXPECT_EQ(view->swipeView()->itemSize(), (kit::Size{c.width - 20, c.width})) << c.height;
    EXPECT_TRUE(sameRect(view->logoView()->frame(), {(card.size.width - 60) / 2, -30, 60, 60})) << c.height;
    EXPECT_TRUE(sameRect(view->numberLabel()->frame(), {(card.size.width - 50) / 2, pager + 13, 50, 20})) << c.height;
    EXPECT_TRUE(sameRect(view->textLabel()->frame(), {card.size.width - 80, pager + 13, 80, 20})) << c.height;
    view->removeFromSuperview();
  }
}

TEST_F(EnvironmentView, ATapInsideTheCardKeepsItAndOneOnTheDimmedAreaFadesItOut) {
  auto view = open();
  lqtest::clock().advance(0.5);
  EXPECT_DOUBLE_EQ(view->alpha(), 1);
  for (const auto& inside :
       {std::shared_ptr<kit::View>(view->swipeView()), std::shared_ptr<kit::View>(view->numberLabel()),
        std::shared_ptr<kit::View>(view->textLabel()), view->cardView()}) {
    kit::input::tap(inside);
    // One second outlasts the half-second fade, so a fade started by mistake would have taken the
    // view off the window by now.
    lqtest::clock().advance(1);
    EXPECT_EQ(view->superview(), window);
    EXPECT_DOUBLE_EQ(view->alpha(), 1);
  }

  const auto card = view->cardView()->frame();
  // Forty points below the card is still on screen: at 320 x 568 the card ends at 62 + 340 = 402
  // and the tap lands at 442.
  kit::input::tap({card.midX(), card.maxY() + 40});
  // The alpha reads its end value as soon as the fade starts; the view leaves its superview when
  // the fade is over, between 0.49 and 0.51 s.
  EXPECT_DOUBLE_EQ(view->alpha(), 0);
  lqtest::clock().advance(0.49);
  EXPECT_EQ(view->superview(), window) << "still fading";
  lqtest::clock().advance(0.02);
  EXPECT_FALSE(view->superview());
}

TEST_F(EnvironmentView, APhotoThatFailsLeavesItsPagePlainAndAFailedLogoKeepsThePlaceholder) {
  // Photos 0 and 1 load, photo 2 and the logo fail. Photo 2's page is page 0's view again.
  for (const char* id : {"env0", "env1"})
    service.on(pathOf(photo(id)->getDefaultImageURL()),
               {200, pngOf(64, 48, cv::Scalar(40, 90, 200, 255)), "image/png"});
  auto view = open(3);
  auto image = [&] {
    return std::dynamic_pointer_cast<kit::ImageView>(
        view->swipeView()->currentItemView()->viewWithTag(VZShopEnvironmentView::kPhotoTag));
  };
  const std::string logo = service.baseUrl() + "logo7_300_300";
  ASSERT_TRUE(lqtest::runUntil([&] { return image()->image() && settled(logo); }));
  EXPECT_EQ(image()->image()->size(), (kit::Size{64, 48}));
  ASSERT_TRUE(view->logoView()->image());
  EXPECT_EQ(view->logoView()->image()->size(), kit::Image::imageNamed("3tag_shop_default")->size());
  const auto firstPage = view->swipeView()->currentItemView();

  for (int i = 0; i < 2; ++i) {
    view->swipeView()->scrollView()->dragForTests({-250, 0}, {-900, 0});
    lqtest::clock().advance(1);
  }
  ASSERT_EQ(view->swipeView()->currentItemIndex(), 2);
  // Index 2 gets the view that showed env0, so a picture left from before would be seen here if
  // the page were not emptied for its new photo.
  EXPECT_EQ(view->swipeView()->currentItemView(), firstPage) << "reused";
  ASSERT_TRUE(lqtest::runUntil([&] { return settled(photo("env2")->getDefaultImageURL()); }));
  EXPECT_FALSE(image()->image()) << "not the picture the page showed before";
  EXPECT_EQ(image()->backgroundColor(), colorWithHex(0xF2F2F2));
}

// The filter row at a given width, laid out at 44 points high.
std::shared_ptr<VZDropCell> dropRow(double width = 320) {
  auto row = kit::make<VZDropCell>();
  row->initWithStyle(kit::TableViewCellStyle::Default, "dropIdentifier");
  row->setFrame({0, 0, width, 44});
  return row;
}

void layOut(VZDropCell& row) {
  row.setNeedsLayout();
  row.layoutIfNeeded();
}

TEST(DropRow, ChosenAndNotChosenShowTheirMarksAndTitleColours) {
  auto row = dropRow();
  const auto mark = row->selectBtn();
  const auto hit = mark->imageForState(kit::ControlStateSelected), no = mark->imageForState(kit::ControlStateNormal);
  ASSERT_TRUE(hit);
  ASSERT_TRUE(no);
  // Were both marks one picture, the comparisons in the loop would prove nothing.
  EXPECT_NE(hit, no);
  EXPECT_FALSE(mark->isUserInteractionEnabled());
  EXPECT_EQ(row->dropLabel()->textColor(), colorWithHex(0x666666)) << "before filling";
  // Going back to chosen at the end shows that each filling replaces both the mark and the colour
  // of the one before, as a reused row needs.
  for (bool chosen : {true, false, true}) {
    row->dataWithObject("可预约到店", "tostore@2x", chosen);
    EXPECT_EQ(mark->currentImage(), chosen ? hit : no) << chosen;
    EXPECT_EQ(row->dropLabel()->textColor(), colorWithHex(chosen ? 0xFF4770 : 0x666666)) << chosen;
  }
  row->setSelected(false, false);
  EXPECT_TRUE(mark->isSelected()) << "the row's own selection does not choose";
}

TEST(DropRow, TheIconFollowsTheMeasuredTitleAndAMissingIconHasNoSize) {
  lqtest::FixedTextMeasuring measuring;  // a Chinese character as wide as the font size, 14
  struct Case {
    std::string title, icon;
    double titleWidth;
    bool hasIcon;
  };
  // Widths are characters times 14: two give 28, nine give 126, four give 56. The icon then starts
  // 3 points after the title, at 15 + 28 + 3 = 46 in the first case.
  for (const Case& c : {Case{"星店", "store_star@2x", 28, true}, Case{"可预约上门服务的店", "tohome@2x", 126, true},
                        Case{"全部店铺", "", 56, false}, Case{"支持团购", "no_such_icon", 56, false}}) {
    auto row = dropRow(375);
    row->dataWithObject(c.title, c.icon, false);
    layOut(*row);
    const auto title = row->dropLabel()->frame();
    EXPECT_EQ(title, (kit::Rect{15, 12, c.titleWidth, 20})) << c.title;
    const auto icon = row->iconView()->frame();
    EXPECT_DOUBLE_EQ(icon.origin.x, title.maxX() + 3) << c.title;
    if (c.hasIcon) {
      ASSERT_TRUE(row->iconView()->image()) << c.title;
      EXPECT_EQ(icon.size, row->iconView()->image()->size()) << c.title;
      EXPECT_DOUBLE_EQ(icon.midY(), 22) << c.title;
    } else {
      EXPECT_FALSE(row->iconView()->image()) << c.title;
      EXPECT_EQ(icon.size, (kit::Size{0, 0})) << c.title;
    }
    EXPECT_EQ(row->selectBtn()->frame(), (kit::Rect{345, 10, 20, 20})) << c.title;
  }
}

TEST(DropRow, TheSeparatorIsOnePixelCentredOnTheBottomEdge) {
  for (double scale : {2.0, 3.0}) {
    kit::ScopedScreen screen({375, 667}, scale);
    auto row = dropRow();
    row->dataWithObject("全部店铺", "", true);
    layOut(*row);
    const auto line = row->separatLine()->frame();
    // One pixel is 1 / scale points: at scale 2 the line is 0.5 high and runs from 43.75 to 44.25,
    // half of it below the row.
    EXPECT_DOUBLE_EQ(line.size.height, 1 / scale) << scale;
    EXPECT_DOUBLE_EQ(line.midY(), 44) << scale;
    EXPECT_EQ(line.origin.x, 15);
    EXPECT_EQ(line.size.width, 305);
  }
}

}  // namespace
