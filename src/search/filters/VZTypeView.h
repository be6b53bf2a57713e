#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kit/Forward.h"
#include "kit/views/View.h"
#include "search/filters/TypeViewDelegate.h"

// A row of equal tabs in a rounded, outlined box, one per title, of which one is highlighted;
// it tells its delegate the index of a newly chosen tab. Tab i has the tag 20 + i; one-point
// separators are drawn between the tabs.
class VZTypeView : public kit::View {
 public:
  static constexpr long kTabTag = 20;

  void initWithFrame(const kit::Rect& frame) override;

  const std::vector<std::string>& titles() const { return titles_; }
  // Builds the tabs for the view's present frame; an empty list changes nothing.
  void setTitles(const std::vector<std::string>& titles);
  const std::vector<std::shared_ptr<kit::Button>>& buttons() const { return buttons_; }
  std::shared_ptr<TypeViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<TypeViewDelegate> d) { delegate_ = std::move(d); }

  // Chooses the tab at the index as a tap on it would.
  void buttonSelectedAtIndex(size_t index);
  void typeButtonSelected(kit::Button& button);
  // The frame colour, also the chosen tab's background.
  static kit::Color titleColor();
  // Where the separators are drawn, as x positions in the bounds.
  std::vector<double> separatorPositions() const;

  bool drawsContent() const override { return true; }
  void drawRect(const kit::Rect& rect) override;

 private:
  std::vector<std::string> titles_;
  std::vector<std::shared_ptr<kit::Button>> buttons_;
  std::weak_ptr<TypeViewDelegate> delegate_;
};
