#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/views/View.h"
#include "search/PopFilterDelegate.h"

// The tag filter pop-up: a dimmed sheet over the whole window with the chosen tags and a confirm
// button; a tap on the dim layer closes it. The screen that opens it follows the selection
// through one typed observer.
class VZPopFilterView : public kit::View {
 public:
  // The selected tags' names, in the order they were chosen.
  using Selection = std::vector<std::string>;
  using SelectionObserver = std::function<void(const Selection& now, const Selection& before)>;

  virtual void initWithFrame(const kit::Rect& frame, bool isSubscribe, bool showActivities);
  void initWithFrame(const kit::Rect& frame) override { initWithFrame(frame, false, false); }

  std::shared_ptr<PopFilterDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<PopFilterDelegate> d) { delegate_ = std::move(d); }
  bool isSubscribe() const { return isSubscribe_; }
  bool showActivities() const { return showActivities_; }

  // Shows the pop-up; `dismiss` hides it.
  void show();
  void dismiss();

  const Selection& selectArray() const { return selectArray_; }
  void setSelectArray(Selection selection);
  void setSelectionObserver(SelectionObserver observer) { observer_ = std::move(observer); }
  // The confirm button.
  void sureButtonClicked();

 private:
  std::weak_ptr<PopFilterDelegate> delegate_;
  bool isSubscribe_ = false, showActivities_ = false;
  Selection selectArray_;
  SelectionObserver observer_;
};
