#pragma once

#include <memory>

#include "kit/Forward.h"
#include "kit/core/Geometry.h"
#include "lq/Forward.h"

// The two-column picture waterfall of the post lists (the Pictures tab's lists, the post search
// results): section insets and spacings of 6, no header or footer, post cards under
// "PrettyCellIdentifier", resizing with its screen. The owner sizes the cards and sets the insets.
namespace vzpostwaterfall {
constexpr const char* kCellIdentifier = "PrettyCellIdentifier";
std::shared_ptr<kit::CollectionView> make(const kit::Rect& frame, std::weak_ptr<lq::WaterfallLayoutDelegate> layout,
                                          std::weak_ptr<kit::CollectionViewDataSource> dataSource,
                                          std::weak_ptr<kit::CollectionViewDelegate> delegate);
}  // namespace vzpostwaterfall
