/*
 * Runs the life of a screen: it loads the view on first use, moves the appearance state through
 * begin and end calls, insets a scroll view for the bars, keeps parent and child links, and
 * presents and dismisses other screens. A transition opens with beginAppearanceTransition and
 * completes with endAppearanceTransition, and both pass the call on to the children whose views
 * are installed. Presentation starts from the outermost container, links the two screens both ways
 * and finishes in the task given to afterTransition. Setting a window's root screen uses the same
 * appearance calls, without animation.
 */
#include "kit/screens/ViewController.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "kit/core/Expects.h"
#include "kit/core/Log.h"
#include "kit/core/Notification.h"
#include "kit/lists/ScrollView.h"
#include "kit/screens/NavigationBar.h"
#include "kit/screens/NavigationController.h"
#include "kit/screens/NavigationItem.h"
#include "kit/screens/TabBarController.h"
#include "kit/screens/TabBarItem.h"
#include "kit/system/Application.h"
#include "kit/system/Device.h"
#include "kit/views/View.h"
#include "kit/views/Window.h"

namespace kit {

namespace {

// "<ClassName: 0x…>", as the platform prints an object in its warnings.
std::string describe(const void* object, const std::type_info& type) {
  int status = 0;
  // The demangler allocates the name with malloc, hence the free below. If it fails, the raw type
  // name is used.
  char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string cls = status == 0 && name ? name : type.name();
  std::free(name);
  char addr[32];
  std::snprintf(addr, sizeof addr, "%p", object);
  return "<" + cls + ": " + addr + ">";
}

std::string describe(const ViewController* vc) {
  return vc ? describe(vc, typeid(*vc)) : "(null)";
}

// The view a screen makes by default: its layout pass tells the screen before and after.
class ControllerView : public View {
 public:
  void layoutSubviews() override {
    // The strong pointer keeps the screen alive through the pass, so it gets both calls or
    // neither.
    auto vc = std::dynamic_pointer_cast<ViewController>(viewDelegate());
    if (vc) vc->viewWillLayoutSubviews();
    View::layoutSubviews();
    if (vc) vc->viewDidLayoutSubviews();
  }
};

// With these styles the presenter gets disappearance calls and its view leaves the window once the
// transition ends; with the others it stays in place beneath.
bool coversPresenter(ModalPresentationStyle s) {
  return s == ModalPresentationStyle::FullScreen || s == ModalPresentationStyle::PageSheet ||
         s == ModalPresentationStyle::FormSheet || s == ModalPresentationStyle::CurrentContext;
}

}  // namespace

ViewController::ViewController() {
  NotificationCenter::defaultCenter().addObserver(this, kApplicationDidReceiveMemoryWarningNotification,
                                                  [this](const Notification&) { handleMemoryWarningNotification(); });
}

// The observer's closure and the scheduled tasks are both registered under this raw pointer, so
// both must go with the object.
ViewController::~ViewController() {
  NotificationCenter::defaultCenter().removeObserver(this);
  RunLoop::main().cancelPerforms(this);
}

void ViewController::init() {
  initWithNibName("", "");
}

void ViewController::initWithNibName(const std::string& nibName, const std::string& bundle) {
  (void)nibName;
  (void)bundle;
}

std::shared_ptr<View> ViewController::view() {
  if (!view_) {
    // Once loadView has called setView it may use view() again, since view_ is then set.
    LQ_EXPECTS(!loadingView_);  // loadView must not ask for the view it is making
    loadingView_ = true;
    loadView();
    if (!view_) {
      auto v = make<ControllerView>();
      v->initWithFrame(Screen::main().bounds());
      setView(v);
    }
    loadingView_ = false;
    // Runs with view_ set and the loading flag cleared, so an override can call view() freely.
    viewDidLoad();
  }
  return view_;
}

void ViewController::setView(const std::shared_ptr<View>& view) {
  if (view_ == view) return;
  // Unlinks the old view first, so that it stops reporting its layout passes to this screen.
  if (view_) view_->setViewDelegate({});
  view_ = view;
  if (view_) view_->setViewDelegate(self<Responder>());
}

void ViewController::loadView() {
  auto v = make<ControllerView>();
  v->initWithFrame(Screen::main().bounds());
  setView(v);
}

void ViewController::didReceiveMemoryWarning() {
  // A view in a window is in use and stays. Otherwise it is dropped, and the next call of view()
  // loads a new one and runs viewDidLoad again.
  if (!view_ || view_->window()) return;
  view_->removeFromSuperview();
  setView(nullptr);
  // Without this reset a stale appeared state would make the next begin call return early.
  appearance_ = Appearance::Disappeared;
  viewDidRelease();
}

void ViewController::handleMemoryWarningNotification() {
  auto alive = weak_from_this().lock();
  if (!alive) return;  // not (or no longer) owned
  didReceiveMemoryWarning();
}

std::vector<std::shared_ptr<ViewController>> ViewController::appearanceChildren() const {
  std::vector<std::shared_ptr<ViewController>> out;
  if (!view_) return out;
  for (const auto& c : children_)
    if (c->view_ && c->view_->isDescendantOfView(view_.get())) out.push_back(c);
  return out;
}

// A begin in the direction the screen already has is ignored, so repeated calls give no double
// callbacks. The opposite direction is accepted midway: a screen still appearing can turn to
// disappearing, and then gets viewWillDisappear without a viewDidAppear.
void ViewController::beginAppearanceTransition(bool isAppearing, bool animated) {
  auto keep = self<ViewController>();
  if (isAppearing) {
    if (appearance_ == Appearance::Appearing || appearance_ == Appearance::Appeared) return;
    // Loads the view before the state changes, so viewDidLoad comes before viewWillAppear.
    view();
    appearance_ = Appearance::Appearing;
    appearanceAnimated_ = animated;
    viewWillAppear(animated);
    updateScrollViewInsetsForBars();
  } else {
    if (appearance_ == Appearance::Disappearing || appearance_ == Appearance::Disappeared) return;
    appearance_ = Appearance::Disappearing;
    appearanceAnimated_ = animated;
    viewWillDisappear(animated);
  }
  appearanceTransitionBegan(isAppearing, animated);
  for (const auto& child : appearanceChildren()) child->beginAppearanceTransition(isAppearing, animated);
}

void ViewController::endAppearanceTransition() {
  auto keep = self<ViewController>();
  bool appeared;
  if (appearance_ == Appearance::Appearing) {
    appearance_ = Appearance::Appeared;
    viewDidAppear(appearanceAnimated_);
    appeared = true;
  } else if (appearance_ == Appearance::Disappearing) {
    appearance_ = Appearance::Disappeared;
    viewDidDisappear(appearanceAnimated_);
    appeared = false;
  } else {
    // No transition is open, so a second end call does nothing.
    return;
  }
  // The children are looked up afresh; one installed since the begin call has no open transition
  // and ignores this.
  for (const auto& child : appearanceChildren()) child->endAppearanceTransition();
  appearanceTransitionEnded(appeared, appearanceAnimated_);
}

namespace {

constexpr double kStatusBarHeight = 20;

EdgeInsets plus(EdgeInsets a, const EdgeInsets& b, double sign) {
  a.top += sign * b.top, a.left += sign * b.left, a.bottom += sign * b.bottom, a.right += sign * b.right;
  return a;
}

// Moves a scroll view's insets by `delta` (one resting at its top stays at its top).
void shiftInsets(ScrollView& scroll, const EdgeInsets& delta, double sign) {
  scroll.setContentInset(plus(scroll.contentInset(), delta, sign));
  scroll.setScrollIndicatorInsets(plus(scroll.scrollIndicatorInsets(), delta, sign));
}

}  // namespace

// Works out how much of the view the bars cover, then moves the scroll view's insets by the
// difference from what was added last time. Insets the screen set itself survive, and calling it
// again with nothing changed does nothing.
void ViewController::updateScrollViewInsetsForBars() {
  // Containers leave their views' scroll views to the screens they hold.
  if (!view_ || dynamic_cast<NavigationController*>(this) || dynamic_cast<TabBarController*>(this)) return;
  auto parent = parentViewController();
  const bool contained =
      std::dynamic_pointer_cast<NavigationController>(parent) || std::dynamic_pointer_cast<TabBarController>(parent);
  // A screen presented by itself, in no container, lies under the status bar alone.
  const bool presentedAlone = !parent && presenting_.lock();
  EdgeInsets bars;
  if (adjustsScrollViewInsets_ && (contained || presentedAlone)) {
    auto nav = contained ? navigationController() : nullptr;
    const bool navBarShown =
        nav && nav->isViewLoaded() && !nav->isNavigationBarHidden() && !nav->navigationBar()->isHidden();
    if (edgesForExtendedLayout_ & RectEdgeTop) {
      if (navBarShown) {
        // Just the overlap counts: a bar ending at y = 64 gives 64 to a view that starts at 0, and
        // nothing to one that starts at 64.
        const auto& bar = nav->navigationBar();
        if (bar->isTranslucent() || extendedLayoutIncludesOpaqueBars_)
          bars.top = std::max(0.0, bar->frame().maxY() - view_->frame().minY());
      } else if (!Application::sharedApplication().isStatusBarHidden()) {
        // Without a navigation bar the status bar's 20 points are still over the view's top.
        bars.top = std::max(0.0, kStatusBarHeight - view_->frame().minY());
      }
    }
    auto tab = contained ? tabBarController() : nullptr;
    if (tab && tab->isViewLoaded() && (edgesForExtendedLayout_ & RectEdgeBottom)) {
      // On a screen 568 points high the 49-point bar starts at 519, so a view ending at 568 gets a
      // bottom inset of 49 and one ending at 519 gets 0.
      const auto& bar = tab->tabBar();
      if (!bar->isHidden() && (bar->isTranslucent() || extendedLayoutIncludesOpaqueBars_))
        bars.bottom = std::max(0.0, view_->frame().maxY() - bar->frame().minY());
    }
  }
  auto scroll = std::dynamic_pointer_cast<ScrollView>(view_);
  // The scroll view is the screen's view itself or its first subview; one placed later or deeper
  // is left alone.
  if (!scroll && !view_->subviews().empty()) scroll = std::dynamic_pointer_cast<ScrollView>(view_->subviews().front());
  // When another scroll view takes over, the old one gives back what was added to it, and the new
  // one starts from zero.
  if (auto before = barInsetsView_.lock(); before && before != scroll) {
    shiftInsets(*before, barInsets_, -1);
    barInsets_ = {};
  }
  barInsetsView_ = scroll;
  if (!scroll) {
    barInsets_ = {};
    return;
  }
  if (bars == barInsets_) return;
  // With 64 recorded at the top and 20 needed now, the shift is -44.
  shiftInsets(*scroll, plus(bars, barInsets_, -1), 1);
  barInsets_ = bars;
}

void ViewController::setTitle(const std::string& title) {
  title_ = title;
  navigationItem()->setTitle(title);
  // A tab bar item not made yet needs no update, because it takes title_ when it is created.
  if (tabBarItem_) tabBarItem_->setTitle(title);
}

std::shared_ptr<NavigationItem> ViewController::navigationItem() {
  if (!navigationItem_) {
    navigationItem_ = make<NavigationItem>();
    navigationItem_->initWithTitle(title_);
  }
  return navigationItem_;
}

std::shared_ptr<TabBarItem> ViewController::tabBarItem() {
  if (!tabBarItem_) {
    tabBarItem_ = make<TabBarItem>();
    tabBarItem_->initWithTitle(title_, nullptr, 0L);
  }
  return tabBarItem_;
}

void ViewController::addChildViewController(const std::shared_ptr<ViewController>& child) {
  LQ_EXPECTS(child && child.get() != this);
  if (child->parentViewController().get() == this) return;
  // Leaves the old parent first, so a screen is never in two child lists. The caller sends
  // didMoveToParentViewController afterwards, as TabBarController does.
  if (child->parentViewController()) child->removeFromParentViewController();
  child->willMoveToParentViewController(this);
  child->parent_ = self<ViewController>();
  children_.push_back(child);
}

void ViewController::removeFromParentViewController() {
  auto parent = parent_.lock();
  if (!parent) return;
  // The parent's list may hold the last strong reference, so this one must outlive the erase and
  // the callback.
  auto keep = self<ViewController>();
  std::erase(parent->children_, keep);
  parent_.reset();
  didMoveToParentViewController(nullptr);
}

std::shared_ptr<NavigationController> ViewController::navigationController() const {
  for (auto p = parentViewController(); p; p = p->parentViewController())
    if (auto nav = std::dynamic_pointer_cast<NavigationController>(p)) return nav;
  return nullptr;
}

std::shared_ptr<TabBarController> ViewController::tabBarController() const {
  for (auto p = parentViewController(); p; p = p->parentViewController())
    if (auto tab = std::dynamic_pointer_cast<TabBarController>(p)) return tab;
  return nullptr;
}

std::shared_ptr<Responder> ViewController::nextResponder() const {
  // Events climb to the view's superview; a screen whose view has none passes them to its
  // presenter.
  if (view_ && view_->superview()) return view_->superview();
  return presenting_.lock();
}

// Finds the screen that presents on behalf of this one: for a screen in a navigation controller
// inside a tab bar controller, the tab bar controller. A screen that defines a presentation
// context ends the climb.
ViewController* ViewController::outermostContainer() {
  ViewController* vc = this;
  while (auto p = vc->parentViewController()) {
    if (vc->definesPresentationContext_) break;
    vc = p.get();
  }
  return vc;
}

std::shared_ptr<ViewController> ViewController::presentedViewController() const {
  auto* me = const_cast<ViewController*>(this);
  return me->outermostContainer()->presented_;
}

std::shared_ptr<ViewController> ViewController::presentingViewController() const {
  // The nearest link wins, so a child of a presented container finds that container's presenter.
  for (const ViewController* vc = this; vc; vc = vc->parentViewController().get())
    if (auto p = vc->presenting_.lock()) return p;
  return nullptr;
}

RunLoop::TaskId ViewController::afterTransition(bool animated, std::function<void()> task) {
  // Without animation the task runs before this returns, so a present or dismiss is complete when
  // its call returns, and 0 stands for no scheduled task.
  if (!animated) {
    task();
    return 0;
  }
  return RunLoop::main().performAfter(kTransitionDuration, std::move(task), this, kTransitionAction);
}

void ViewController::presentViewController(const std::shared_ptr<ViewController>& vc, bool animated,
                                           std::function<void()> completion) {
  LQ_EXPECTS(vc != nullptr);
  // The checks below come before any link is set, so a refused attempt changes neither screen's
  // links or flags; it logs and returns without calling the completion.
  auto presenter = outermostContainer()->self<ViewController>();
  if (presenter->presented_) {
    logWarning("Warning: Attempt to present " + describe(vc.get()) + " on " + describe(presenter.get()) +
               " which is already presenting " + describe(presenter->presented_.get()));
    return;
  }
  if (presenter->inPresentationTransition_) {
    logWarning("Warning: Attempt to present " + describe(vc.get()) + " on " + describe(presenter.get()) +
               " while a presentation is in progress!");
    return;
  }
  if (vc->presenting_.lock() || vc->parentViewController() || vc == presenter) {
    logWarning("Application tried to present modally an active controller " + describe(presenter.get()) + ".");
    return;
  }
  auto window = presenter->view_ ? presenter->view_->window() : nullptr;
  if (!window) {
    logWarning("Warning: Attempt to present " + describe(vc.get()) + " on " + describe(presenter.get()) +
               " whose view is not in the window hierarchy!");
    return;
  }

  // Links and flags are set before the view loads, so code run by loading or appearing already
  // sees the presentation, and a second attempt on the same presenter is refused.
  presenter->presented_ = vc;
  vc->presenting_ = presenter;
  presenter->inPresentationTransition_ = true;
  vc->beingPresented_ = true;
  bool covers = coversPresenter(vc->modalPresentationStyle_);

  auto presentedView = vc->view();
  presentedView->setFrame(window->bounds());
  window->addSubview(presentedView);
  vc->beginAppearanceTransition(true, animated);
  if (covers) presenter->beginAppearanceTransition(false, animated);

  // The captured pointers keep both screens alive until the transition ends. The presenter's view
  // is removed just then, so it stays visible behind the arriving one during the animation.
  presenter->afterTransition(animated, [presenter, vc, covers, completion = std::move(completion)] {
    vc->endAppearanceTransition();
    if (covers) {
      presenter->endAppearanceTransition();
      if (presenter->view_) presenter->view_->removeFromSuperview();
    }
    // Cleared before the completion runs, so that the completion can present or dismiss in turn.
    presenter->inPresentationTransition_ = false;
    vc->beingPresented_ = false;
    if (completion) completion();
  });
}

// Dismisses what this screen's container presents or, if that is nothing, the nearest presented
// screen among itself and its parents. With A presenting B and B presenting C, a call on B or C
// removes C, and a call on A removes both.
void ViewController::dismissViewControllerAnimated(bool animated, std::function<void()> completion) {
  std::shared_ptr<ViewController> presenter, dismissed;
  auto* outer = outermostContainer();
  if (outer->presented_) {
    presenter = outer->self<ViewController>();
    dismissed = outer->presented_;
  } else {
    for (ViewController* vc = this; vc; vc = vc->parentViewController().get()) {
      if (auto p = vc->presenting_.lock()) {
        presenter = p;
        dismissed = vc->self<ViewController>();
        break;
      }
    }
  }
  // With nothing to dismiss, it returns without calling the completion.
  if (!presenter) return;
  if (presenter->inPresentationTransition_) {
    logWarning("Warning: Attempt to dismiss from view controller " + describe(presenter.get()) +
               " while a presentation or dismiss is in progress!");
    return;
  }

  // Everything presented on top of the dismissed screen goes with it. The appearance calls go to
  // the top one; screens it covered got theirs when they were covered.
  std::vector<std::shared_ptr<ViewController>> chain{dismissed};
  while (chain.back()->presented_) chain.push_back(chain.back()->presented_);
  auto top = chain.back();
  bool covers = coversPresenter(dismissed->modalPresentationStyle_);

  presenter->inPresentationTransition_ = true;
  dismissed->beingDismissed_ = true;
  top->beginAppearanceTransition(false, animated);
  if (covers) {
    auto window = dismissed->view_ ? dismissed->view_->window() : nullptr;
    auto presenterView = presenter->view();
    // A covered presenter's view was taken out of the window and must be back before its
    // viewWillAppear. The root goes to the bottom at full size, another presenter directly below
    // the leaving view.
    if (window && !presenterView->superview()) {
      if (window->rootViewController() == presenter) {
        presenterView->setFrame(window->bounds());
        window->insertSubview(presenterView, 0);
      } else {
        window->insertSubviewBelow(presenterView, dismissed->view_);
      }
    }
    presenter->beginAppearanceTransition(true, animated);
  }

  presenter->afterTransition(animated, [presenter, dismissed, chain, top, covers, completion = std::move(completion)] {
    top->endAppearanceTransition();
    // Unlinks from the top down; the captured chain keeps each screen alive while the links that
    // held it are reset.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
      if ((*it)->view_) (*it)->view_->removeFromSuperview();
      (*it)->presented_.reset();
      (*it)->presenting_.reset();
    }
    // Comes before the presenter's viewDidAppear, which therefore finds nothing presented.
    presenter->presented_.reset();
    if (covers) presenter->endAppearanceTransition();
    presenter->inPresentationTransition_ = false;
    dismissed->beingDismissed_ = false;
    if (completion) completion();
  });
}

// The window's root screen.
void Window::setRootViewController(const std::shared_ptr<ViewController>& controller) {
  auto old = rootViewController_;
  if (old == controller) return;
  if (old) {
    // The old root finishes disappearing before the new one loads or appears.
    old->beginAppearanceTransition(false, false);
    if (old->viewIfLoaded()) old->viewIfLoaded()->removeFromSuperview();
    old->endAppearanceTransition();
  }
  rootViewController_ = controller;
  if (!controller) return;
  auto v = controller->view();
  v->setFrame(bounds());
  // Index 0 puts the root beneath the window's other views, such as those of presented screens.
  insertSubview(v, 0);
  controller->beginAppearanceTransition(true, false);
  controller->endAppearanceTransition();
}

}  // namespace kit
