#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "kit/Forward.h"
#include "kit/graphics/Image.h"

class VZSelectionView;

// What a sort and filter bar asks of its owner. The bar asks all four, so an owner answers all.
class SelectionViewDataSource {
 public:
  virtual ~SelectionViewDataSource() = default;
  // The rows of a section's drop-down list (0: the button has no list).
  virtual int64_t numberOfRowsInSection(VZSelectionView& view, int64_t section) {
    (void)view, (void)section;
    return 0;
  }
  // The row chosen at first in a section (passed along, not used by the list).
  virtual int64_t defaultShowSection(VZSelectionView& view, int64_t section) {
    (void)view, (void)section;
    return 0;
  }
  virtual std::string titleInSection(VZSelectionView& view, int64_t section, int64_t index) {
    (void)view, (void)section, (void)index;
    return {};
  }
  // The arrow icon of a title for a control state; null for no icon.
  virtual kit::ImagePtr imageForTitleIndex(VZSelectionView& view, int64_t index, unsigned state) {
    (void)view, (void)index, (void)state;
    return nullptr;
  }
};

// What a sort and filter bar tells its owner.
class SelectionViewDelegate {
 public:
  virtual ~SelectionViewDelegate() = default;
  // A title button was chosen (or the chosen last one tapped again); the section is its index.
  virtual void didSelectSection(VZSelectionView& view, int64_t section, kit::Button& button) {
    (void)view, (void)section, (void)button;
  }
  // A row of a drop-down list was chosen; false when the owner does not take rows, which leaves
  // the list open (the button then keeps its text). The button shows the row's text once the
  // owner has been told.
  virtual bool chooseAtSection(VZSelectionView& view, int64_t section, int64_t index) {
    (void)view, (void)section, (void)index;
    return false;
  }
};
