/*
 * Turns injected points, text and system events into calls on windows, views, recognisers and the
 * first responder. Touches live in one shared table from down until up or cancel: touchesDown()
 * fills it, deliver() passes each phase to the recognisers before the views, and finish() must
 * follow an end or a cancel to empty it and close the gestures. Taps, drags, pinches and rotations
 * are built from these raw calls, with a manual clock advanced between the steps. The typing
 * functions look up the first responder on each call.
 */
#include "kit/views/Input.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "kit/controls/Keyboard.h"
#include "kit/controls/TextInput.h"
#include "kit/core/Clock.h"
#include "kit/core/Singleton.h"
#include "kit/screens/StatusBar.h"
#include "kit/system/Application.h"
#include "kit/system/Pasteboard.h"
#include "kit/text/Text.h"
#include "kit/views/GestureRecognizer.h"
#include "kit/views/Responder.h"
#include "kit/views/Touch.h"
#include "kit/views/View.h"
#include "kit/views/Window.h"

namespace kit::input {
namespace {

struct TouchState {
  std::map<TouchId, std::shared_ptr<Touch>> down;
  // Ids start at 1, which leaves 0 for touchDown() to report that there was no window.
  TouchId next = 1;
  // Negative until a first lone lift, so that the very first touch can't count as a repeat.
  double lastTapTime = -1;
  Point lastTapPoint;
  int lastTapCount = 0;
  std::set<TouchId> onStatusBar;  // touches the status bar took
};

TouchState& state() {
  return *Singleton<TouchState>::get();
}

double now() {
  return Clock::current().now();
}

void advance(double seconds) {
  if (seconds <= 0) return;
  // With any other clock this does nothing: a gesture still delivers all its steps, but no time is
  // made to pass between them.
  if (auto* manual = dynamic_cast<ManualClock*>(&Clock::current())) manual->advance(seconds);
}

std::shared_ptr<Window> pickWindow(std::shared_ptr<Window> w) {
  if (w) return w;
  if (auto key = Window::keyWindow()) return key;
  auto all = Window::windows();
  return all.empty() ? nullptr : all.back();
}

TouchList allDown() {
  TouchList out;
  for (auto& [id, t] : state().down) out.push_back(t);
  return out;
}

// The recognisers that may see a touch on `hit`: the hit view's, then its ancestors'.
void collectRecognizers(Touch& t, const std::shared_ptr<View>& hit) {
  auto& list = t.mutableRecognizers();
  for (auto v = hit; v; v = v->superview()) {
    for (const auto& gr : v->gestureRecognizers()) {
      if (!gr->isEnabled()) continue;
      // A finished recogniser that has not been reset is left out, so a new finger can't join an
      // old gesture. An active one may still gain fingers.
      if (gr->state() != GestureRecognizerState::Possible && !gr->isActive()) continue;
      if (auto d = gr->delegate(); d && !d->shouldReceiveTouch(*gr, t)) continue;
      list.push_back(gr);
    }
  }
}

enum class Phase { Began, Moved, Ended, Cancelled };

void deliver(const TouchList& touches, Phase phase) {
  if (touches.empty()) return;
  double ts = now();
  for (auto& t : touches) t->setTimestamp(ts);
  // The event carries every finger that is down, not only the changed ones. Lifted touches are
  // still among them, since finish() runs after delivery.
  Event event(Event::Type::Touches, ts, allDown());
  // Recognisers first, each once with its own touches.
  std::vector<std::shared_ptr<GestureRecognizer>> grs;
  for (auto& t : touches)
    for (auto& gr : t->gestureRecognizers())
      if (std::find(grs.begin(), grs.end(), gr) == grs.end()) grs.push_back(gr);
  for (auto& gr : grs) {
    // Checked at each turn, because the actions of an earlier recogniser may have disabled or
    // detached this one.
    if (!gr->isEnabled() || !gr->view()) continue;
    TouchList mine;
    for (auto& t : touches) {
      const auto& rs = t->gestureRecognizers();
      if (std::find(rs.begin(), rs.end(), gr) != rs.end()) mine.push_back(t);
    }
    bool finished = gr->state() == GestureRecognizerState::Failed || gr->state() == GestureRecognizerState::Cancelled ||
                    (gr->state() == GestureRecognizerState::Ended && phase != Phase::Ended);
    // Only moves are withheld from a finished recogniser. Ends and cancels still reach it, so that
    // it can stop tracking the touch.
    if (finished && phase == Phase::Moved) continue;
    switch (phase) {
      case Phase::Began:
        gr->touchesBegan(mine, event);
        break;
      case Phase::Moved:
        gr->touchesMoved(mine, event);
        break;
      case Phase::Ended:
        gr->touchesEnded(mine, event);
        break;
      case Phase::Cancelled:
        gr->touchesCancelled(mine, event);
        break;
    }
  }
  // Then the views, grouped by the view each touch hit.
  std::vector<std::shared_ptr<View>> views;
  // Views are picked after the recognisers have run, so a touch claimed during this same phase no
  // longer reaches its view.
  for (auto& t : touches)
    if (auto v = t->view(); v && t->deliversToView() && std::find(views.begin(), views.end(), v) == views.end())
      views.push_back(v);
  for (auto& v : views) {
    TouchList mine;
    for (auto& t : touches)
      if (t->view() == v && t->deliversToView()) mine.push_back(t);
    switch (phase) {
      case Phase::Began:
        v->touchesBegan(mine, &event);
        break;
      case Phase::Moved:
        v->touchesMoved(mine, &event);
        break;
      case Phase::Ended:
        v->touchesEnded(mine, &event);
        break;
      case Phase::Cancelled:
        v->touchesCancelled(mine, &event);
        break;
    }
    // The view is done with these touches. A recogniser that was waiting and recognises later then
    // finds the flag cleared and sends no cancellation after the end.
    if (phase == Phase::Ended || phase == Phase::Cancelled)
      for (auto& t : mine) t->setDeliversToView(false);
  }
}

void finish(const TouchList& touches) {
  auto& s = state();
  std::vector<std::shared_ptr<GestureRecognizer>> grs;
  for (auto& t : touches)
    for (auto& gr : t->gestureRecognizers())
      if (std::find(grs.begin(), grs.end(), gr) == grs.end()) grs.push_back(gr);
  for (auto& t : touches) {
    for (auto it = s.down.begin(); it != s.down.end(); ++it)
      if (it->second == t) {
        s.down.erase(it);
        break;
      }
  }
  // A gesture closes only when no finger left in the table lists its recogniser. Lifting one
  // finger of a pinch keeps it open; lifting the second closes it.
  for (auto& gr : grs) {
    bool stillDown = false;
    for (auto& [id, t] : s.down) {
      const auto& rs = t->gestureRecognizers();
      if (std::find(rs.begin(), rs.end(), gr) != rs.end()) stillDown = true;
    }
    if (!stillDown) gr->allTouchesEnded();
  }
  // A finished touch keeps no recogniser: a recogniser that missed the lift (its view left during
  // the touch) still holds the touch, and the two would keep each other alive.
  for (auto& t : touches) t->mutableRecognizers().clear();
}

std::shared_ptr<Touch> find(TouchId id) {
  auto& s = state();
  auto it = s.down.find(id);
  return it == s.down.end() ? nullptr : it->second;
}

}  // namespace

std::vector<TouchId> touchesDown(const std::vector<Point>& points, std::shared_ptr<Window> window) {
  std::vector<TouchId> ids;
  window = pickWindow(std::move(window));
  if (!window) return ids;
  auto& s = state();
  double t0 = now();
  TouchList began;
  for (const auto& p : points) {
    auto t = make<Touch>();
    t->setWindow(window);
    t->setLocation(p);
    t->setPhase(TouchPhase::Began);
    // Successive taps near one place count up.
    bool repeat = points.size() == 1 && s.lastTapTime >= 0 && t0 - s.lastTapTime <= 0.35 &&
                  std::hypot(p.x - s.lastTapPoint.x, p.y - s.lastTapPoint.y) <= 20;
    // For example, after a tap with count 1 lifted at 1.0 s, a touch at 1.3 s within 20 points
    // gets count 2, while one at 1.4 s exceeds the 0.35 s limit and gets 1.
    t->setTapCount(repeat ? s.lastTapCount + 1 : 1);
    // The status bar, while shown, takes a lone touch in its frame.
    bool statusBar = points.size() == 1 && StatusBar::takesTouch(p, *window);
    // Without a hit the touch has no view and no recognisers, but it is still entered in the table
    // so that it can be moved and lifted.
    auto hit = statusBar ? nullptr : window->hitTest(p, nullptr);
    t->setView(hit);
    if (hit) collectRecognizers(*t, hit);
    TouchId id = s.next++;
    if (statusBar) s.onStatusBar.insert(id);
    s.down[id] = t;
    ids.push_back(id);
    began.push_back(t);
  }
  // All fingers go out in one delivery, so a recogniser for several fingers gets them in a single
  // call.
  deliver(began, Phase::Began);
  return ids;
}

TouchId touchDown(Point p, std::shared_ptr<Window> window) {
  auto ids = touchesDown({p}, std::move(window));
  return ids.empty() ? 0 : ids.front();
}

void touchesMove(const std::vector<TouchId>& ids, const std::vector<Point>& points) {
  TouchList moved;
  // Ids and points pair up by position. Surplus entries of the longer list are ignored, and so are
  // ids that are no longer down.
  for (size_t i = 0; i < ids.size() && i < points.size(); ++i) {
    if (auto t = find(ids[i])) {
      t->moveTo(points[i]);
      t->setPhase(TouchPhase::Moved);
      moved.push_back(t);
    }
  }
  deliver(moved, Phase::Moved);
}

void touchMove(TouchId id, Point p) {
  touchesMove({id}, {p});
}

void touchesUp(const std::vector<TouchId>& ids) {
  TouchList ended;
  bool statusBarTap = false;
  for (auto id : ids)
    if (auto t = find(id)) {
      statusBarTap = statusBarTap || state().onStatusBar.erase(id) > 0;
      t->setPhase(TouchPhase::Ended);
      ended.push_back(t);
    }
  if (ended.empty()) return;
  // Only a finger that was alone at its lift starts or continues a tap sequence. The table still
  // holds the lifted finger here, hence the size of 1.
  if (ended.size() == 1 && state().down.size() == 1) {
    auto& s = state();
    s.lastTapTime = now();
    s.lastTapPoint = ended.front()->windowLocation();
    s.lastTapCount = ended.front()->tapCount();
  }
  deliver(ended, Phase::Ended);
  finish(ended);
  // Runs last, when the touch has left the table and its gestures are closed.
  if (statusBarTap) StatusBar::tap();
}

void touchUp(TouchId id) {
  touchesUp({id});
}

void touchCancel(TouchId id) {
  auto t = find(id);
  if (!t) return;
  t->setPhase(TouchPhase::Cancelled);
  // A cancelled touch must not count as a status bar tap.
  state().onStatusBar.erase(id);
  deliver({t}, Phase::Cancelled);
  finish({t});
}

std::shared_ptr<View> tap(Point p, std::shared_ptr<Window> window) {
  auto id = touchDown(p, std::move(window));
  auto t = find(id);
  // Read between down and up, because find() knows a touch only while it is down. With no window
  // the id is 0, and both this lookup and the lift do nothing.
  auto hit = t ? t->view() : nullptr;
  touchUp(id);
  return hit;
}

namespace {
// The centre of the view's part that is visible in its window, in window space.
std::optional<Point> visibleCentre(const std::shared_ptr<View>& view) {
  auto w = view ? view->window() : nullptr;
  if (!w || w->isHidden()) return std::nullopt;
  Rect r = view->convertRect(view->bounds(), nullptr);
  Rect clip = w->bounds();
  // Each clipping ancestor narrows the visible area, all in window space so that the rectangles
  // can be compared.
  for (auto v = view->superview(); v && v != w; v = v->superview())
    if (v->clipsToBounds()) clip = clip.intersection(v->convertRect(v->bounds(), nullptr));
  Rect vis = r.intersection(clip);
  // A view that is wholly clipped or off the window falls back to its full rectangle, so the point
  // may then hit something else or nothing. A view from x 0 to 100 clipped at 60 is instead
  // touched at x 80.
  if (vis.isEmpty()) vis = r;
  return vis.center();
}
}  // namespace

std::shared_ptr<View> tap(const std::shared_ptr<View>& view) {
  auto c = visibleCentre(view);
  if (!c) return nullptr;
  return tap(*c, view->window());
}

void drag(Point from, Point to, int steps, double duration, std::shared_ptr<Window> window) {
  steps = std::max(steps, 1);
  auto id = touchDown(from, std::move(window));
  if (!id) return;
  for (int i = 1; i <= steps; ++i) {
    // Time passes before each move, so each gets its own timestamp. A swipe makes 5 moves 0.02 s
    // apart, and the lift comes at the time of the last one.
    advance(duration / steps);
    double f = static_cast<double>(i) / steps;
    touchMove(id, {from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f});
  }
  touchUp(id);
}

void drag(const std::shared_ptr<View>& view, Point offset, int steps, double duration) {
  auto c = visibleCentre(view);
  if (!c) return;
  drag(*c, {c->x + offset.x, c->y + offset.y}, steps, duration, view->window());
}

void swipe(Point from, Point to, std::shared_ptr<Window> window) {
  drag(from, to, 5, 0.1, std::move(window));
}

void longPress(Point p, double duration, std::shared_ptr<Window> window) {
  auto id = touchDown(p, std::move(window));
  if (!id) return;
  // No move is sent while time passes, so the finger rests where it landed.
  advance(duration);
  touchUp(id);
}

void pinch(Point c, double fromSpan, double toSpan, int steps, std::shared_ptr<Window> window) {
  steps = std::max(steps, 1);
  // The fingers lie on a horizontal line. About x 160, a span of 100 puts them at 110 and 210;
  // going to 200 in 10 steps, the first move has span 110, at 105 and 215.
  auto at = [&](double span) { return std::vector<Point>{{c.x - span / 2, c.y}, {c.x + span / 2, c.y}}; };
  auto ids = touchesDown(at(fromSpan), std::move(window));
  for (int i = 1; i <= steps; ++i) {
    advance(0.2 / steps);
    touchesMove(ids, at(fromSpan + (toSpan - fromSpan) * i / steps));
  }
  touchesUp(ids);
}

void rotate(Point c, double span, double radians, int steps, std::shared_ptr<Window> window) {
  steps = std::max(steps, 1);
  auto at = [&](double a) {
    double dx = std::cos(a) * span / 2, dy = std::sin(a) * span / 2;
    return std::vector<Point>{{c.x - dx, c.y - dy}, {c.x + dx, c.y + dy}};
  };
  auto ids = touchesDown(at(0), std::move(window));
  for (int i = 1; i <= steps; ++i) {
    advance(0.2 / steps);
    // Each angle is worked out from the start and not from the previous step, so rounding errors
    // don't add up. The fingers stay opposite each other about the centre.
    touchesMove(ids, at(radians * i / steps));
  }
  touchesUp(ids);
}

void resetTouches() {
  std::vector<TouchId> ids;
  // The ids are copied first, because each cancel erases its entry from the table.
  for (auto& [id, t] : state().down) ids.push_back(id);
  for (auto id : ids) touchCancel(id);
}

// --- typing

namespace {
std::shared_ptr<TextInput> textInput(std::shared_ptr<Responder>& holder) {
  holder = Responder::currentFirstResponder();
  // The result shares ownership with the holder, so the responder outlives the call even if it
  // resigns. A responder that takes no text gives a null pointer here.
  return std::shared_ptr<TextInput>(holder, dynamic_cast<TextInput*>(holder.get()));
}
}  // namespace

bool type(const std::string& text) {
  std::shared_ptr<Responder> holder;
  auto in = textInput(holder);
  if (!in) return false;
  // The input is looked up once, so the remaining characters still go to it if a handler moves the
  // first responder midway. A symbol made of several code points arrives in pieces.
  for (char32_t c : text::toUtf32(text)) {
    std::u32string one(1, c);
    in->insertText(text::fromUtf32(one));
  }
  return true;
}

bool paste(const std::string& text) {
  std::shared_ptr<Responder> holder;
  auto in = textInput(holder);
  if (!in) return false;
  in->insertText(text);
  return true;
}

bool paste() {
  auto text = Pasteboard::general().string();
  // Stopping here keeps an empty insertion from reaching the text input.
  if (!text || text->empty()) return false;
  return paste(*text);
}

bool setMarkedText(const std::string& text, std::optional<Range> selectedRange) {
  std::shared_ptr<Responder> holder;
  auto in = textInput(holder);
  if (!in) return false;
  return in->setMarkedText(text, selectedRange ? *selectedRange : Range{text::length(text), 0});
}

bool unmarkText() {
  std::shared_ptr<Responder> holder;
  auto in = textInput(holder);
  return in && in->unmarkText();
}

bool deleteBackward() {
  std::shared_ptr<Responder> holder;
  auto in = textInput(holder);
  if (!in) return false;
  in->deleteBackward();
  // True means that a text input got the key, not that its text changed.
  return true;
}

bool pressReturn() {
  std::shared_ptr<Responder> holder;
  auto in = textInput(holder);
  if (!in) return false;
  in->returnKeyPressed();
  return true;
}

Rect keyboardFrame() {
  return Keyboard::defaultFrame();
}
void showKeyboard(Rect frame) {
  Keyboard::shared().show(frame);
}
void hideKeyboard() {
  Keyboard::shared().hide();
}
bool isKeyboardVisible() {
  return Keyboard::shared().isVisible();
}

void memoryWarning() {
  Application::sharedApplication().injectMemoryWarning();
}

}  // namespace kit::input
