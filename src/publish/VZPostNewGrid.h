#pragma once

#include <cstdint>
#include <memory>

#include "kit/core/Make.h"
#include "lq/views/GridView.h"

class VZPostNewController;

// The picture grid of the publish page: its data source and its action and sorting delegates.
// The tiles are the page's pictures and, while there is room, an add tile after them; a tap edits
// a picture or adds one, a delete or a move changes the page's pictures. Holds the page weakly.
class VZPostNewGrid : public kit::Object,
                      public lq::GridViewDataSource,
                      public lq::GridViewActionDelegate,
                      public lq::GridViewSortingDelegate {
 public:
  void initWithScreen(const std::shared_ptr<VZPostNewController>& screen);
  // The side of a tile on the current screen.
  static double itemSide();

  int64_t numberOfItemsInGridView(lq::GridView& grid) override;
  kit::Size sizeForItemsInGridView(lq::GridView& grid) override;
  std::shared_ptr<lq::GridViewCell> cellForItemAtIndex(lq::GridView& grid, int64_t index) override;
  bool canDeleteItemAtIndex(lq::GridView& grid, int64_t index) override;
  void didTapOnItemAtIndex(lq::GridView& grid, int64_t index) override;
  void processDeleteActionForItemAtIndex(lq::GridView& grid, int64_t index) override;
  void didStartMovingCell(lq::GridView& grid, lq::GridViewCell& cell) override;
  void didEndMovingCell(lq::GridView& grid, lq::GridViewCell& cell) override;
  void exchangeItemAtIndex(lq::GridView& grid, int64_t index, int64_t withIndex) override;
  void gridViewStartScroll(lq::GridView& grid) override;
  void gridViewEndScroll(lq::GridView& grid) override;

 private:
  std::weak_ptr<VZPostNewController> screen_;
};
