#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "kit/Forward.h"
#include "kit/controls/TextField.h"
#include "kit/views/View.h"

// The quantity block of a group-deal order: the unit price, a stepper around the quantity field
// and the total. The quantity is read from the field as its leading integer and written back as
// "%d"; after every press of a button and every accepted edit the total (unit price times quantity,
// in whole fen) is shown and published as `totalString` to its observers, also when it did not
// change. The buttons stop at 0 and at `maxCount`; typing takes digits only, and a quantity above
// the maximum falls back to the one before the edit.
class summitOrderView : public kit::View, public kit::TextFieldDelegate {
 public:
  static constexpr double kHeight = 134;
  static constexpr uint64_t kDefaultMaxCount = 100;

  // Called synchronously on every publication with the new value and the one before it (nothing
  // before the first).
  using TotalObserver =
      std::function<void(const std::optional<std::string>& newValue, const std::optional<std::string>& oldValue)>;

  ~summitOrderView() override;

  // Builds the three rows; the view is 134 pt high whatever the frame asks.
  void initWithFrame(const kit::Rect& frame) override;

  // The unit price as a decimal text: shown as "￥%@" in both price labels and published as the
  // total, as it stands. The owner calls it right after creating the view, at quantity 1.
  void setPer_price(const std::string& price);
  uint64_t maxCount() const { return maxCount_; }
  void setMaxCount(uint64_t count) { maxCount_ = count; }

  // The published total: the exact product's shortest decimal text ("119.8", "0").
  const std::optional<std::string>& totalString() const { return totalString_; }
  void addTotalStringObserver(const void* owner, TotalObserver observer);
  void removeTotalStringObserver(const void* owner);

  // The buttons' action: `minus` lowers the quantity (not below 0), otherwise it is raised (not
  // above `maxCount`).
  void orderCountChange(const std::shared_ptr<kit::Button>& sender);
  // Typing: the quantity read again after an accepted edit.
  void textFieldTextDidChangeOneCI(const kit::Notification& notification);
  // The filter of typed and pasted text: remembers the text before the edit and takes only
  // digits and line breaks (a deletion always).
  bool shouldChangeCharactersInRange(kit::TextField& field, kit::Range range, const std::string& replacement) override;

  const std::shared_ptr<kit::Label>& orderPrice() const { return orderPrice_; }
  const std::shared_ptr<kit::TextField>& orderCount() const { return orderCount_; }
  const std::shared_ptr<kit::Button>& minusBtn() const { return minusBtn_; }
  const std::shared_ptr<kit::Button>& plusBtn() const { return plusBtn_; }
  const std::shared_ptr<kit::Label>& inventoryCountLabel() const { return inventoryCountLabel_; }
  const std::shared_ptr<kit::Label>& orderTotal() const { return orderTotal_; }

 private:
  // The quantity as the field holds it: its leading integer, within the range "%d" prints.
  static int64_t quantityOf(const std::string& text);
  // Shows n in the field and the total for it, then publishes the total.
  void showQuantity(int64_t n);
  void publish(std::string total);

  std::shared_ptr<kit::Label> orderPrice_;
  std::shared_ptr<kit::TextField> orderCount_;
  std::shared_ptr<kit::Button> minusBtn_, plusBtn_;
  std::shared_ptr<kit::Label> inventoryCountLabel_;
  std::shared_ptr<kit::Label> orderTotal_;
  std::string per_price_;
  uint64_t maxCount_ = kDefaultMaxCount;
  std::string lastText_;
  std::optional<std::string> totalString_;
  std::vector<std::pair<const void*, TotalObserver>> observers_;
};
