/*
 * Feeds the grid from the page's picture list and carries the user's taps, deletions and moves
 * back to it. The list lives in the page and nothing is cached here, so tile counts and images are
 * read afresh on each call. Changes are made on a copy that is handed back through setPostArray.
 * Each callback locks the weak page pointer first and does nothing, or falls back to an empty
 * list, when the page has gone.
 */
#include "publish/VZPostNewGrid.h"

#include <utility>

#include "foundation/values/VZIndex.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/system/Device.h"
#include "publish/VZPostNewController.h"
#include "ui/lists/VScrollView.h"

namespace {

// Side of a tile on a screen 320 wide; itemSide scales it from there.
constexpr double kItemSide = 70;

}  // namespace

void VZPostNewGrid::initWithScreen(const std::shared_ptr<VZPostNewController>& screen) {
  screen_ = screen;
}

double VZPostNewGrid::itemSide() {
  const auto screen = kit::Screen::main().bounds().size;
  // Screens taller than 480 scale with their width: at 375 the side is 70 * 375 / 320, about 82.
  // At 480 or less it stays 70.
  return kItemSide * (screen.height > 480 ? screen.width / 320 : 1);
}

int64_t VZPostNewGrid::numberOfItemsInGridView(lq::GridView&) {
  auto screen = screen_.lock();
  const auto n = screen ? static_cast<int64_t>(screen->postArray().size()) : 0;
  // The extra item is the add tile, dropped once the list reaches kMaxPictures. With 3 pictures
  // and room for more, the grid gets 4 items, and index 3 is the add tile.
  return n < VZPostNewController::kMaxPictures ? n + 1 : n;
}

kit::Size VZPostNewGrid::sizeForItemsInGridView(lq::GridView&) {
  const double side = itemSide();
  return {side, side};
}

std::shared_ptr<lq::GridViewCell> VZPostNewGrid::cellForItemAtIndex(lq::GridView& grid, int64_t index) {
  const auto size = sizeForItemsInGridView(grid);
  auto cell = grid.dequeueReusableCell();
  if (!cell) {
    cell = kit::make<lq::GridViewCell>();
    cell->initWithFrame({{}, size});
  }
  // A reused cell normally still has its image view, so one is created only when the content is
  // missing or of another type.
  auto image = std::dynamic_pointer_cast<kit::ImageView>(cell->contentView());
  if (!image) {
    image = kit::make<kit::ImageView>();
    image->initWithFrame({{}, size});
    cell->setContentView(image);
  }
  image->setUserInteractionEnabled(true);
  image->setContentMode(kit::ContentMode::ScaleToFill);
  auto screen = screen_.lock();
  const VZPostNewController::ImageList none;
  const auto& pictures = screen ? screen->postArray() : none;
  const auto n = static_cast<int64_t>(pictures.size());
  // An index past the pictures shows the add image. The cast only removes const for setImage; the
  // tile shares the page's picture instead of copying it.
  image->setImage(index < n ? std::const_pointer_cast<kit::Image>(pictures[index])
                            : kit::Image::imageNamed("3tag_addimage.png"));
  cell->deleteButton()->setHidden(true);
  return cell;
}

bool VZPostNewGrid::canDeleteItemAtIndex(lq::GridView&, int64_t index) {
  auto screen = screen_.lock();
  return index <= (screen ? static_cast<int64_t>(screen->postArray().size()) : 0);
}

void VZPostNewGrid::didTapOnItemAtIndex(lq::GridView&, int64_t index) {
  auto screen = screen_.lock();
  if (!screen) return;
  const auto n = static_cast<int64_t>(screen->postArray().size());
  if (screen->isCanAddImage() && index == n) {
    screen->addImage();
  } else if (index >= 0 && index < n) {
    // The tile tapped is a picture here. The range check also ignores index n when the page no
    // longer accepts pictures.
    screen->editImageAtIndex(index);
  }
}

void VZPostNewGrid::processDeleteActionForItemAtIndex(lq::GridView& grid, int64_t index) {
  auto screen = screen_.lock();
  if (!screen || !vzindex::within(screen->postArray(), index)) return;
  auto pictures = screen->postArray();
  pictures.erase(pictures.begin() + index);
  // The page's list shrinks before the grid removes its tile, so a count the grid asks for
  // meanwhile already matches.
  screen->setPostArray(std::move(pictures));
  grid.removeObjectAtIndex(index, true);
  screen->reloadInputImages();
}

// Enlarges the content by a tenth while it is dragged; didEndMovingCell restores it. The animation
// holds the content itself, so it does not depend on the cell reference outliving the call.
void VZPostNewGrid::didStartMovingCell(lq::GridView&, lq::GridViewCell& cell) {
  auto content = cell.contentView();
  kit::View::animateWithDuration(
      0.2, 0, kit::ViewAnimationOptionAllowUserInteraction,
      [content] { content->setTransform(kit::AffineTransform::scale(1.1, 1.1)); }, nullptr);
}

void VZPostNewGrid::didEndMovingCell(lq::GridView&, lq::GridViewCell& cell) {
  auto content = cell.contentView();
  kit::View::animateWithDuration(
      0.2, 0, kit::ViewAnimationOptionAllowUserInteraction,
      [content] { content->setTransform(kit::AffineTransform::identity()); }, nullptr);
}

void VZPostNewGrid::exchangeItemAtIndex(lq::GridView&, int64_t index, int64_t withIndex) {
  auto screen = screen_.lock();
  if (!screen) return;
  const auto n = static_cast<int64_t>(screen->postArray().size());
  // Refuses a swap with the add tile, which has no entry in the list: with 3 pictures, index 3 is
  // out of range.
  if (index < 0 || withIndex < 0 || index >= n || withIndex >= n) return;
  auto pictures = screen->postArray();
  std::swap(pictures[index], pictures[withIndex]);
  screen->setPostArray(std::move(pictures));
}

// Freezes the page's own scroll view while the grid scrolls, so the two do not move together.
// gridViewEndScroll has to follow to release it.
void VZPostNewGrid::gridViewStartScroll(lq::GridView&) {
  auto screen = screen_.lock();
  if (screen && screen->baseScro()) screen->baseScro()->setScrollEnabled(false);
}

void VZPostNewGrid::gridViewEndScroll(lq::GridView&) {
  auto screen = screen_.lock();
  if (screen && screen->baseScro()) screen->baseScro()->setScrollEnabled(true);
}
