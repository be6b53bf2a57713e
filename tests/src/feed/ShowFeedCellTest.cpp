/*
 * Fills a feed cell from a post record and checks the picture taken from the image cache, the
 * texts, and the row height that the cell computes for a given column width.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "feed/VZShowFeedCell.h"
#include "foundation/images/VZCustomImageView.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "lq/images/ImageCache.h"
#include "lq/views/WaterfallGridView.h"
#include "src/ui/feed/FeedTestSupport.h"
#include "support/ServiceEnvironment.h"
#include "support/TestEnvironment.h"

namespace {

std::shared_ptr<lq::WaterfallGridView> grid() {
  auto g = kit::make<lq::WaterfallGridView>();
  g->initWithFrame({0, 0, 320, 480});
  return g;
}

TEST(ShowFeedCell, ACachedThumbnailShowsAtOnceAndTheRowIsThePictureAndItsLine) {
  lqtest::useEnvironment({{"onLineImageApi", "http://127.0.0.1:9/img/"}});
  auto post = feedtest::post(1, 600, 900);
  // A picture of 600 by 900 in a column 150 wide is 150 * 900 / 600 = 225 high; the line below it
  // adds 22.
  EXPECT_DOUBLE_EQ(VZShowFeedCell::rowHeightForObject(post, 150), 225 + 22);

  auto thumbnail = kit::Image::imageNamed("3tag_nodata");
  ASSERT_TRUE(thumbnail);
  // The key must equal the address the cell builds: the configured image base, the picture's id
  // and the size suffix. With any other key the cell would not find the picture at once.
  lq::ImageCache::sharedImageCache()->storeImage(thumbnail, "http://127.0.0.1:9/img/img1_300_300", false);
  auto cell = kit::make<VZShowFeedCell>();
  cell->initWithFrame({});
  cell->setUp();
  auto g = grid();
  cell->fillCellWithObject(*g, post, 0);
  EXPECT_EQ(cell->postImageView()->image(), thumbnail);
  EXPECT_EQ(cell->lblCollectCount()->text(), "12");

  auto untimed = kit::make<VZPostDetailItem>();  // no time
  untimed->image_info = post->image_info;
  auto fresh = kit::make<VZShowFeedCell>();
  fresh->initWithFrame({});
  fresh->setUp();
  fresh->fillCellWithObject(*g, untimed, 1);
  EXPECT_EQ(fresh->lblCreateTime()->text(), "");
  fresh->setFrame({0, 0, 150, VZShowFeedCell::rowHeightForObject(untimed, 150)});
  fresh->layoutIfNeeded();
  // The strip starts at 225 + 18 = 243 and ends at 248, while the row ends at 247.
  EXPECT_EQ(fresh->bottomView()->frame(), (kit::Rect{0, 225 + 18, 150, 5})) << "4 of the strip's 5 points show";
}

}  // namespace
