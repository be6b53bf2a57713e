#pragma once

#include <memory>

#include "kit/Forward.h"
#include "kit/core/Geometry.h"

// The grouped tables of the pay-password pages.
namespace vzwallettable {

// A grouped table below the navigation bar: no scroll indicators, 0xDFDFDF separators running
// the full width.
std::shared_ptr<kit::TableView> groupedTable(const kit::Rect& frame);
// An empty header or footer view.
std::shared_ptr<kit::View> emptyView();

}  // namespace vzwallettable
