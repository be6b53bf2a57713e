#pragma once

#include <memory>
#include <vector>

#include "kit/core/Make.h"

// Puts the goods and tutorials a list has just shown into the system search index, so that the
// system search finds them (a tapped result comes back to the application delegate's routing).
// Goods are indexed as "subscribe_<goods id>_<shop id>", tutorials as "course_<post id>".
class CoreSpotlightData : public kit::Object {
 public:
  static std::shared_ptr<CoreSpotlightData> shareInstance();

  // Indexes the goods (VZSubscribeListItem) and tutorials (VZPostDetailItem) of the list; an
  // object of another kind, or without its ids or title, is skipped. Returns at once: each item
  // is written (with its thumbnail downloaded first, for goods) from a task on the global queue.
  void saveData(const std::vector<std::shared_ptr<kit::Object>>& list);
  // Removes every item of the application from the index.
  void deleteAllData();

  // The side in pixels of a goods thumbnail: 120 on screens wider than 375 points, else 80.
  static long thumbnailSide();
};
