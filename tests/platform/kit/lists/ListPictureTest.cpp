/*
 * Renders a whole window with a table view to pixels and checks that the header, section index and
 * swipe button show up in the right places. A data source with strongly distinct colours feeds the
 * table, the table is scrolled and swiped, and the window is drawn at scale 2. The picture helper
 * then takes positions in points and compares pixels with the expected colours. All scrolling and
 * swiping must be done before rendering, since the picture is a snapshot.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/graphics/ImageCV.h"
#include "kit/graphics/Renderer.h"
#include "kit/lists/TableView.h"
#include "kit/lists/TableViewIndex.h"
#include "kit/views/Input.h"
#include "kit/views/Window.h"
#include "support/TestEnvironment.h"

namespace {

using kit::Color;

// Each part has its own colour, so a pixel tells which part painted it. The index and delete
// colours are the closest pair; their blue channels differ by 64, more than the tolerance of 40.
const uint32_t kHeader = 0x3A7BD5, kIndex = 0xFF4770, kDelete = 0xFF3B30, kBar = 0x222222;

struct List : kit::TableViewDataSource, kit::TableViewDelegate {
  int64_t numberOfSectionsInTableView(kit::TableView&) override { return 3; }
  int64_t numberOfRowsInSection(kit::TableView&, int64_t) override { return 20; }
  std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& ip) override {
    auto cell = table.dequeueReusableCellWithIdentifier("row");
    // An empty reuse queue gives null. The style and white backgrounds are set just once, on
    // creation, and stay with a recycled cell.
    if (!cell) {
      cell = kit::make<kit::TableViewCell>();
      cell->initWithStyle(kit::TableViewCellStyle::Default, "row");
      cell->setBackgroundColor(Color::whiteColor());
      cell->contentView()->setBackgroundColor(Color::whiteColor());
    }
    // Set on each request, because a recycled cell still carries the text of its former row.
    cell->textLabel()->setText("城市 " + ip.description());
    return cell;
  }
  std::optional<double> heightForHeaderInSection(kit::TableView&, int64_t) override { return 22; }
  std::shared_ptr<kit::View> viewForHeaderInSection(kit::TableView&, int64_t) override {
    auto v = kit::make<kit::View>();
    v->initWithFrame({0, 0, 375, 22});
    v->setBackgroundColor(Color::hex(kHeader));
    return v;
  }
  std::vector<std::string> sectionIndexTitlesForTableView(kit::TableView&) override {
    // Makes 27 entries for 3 sections, with the search symbol as entry 0 and the letters after it.
    std::vector<std::string> titles{kit::kTableViewIndexSearch};
    for (char c = 'A'; c <= 'Z'; ++c) titles.push_back(std::string(1, c));
    return titles;
  }
  std::optional<bool> canEditRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override { return true; }
};

// Pixels of a picture at points (scale 2).
struct Picture {
  cv::Mat m;
  // Doubles the point to reach a pixel, so (20, 60) reads column 40, row 120. There is no bounds
  // check: the point must lie inside the picture.
  cv::Vec4b at(double x, double y) const { return m.at<cv::Vec4b>(int(y * 2), int(x * 2)); }
  static bool near(const cv::Vec4b& p, uint32_t rgb, int tolerance) {
    Color c = Color::hex(rgb);
    // Pixels are in BGRA order, so index 2 is red and index 0 is blue; alpha is not compared.
    // Adding 0.5 rounds the 0 to 1 component to the nearest byte.
    return std::abs(p[2] - int(c.red * 255 + 0.5)) <= tolerance &&
           std::abs(p[1] - int(c.green * 255 + 0.5)) <= tolerance &&
           std::abs(p[0] - int(c.blue * 255 + 0.5)) <= tolerance;
  }
  bool is(double x, double y, uint32_t rgb, int tolerance = 6) const { return near(at(x, y), rgb, tolerance); }
  // Pixels of the colour inside the box (points).
  int count(kit::Rect box, uint32_t rgb, int tolerance) const {
    int n = 0;
    // The far edges are excluded, so adjoining boxes don't count a pixel twice. A box with no
    // width or height gives 0, and parts outside the picture are skipped.
    for (int y = int(box.minY() * 2); y < int(box.maxY() * 2); ++y)
      for (int x = int(box.minX() * 2); x < int(box.maxX() * 2); ++x)
        if (x >= 0 && y >= 0 && x < m.cols && y < m.rows && near(m.at<cv::Vec4b>(y, x), rgb, tolerance)) ++n;
    return n;
  }
};

TEST(ListPicture, PlainListHalfwayWithStuckHeaderIndexAndSwipedRow) {
  auto window = kit::make<kit::Window>();
  window->init();  // the screen: 375 × 667
  window->setBackgroundColor(Color::whiteColor());
  window->makeKeyAndVisible();
  auto list = std::make_shared<List>();
  auto table = kit::make<kit::TableView>();
  table->initWithFrame({0, 0, 375, 667}, kit::TableViewStyle::Plain);
  table->setBackgroundColor(Color::whiteColor());
  table->setDataSource(list);
  table->setDelegate(list);
  table->setContentInset({64, 0, 0, 0});
  table->setSectionIndexColor(Color::hex(kIndex));
  table->setSectionIndexBackgroundColor(Color::white(1, 0.6));
  window->addSubview(table);
  auto bar = kit::make<kit::View>();  // stands for the navigation bar
  bar->initWithFrame({0, 0, 375, 64});
  bar->setBackgroundColor(Color::hex(kBar));
  // Added after the table so that it is drawn over the rows that scroll up behind it.
  window->addSubview(bar);
  table->layoutSubviews();

  // Half-way: content 3 × 902 = 2706 high, offsets from −64 to 2039.
  table->setContentOffset({0, (2039 - 64) / 2.0});
  // Screen y 400 is content y 1387.5, which falls in section 1's row 10, shown from 376.5 to
  // 420.5.
  kit::input::drag({300, 400}, {100, 400});  // the row under y 400
  // Stops the test here if no row was swiped, since the next line dereferences the result.
  ASSERT_TRUE(table->indexPathForSwipedRowForTests());
  auto cell = table->cellForRowAtIndexPath(*table->indexPathForSwipedRowForTests());
  auto button = cell->deleteConfirmationButton();
  ASSERT_NE(button, nullptr);
  // Converts to window coordinates in points, which are also the coordinates the picture helper
  // takes.
  kit::Rect red = button->convertRect(button->bounds(), nullptr);

  auto image = kit::Renderer::render(*window, 2);
  ASSERT_NE(image, nullptr);
  Picture p{kit::uprightBGRA(*image)};
  ASSERT_EQ(p.m.cols, 750);
  ASSERT_EQ(p.m.rows, 1334);

  // The stuck header right under the bar, rows below it.
  EXPECT_TRUE(p.is(20, 60, kBar));
  // The samples at 66 and 84 lie near both ends of the 22 point header, and the one at 90 is just
  // past it.
  EXPECT_TRUE(p.is(20, 66, kHeader));
  EXPECT_TRUE(p.is(200, 84, kHeader));
  EXPECT_FALSE(p.is(20, 90, kHeader));

  // The index letters in their colour at the right edge, nowhere else.
  kit::Rect strip{375 - kit::TableViewIndex::kWidth, 64, kit::TableViewIndex::kWidth, 603};
  EXPECT_GT(p.count(strip, kIndex, 40), 200);
  // (The red button's anti-aliased title comes near the colour, so its box is left out.)
  double gap = strip.minX() - 1 - red.minX();
  // Three boxes cover the rest: everything left of the button, then the parts above and below it.
  // Blending the button's red with a fifth of white gives green 98 and blue 89, within 40 of the
  // index colour, which is why its title would count.
  EXPECT_EQ(p.count({0, 0, red.minX(), 667}, kIndex, 40) + p.count({red.minX(), 0, gap, red.minY()}, kIndex, 40) +
                p.count({red.minX(), red.maxY(), gap, 667 - red.maxY()}, kIndex, 40),
            0);
  // The magnifier of the search entry is drawn in the same colour.
  auto index = table->sectionIndexViewForTests();
  kit::Rect search = index->convertRect(index->rectForEntry(0), nullptr);
  EXPECT_GT(p.count(search, kIndex, 60), 5);

  // The swiped row's red button (the index strip lies over its right edge).
  EXPECT_TRUE(p.is(red.minX() + 5, red.midY(), kDelete));
  EXPECT_TRUE(p.is(red.minX() + 5, red.minY() + 3, kDelete));
  // Five points left of the button must not be red, which fixes its left edge together with the
  // samples just inside.
  EXPECT_FALSE(p.is(red.minX() - 5, red.midY(), kDelete));
}

}  // namespace
