#pragma once

#include <optional>
#include <string>

class VZfacetItem;

// Told by a tag grid of the filter panel when a tag's chosen state changed.
class filterCellDelegate {
 public:
  virtual ~filterCellDelegate() = default;
  // A tag of a normal category was chosen or cleared (its `selected` flag already shows which).
  virtual void didSelectTag(VZfacetItem& tag) = 0;
  // An activity was chosen (its id) or the activity choice cleared (none).
  virtual void didSelectActivityTag(const std::optional<std::string>& tagId) { (void)tagId; }
};
