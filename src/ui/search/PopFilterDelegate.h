#pragma once

#include <cstdint>
#include <optional>
#include <string>

class VZPopFilterView;

// What the tag filter pop-up tells its owner.
class PopFilterDelegate {
 public:
  virtual ~PopFilterDelegate() = default;
  // The confirm button, once the pop-up has started closing: `modeCount` is the number of service
  // modes chosen (0, 1 or 2).
  virtual void sureButtonClicked(VZPopFilterView& view, int64_t modeCount) {
    (void)view;
    (void)modeCount;
  }
  // The reset button, once the pop-up has been confirmed at least once.
  virtual void resetButtonClicked() {}
  // An activity tag was tapped: its tag id.
  virtual void didSelectPopFilterActivity(const std::optional<std::string>& tagId) { (void)tagId; }
};
