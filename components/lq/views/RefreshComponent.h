#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "kit/Forward.h"
#include "kit/views/View.h"

namespace lq {

enum class RefreshState {
  Idle = 1,        // nothing going on (no text)
  Pulling = 2,     // pulled far enough: letting go starts a refresh
  Refreshing = 3,  // the action ran; waiting for endRefreshing
  NoMoreData = 5,  // a load-more footer that has reached the end of the list
};

// What the pull-to-refresh header and the load-more footer share: the scroll view they are
// attached to (watched through its offset and its drag), the state, the action and the text.
// The action is the caller's: a screen passes one that holds it weakly (kit::guard), so a list's
// controls never keep their screen alive.
class RefreshComponent : public kit::View {
 public:
  using Action = std::function<void()>;
  // The height of the strip the control occupies above or below the content.
  static constexpr double kHeight = 54.0;

  ~RefreshComponent() override;

  RefreshState state() const { return state_; }
  bool isRefreshing() const { return state_ == RefreshState::Refreshing; }
  // Starts a refresh as the user's gesture would: the action runs once.
  virtual void beginRefreshing() = 0;
  virtual void endRefreshing() = 0;

  const Action& refreshingBlock() const { return action_; }
  void setRefreshingBlock(Action action) { action_ = std::move(action); }
  std::shared_ptr<kit::ScrollView> scrollView() const { return scrollView_.lock(); }
  // The text shown for the current state ("" when there is none).
  std::string stateText() const;
  // Replaces the control's own text for one state.
  void setTitle(const std::string& title, RefreshState state);
  const std::shared_ptr<kit::Label>& stateLabel() const { return stateLabel_; }

 protected:
  // Places the control on the scroll view and starts watching it.
  void attach(const std::shared_ptr<kit::ScrollView>& scrollView, Action action);
  void setState(RefreshState state);
  virtual std::string textForState(RefreshState state) const = 0;
  // The scroll view moved (offset) or its drag changed state.
  virtual void scrollViewOffsetChanged(kit::ScrollView& scrollView) = 0;
  virtual void scrollViewDragChanged(kit::ScrollView& scrollView) = 0;
  void runAction();

 private:
  void detach();

  RefreshState state_ = RefreshState::Idle;
  Action action_;
  std::weak_ptr<kit::ScrollView> scrollView_;
  std::shared_ptr<kit::Label> stateLabel_;
  std::map<RefreshState, std::string> titles_;
  std::shared_ptr<kit::ActivityIndicatorView> indicator_;
};

}  // namespace lq
