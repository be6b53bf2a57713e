/*
 * Provides the common base of controls that sit on a scroll view and react to its movement.
 * attach() builds the label and spinner, adds the control as a subview and forwards offset and
 * drag changes to the subclass's hooks. Subclasses answer by calling setState(), which updates
 * text and spinner, and runAction(), which calls the caller's action; neither calls the other. The
 * destructor takes the registrations back.
 */
#include "lq/views/RefreshComponent.h"

#include "kit/controls/ActivityIndicatorView.h"
#include "kit/controls/Label.h"
#include "kit/graphics/Color.h"
#include "kit/lists/ScrollView.h"
#include "kit/views/PanGestureRecognizer.h"

namespace lq {

RefreshComponent::~RefreshComponent() {
  detach();
}

// Needs a non-null scroll view and a control already owned by a shared pointer, since self() is
// used to add and observe it. The width is read once, here.
void RefreshComponent::attach(const std::shared_ptr<kit::ScrollView>& scrollView, Action action) {
  action_ = std::move(action);
  scrollView_ = scrollView;
  double width = scrollView->bounds().size.width;
  initWithFrame({0, 0, width, kHeight});
  setBackgroundColor(kit::Color::clearColor());
  stateLabel_ = kit::make<kit::Label>();
  stateLabel_->initWithFrame({0, 0, width, kHeight});
  stateLabel_->setTextAlignment(kit::TextAlignment::Center);
  stateLabel_->setFont(kit::Font::boldSystem(14));
  stateLabel_->setTextColor(kit::Color::rgb(90 / 255.0, 90 / 255.0, 90 / 255.0));
  stateLabel_->setBackgroundColor(kit::Color::clearColor());
  addSubview(stateLabel_);
  indicator_ = kit::make<kit::ActivityIndicatorView>();
  indicator_->initWithActivityIndicatorStyle(kit::ActivityIndicatorViewStyle::Gray);
  // The spinner sits 70 points left of the middle, beside the centred text: at width 320 its
  // centre is (90, 27).
  indicator_->setCenter({width / 2 - 70, kHeight / 2});
  indicator_->setHidesWhenStopped(true);
  addSubview(indicator_);
  scrollView->addSubview(self<RefreshComponent>());
  std::weak_ptr<RefreshComponent> weak = self<RefreshComponent>();
  // The scroll view holds this callback and, as parent, the control; a weak capture keeps the
  // callback from being another owner.
  scrollView->addContentOffsetObserver(this, [weak](kit::ScrollView& sv) {
    if (auto me = weak.lock()) me->scrollViewOffsetChanged(sv);
  });
  std::weak_ptr<kit::ScrollView> weakScroll = scrollView;
  scrollView->panGestureRecognizer()->addTarget(this, [weak, weakScroll](kit::GestureRecognizer&) {
    auto me = weak.lock();
    auto sv = weakScroll.lock();
    if (me && sv) me->scrollViewDragChanged(*sv);
  });
  // Comes last so that the label and spinner exist and take on the idle look.
  setState(RefreshState::Idle);
}

void RefreshComponent::detach() {
  // If the scroll view is already gone there is nothing left to unregister from.
  if (auto sv = scrollView_.lock()) {
    sv->removeContentOffsetObserver(this);
    if (sv->panGestureRecognizer()) sv->panGestureRecognizer()->removeTarget(this);
  }
}

void RefreshComponent::setState(RefreshState state) {
  state_ = state;
  if (stateLabel_) stateLabel_->setText(stateText());
  if (indicator_) {
    if (state == RefreshState::Refreshing) {
      indicator_->startAnimating();
    } else {
      indicator_->stopAnimating();
    }
  }
}

void RefreshComponent::setTitle(const std::string& title, RefreshState state) {
  titles_[state] = title;
  // Reads the text of the current state, so a title set for another state appears when that state
  // is entered.
  if (stateLabel_) stateLabel_->setText(stateText());
}

std::string RefreshComponent::stateText() const {
  auto it = titles_.find(state_);
  // A title that was set wins even when it is empty, which is a way to show no text for a state.
  if (it != titles_.end()) return it->second;
  return textForState(state_);
}

void RefreshComponent::runAction() {
  // The action may end the refresh or release this control; keep it for the call.
  auto keep = self<RefreshComponent>();
  if (action_) {
    // A copy is called, so an action that sets a new refreshing block does not destroy the
    // function while it runs.
    auto action = action_;
    action();
  }
}

}  // namespace lq
