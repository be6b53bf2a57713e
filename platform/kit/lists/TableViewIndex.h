#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/views/View.h"

namespace kit {

class Label;

// A table's section index: its entries stacked in the middle of a strip at the right edge,
// letters in the index colour on the index background, the search entry as a magnifier. A touch
// or a drag over an entry chooses it (once per entry it enters); the table's pan does not take
// these touches.
class TableViewIndex : public View {
 public:
  static constexpr double kWidth = 15;
  static constexpr double kEntryHeight = 14;

  void setTitles(const std::vector<std::string>& titles);
  const std::vector<std::string>& titles() const { return titles_; }
  void setColors(const Color& text, const Color& background);
  // The entry chosen, by its position.
  void setOnSelect(std::function<void(int64_t entry)> onSelect) { onSelect_ = std::move(onSelect); }

  // The index's width: kWidth, or wider when a title needs it (a two-character entry).
  double preferredWidth() const;
  // The rectangle of an entry (in the index's own space).
  Rect rectForEntry(int64_t entry) const;
  // The entry at a height, the nearest one above or below the entries; -1 without entries.
  int64_t entryAtY(double y) const;

  void layoutSubviews() override;
  bool allowsGestureRecognizerOfAncestor(const GestureRecognizer&) const override { return false; }
  void touchesBegan(const TouchList& touches, const Event* event) override;
  void touchesMoved(const TouchList& touches, const Event* event) override;
  void touchesEnded(const TouchList& touches, const Event* event) override;
  void touchesCancelled(const TouchList& touches, const Event* event) override;

 private:
  void track(const TouchList& touches);
  double entryHeight() const;

  std::vector<std::string> titles_;
  std::vector<std::shared_ptr<View>> entries_;
  Color color_ = Color::blackColor();
  std::function<void(int64_t)> onSelect_;
  int64_t current_ = -1;
};

}  // namespace kit
