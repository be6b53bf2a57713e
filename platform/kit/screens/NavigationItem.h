/*
 * Holds the title, title view and bar buttons that a screen offers to the navigation bar. The
 * setters for what the bar lays out store the value first and then call changed(), which runs the
 * handler set for the bar, so the handler can read the new state from the item. The single-item
 * getters read the front of the same lists that the plural setters replace.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/core/Make.h"

namespace kit {

class View;
class BarButtonItem;

// What a screen shows in the navigation bar while it is on top.
class NavigationItem : public Object {
 public:
  virtual void init() {}
  // Stores the title directly without running the change handler, unlike setTitle.
  virtual void initWithTitle(const std::string& title) { title_ = title; }

  const std::string& title() const { return title_; }
  void setTitle(const std::string& t) {
    // Setting the same title again does not run the handler, which spares the bar a needless
    // update.
    if (t == title_) return;
    title_ = t;
    changed();
  }
  const std::shared_ptr<View>& titleView() const { return titleView_; }
  void setTitleView(std::shared_ptr<View> v) {
    titleView_ = std::move(v);
    changed();
  }
  const std::string& prompt() const { return prompt_; }
  void setPrompt(const std::string& p) { prompt_ = p; }

  // The first item of each side.
  std::shared_ptr<BarButtonItem> leftBarButtonItem() const { return left_.empty() ? nullptr : left_.front(); }
  void setLeftBarButtonItem(std::shared_ptr<BarButtonItem> item, bool animated = false);
  std::shared_ptr<BarButtonItem> rightBarButtonItem() const { return right_.empty() ? nullptr : right_.front(); }
  void setRightBarButtonItem(std::shared_ptr<BarButtonItem> item, bool animated = false);
  const std::vector<std::shared_ptr<BarButtonItem>>& leftBarButtonItems() const { return left_; }
  void setLeftBarButtonItems(std::vector<std::shared_ptr<BarButtonItem>> items, bool animated = false);
  const std::vector<std::shared_ptr<BarButtonItem>>& rightBarButtonItems() const { return right_; }
  void setRightBarButtonItems(std::vector<std::shared_ptr<BarButtonItem>> items, bool animated = false);
  const std::shared_ptr<BarButtonItem>& backBarButtonItem() const { return back_; }
  void setBackBarButtonItem(std::shared_ptr<BarButtonItem> item) {
    back_ = std::move(item);
    changed();
  }
  bool hidesBackButton() const { return hidesBackButton_; }
  void setHidesBackButton(bool h, bool animated = false) {
    (void)animated, hidesBackButton_ = h;
    changed();
  }
  bool leftItemsSupplementBackButton() const { return leftSupplementsBack_; }
  void setLeftItemsSupplementBackButton(bool s) {
    leftSupplementsBack_ = s;
    changed();
  }

  // The bar showing the item hears of changes to its views.
  void setChangeHandlerForBar(std::function<void()> handler) { onChange_ = std::move(handler); }

 private:
  // Without a handler the new value is just stored, and a bar that takes up the item later can
  // read it then.
  void changed() {
    if (onChange_) onChange_();
  }
  // One handler at a time: setting another replaces it.
  std::function<void()> onChange_;
  std::string title_;
  std::shared_ptr<View> titleView_;
  std::string prompt_;
  std::vector<std::shared_ptr<BarButtonItem>> left_, right_;
  std::shared_ptr<BarButtonItem> back_;
  bool hidesBackButton_ = false;
  bool leftSupplementsBack_ = false;
};

}  // namespace kit
