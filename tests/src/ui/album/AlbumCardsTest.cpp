// The album cards' covers and name bars, and a cover taken from the cache.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/graphics/Image.h"
#include "lq/images/ImageCache.h"
#include "lq/views/WaterfallGridView.h"
#include "service/VZInterface.h"
#include "src/album/AlbumFixture.h"
#include "support/TestEnvironment.h"
#include "ui/album/VZAlbumFeedCell.h"
#include "ui/album/VZFollowAlbumCell.h"

namespace albumtest {
namespace {

// The cover pictures by their number, in both album cards (gap 4 in the chooser's card, 3 in the
// grid's).
TEST(AlbumCards, CoversArePlacedByTheirNumber) {
  using R = kit::Rect;
  // A marker rather than a frame to compare: where it stands in the table, the picture must be
  // hidden and its frame is not looked at.
  const R hidden{-1, -1, -1, -1};
  const struct {
    int covers;
    // Expected frames inside the 148 point square. In the chooser two pictures fill it exactly, 72
    // + 4 + 72 = 148. The grid's card keeps the 72 point pictures with its gap of 3, so they end
    // at 147. Five covers still give four pictures, as a card has no more places.
    std::array<R, 4> chooser, grid;
  } rows[] = {
      {1, {R{0, 0, 148, 148}, hidden, hidden, hidden}, {R{0, 0, 148, 148}, hidden, hidden, hidden}},
      {2, {R{0, 0, 72, 148}, R{76, 0, 72, 148}, hidden, hidden}, {R{0, 0, 72, 148}, R{75, 0, 72, 148}, hidden, hidden}},
      {3,
       {R{0, 0, 72, 148}, R{76, 0, 72, 72}, R{76, 76, 72, 72}, hidden},
       {R{0, 0, 72, 148}, R{75, 0, 72, 72}, R{75, 75, 72, 72}, hidden}},
      {5,
       {R{0, 0, 72, 72}, R{76, 0, 72, 72}, R{0, 76, 72, 72}, R{76, 76, 72, 72}},
       {R{0, 0, 72, 72}, R{75, 0, 72, 72}, R{0, 75, 72, 72}, R{75, 75, 72, 72}}},
  };
  auto grid = kit::make<lq::WaterfallGridView>();
  grid->initWithFrame({0, 0, 375, 600});
  for (const auto& row : rows) {
    // Receives the same object twice: as the general grid cell, through which it is sized and
    // filled, and as the album card, whose pictures can be read. This lets both card classes run
    // through the same steps.
    auto check = [&](lq::WaterfallGridCell& cell, VZAlbumFeedCell& card, const std::array<R, 4>& frames) {
      cell.setFrame({0, 0, 181, 156});
      cell.fillCellWithObject(*grid, record(1, "春", "", row.covers), 0);
      // Frames are worked out during layout, so this must come after both the new size and the new
      // record.
      cell.layoutIfNeeded();
      for (size_t i = 0; i < 4; ++i) {
        if (frames[i] == hidden) {
          EXPECT_TRUE(card.imageView(i)->isHidden()) << row.covers << " covers, picture " << i;
        } else {
          EXPECT_FALSE(card.imageView(i)->isHidden()) << row.covers << " covers, picture " << i;
          EXPECT_EQ(card.imageView(i)->frame(), frames[i]) << row.covers << " covers, picture " << i;
        }
      }
      // The square is centred across the card, (181 - 148) / 2 = 16.5, and starts 8 points down,
      // so it ends at the card's lower edge of 156.
      EXPECT_EQ(card.backView()->frame(), (R{16.5, 8, 148, 148}));
    };
    auto chooser = kit::make<VZAlbumFeedCell>();
    chooser->initWithFrame({});
    chooser->setUp();
    check(*chooser, *chooser, row.chooser);
    auto own = kit::make<VZFollowAlbumCell>();
    own->initWithFrame({});
    own->setUp();
    check(*own, *own, row.grid);
  }
  // No covers: the pictures keep what they had, and the name still shows.
  auto cell = kit::make<VZAlbumFeedCell>();
  cell->initWithFrame({0, 0, 181, 156});
  cell->setUp();
  cell->fillCellWithObject(*grid, record(1, "春", "", 0), 0);
  cell->layoutIfNeeded();
  EXPECT_EQ(cell->lblName()->text(), "春");
  // This cell is new and never had covers, so "what they had" is the empty frame.
  EXPECT_EQ(cell->imageView(0)->frame(), (R{0, 0, 0, 0}));
}

TEST(AlbumCards, OwnAndOtherNameBars) {
  auto grid = kit::make<lq::WaterfallGridView>();
  grid->initWithFrame({0, 0, 375, 600});
  struct Listener : VZFollowAlbumCellDelegate {
    std::shared_ptr<kit::Object> album;
    void onAlbumBottomViewClick(const std::shared_ptr<kit::Object>& a) override { album = a; }
  };
  auto listener = std::make_shared<Listener>();
  // Runs the same album through someone else's card and the user's own, since the flag alone
  // decides between the two name bars.
  for (bool other : {false, true}) {
    auto cell = kit::make<VZFollowAlbumCell>();
    cell->initWithFrame({0, 0, 181, 156});
    cell->setIsOtherAlbum(other);
    cell->setUp();
    cell->setDelegate(listener);
    auto a = record(3, "婚礼备选", "", 1);
    cell->fillCellWithObject(*grid, a, 0);
    cell->layoutIfNeeded();
    EXPECT_EQ(cell->editImage()->isHidden(), other);
    EXPECT_EQ(cell->lineImage()->isHidden(), other);
    if (other) {
      // Without the edit picture the name may use the full width of the 148 point bar, with 8
      // points free on either side.
      EXPECT_EQ(cell->lblName()->frame(), (kit::Rect{8, 11, 132, 18}));
      EXPECT_EQ(cell->lblName()->textAlignment(), kit::TextAlignment::Center);
      EXPECT_FALSE(cell->bottomView()->isUserInteractionEnabled());
    } else {
      // The name ends at 8 + 90 = 98, just before the dividing line at 99, and the edit picture
      // follows at 115.
      EXPECT_EQ(cell->lblName()->frame(), (kit::Rect{8, 11, 90, 18}));
      EXPECT_EQ(cell->lineImage()->frame(), (kit::Rect{99, 5, 1, 28}));
      EXPECT_EQ(cell->editImage()->frame(), (kit::Rect{115, 8, 19, 20}));
      // Calls the click handler directly instead of tapping, so what is checked is that the
      // delegate receives the very album the cell was filled with.
      cell->onBottomClick();
      EXPECT_EQ(listener->album, a);
    }
  }
}

TEST(AlbumCards, ACachedCoverIsTakenWithoutADownload) {
  const std::string address = VZAlbumFeedCell::coverAddress("c77");
  // The address is the configured base, the picture's key and a size suffix. The fallback text
  // covers a base that is not configured, where the card's address is expected to read "(null)"
  // too.
  EXPECT_EQ(address, VZInterface::sharedInstance()->getAPIWithKey("onLineImageApi").value_or("(null)") + "c77_300_300");
  auto picture = kit::Image::imageNamed("3tagMoveCollectNormal@2x");
  // Without this a picture that failed to load would be null, and the comparison with an empty
  // view's image at the end would pass for nothing.
  ASSERT_TRUE(picture);
  // The key has to be the complete address, because that is what the card looks up. The false
  // keeps the picture in memory only.
  lq::ImageCache::sharedImageCache()->storeImage(picture, address, false);
  auto view = kit::make<kit::ImageView>();
  view->initWithFrame({0, 0, 10, 10});
  VZAlbumFeedCell::setupImageView(view, "c77");
  // Read straight after the call, with no waiting, so the cached picture must be set before
  // setupImageView returns.
  EXPECT_EQ(view->image(), picture);
  // The cache is shared by the whole process, so the entry is taken out to keep it from reaching
  // other tests.
  lq::ImageCache::sharedImageCache()->removeImageForKey(address);
}

}  // namespace
}  // namespace albumtest
