#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "kit/Forward.h"

class VZCommentFirstLevelCellDelegate;
class VZNewCommentItem;

// The comment block under a post's or a tutorial's detail: the first ten floors, then a row that
// leads to all comments; with no comment one row saying nobody commented yet.
namespace vzcommentfloors {

using Comments = std::vector<std::shared_ptr<VZNewCommentItem>>;

inline constexpr size_t kShownFloors = 10;
inline constexpr double kMoreRowHeight = 44;

// How a page draws its block: its cells' reuse identifiers, and the empty row's height, the
// picture of its rule along the top and its text's size.
struct Look {
  const char* emptyIdentifier;
  const char* floorIdentifier;
  const char* moreIdentifier;
  double emptyHeight;
  const char* emptyRule;
  double emptyFontSize;
};

int64_t rowCount(const Comments& comments);
// The row's height in a window `width` points wide (0 for a row past the comments).
double rowHeight(const Comments& comments, size_t row, double width, const Look& look);
// The whole block's height.
double blockHeight(const Comments& comments, double width, const Look& look);
// The row's cell, reused or made, without a selection style; a floor's cell reports to `delegate`.
std::shared_ptr<kit::TableViewCell> cell(kit::TableView& table, int64_t row, const Comments& comments, double width,
                                         const Look& look, std::weak_ptr<VZCommentFirstLevelCellDelegate> delegate);

}  // namespace vzcommentfloors
