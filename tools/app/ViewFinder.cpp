#include "app/ViewFinder.h"

#include <functional>
#include <optional>

#include "app/HostActions.h"
#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/controls/PickerView.h"
#include "kit/controls/SegmentedControl.h"
#include "kit/controls/TextField.h"
#include "kit/controls/TextView.h"
#include "kit/system/Device.h"
#include "kit/views/Window.h"
#include "kit/web/WebView.h"

namespace apphost::viewfinder {
namespace {

bool shows(const kit::View& v, const std::string& text) {
  if (v.accessibilityLabel() == text) return true;
  if (auto* b = dynamic_cast<const kit::Button*>(&v)) {
    if (b->currentTitle() == text) return true;
  } else if (auto* l = dynamic_cast<const kit::Label*>(&v)) {
    return l->text() == text;
  } else if (auto* f = dynamic_cast<const kit::TextField*>(&v)) {
    return f->text() == text || (f->text().empty() && f->placeholder() == text);
  } else if (auto* t = dynamic_cast<const kit::TextView*>(&v)) {
    return t->text() == text;
  }
  return false;
}

// The part of the view that shows the text (its bounds, or where a web page shows it), if it does.
std::optional<kit::Rect> showsWhere(const kit::View& v, const std::string& text) {
  if (shows(v, text)) return v.bounds();
  if (auto* w = dynamic_cast<const kit::WebView*>(&v)) return w->rectOfText(text);
  // A segmented control draws its titles: the segment that shows the text.
  if (auto* s = dynamic_cast<const kit::SegmentedControl*>(&v)) {
    for (size_t i = 0; i < s->numberOfSegments(); ++i)
      if (s->titleForSegmentAtIndex(i) == text) return s->rectForSegmentAtIndex(i);
  }
  // A picker draws its wheels: the wheel whose chosen row, on the middle line, shows the text.
  if (auto* p = dynamic_cast<const kit::PickerView*>(&v)) {
    auto& picker = const_cast<kit::PickerView&>(*p);
    for (long c = 0; c < picker.numberOfComponents(); ++c) {
      const long row = picker.selectedRowInComponent(c);
      if (row < 0 || picker.titleForRow(row, c) != text) continue;
      const kit::Rect wheel = picker.rectForComponent(c);
      const double h = picker.rowHeightForComponent(c);
      return kit::Rect{wheel.x(), wheel.midY() - h / 2, wheel.width(), h};
    }
  }
  return std::nullopt;
}

// Visits the visible views front first; `match` gives the part of a view that matches (in its
// bounds' coordinates), and a match's subviews are not visited.
void visit(const std::function<std::optional<kit::Rect>(const kit::View&)>& match, std::vector<Found>& out) {
  auto windows = kit::Window::windows();
  for (auto wit = windows.rbegin(); wit != windows.rend(); ++wit) {
    const auto& window = *wit;
    kit::Rect wf = window->frame();
    std::function<void(const std::shared_ptr<kit::View>&, kit::Rect)> walk = [&](const std::shared_ptr<kit::View>& v,
                                                                                 kit::Rect clip) {
      if (v->isHidden() || v->alpha() < 0.01) return;
      kit::Rect r = v->convertRect(v->bounds(), nullptr).offsetBy(wf.x(), wf.y());
      kit::Rect vis = r.intersection(clip);
      if (v->clipsToBounds()) clip = vis;
      const auto& subs = v->subviews();
      // Front first: a view's subviews are in front of it, the last one frontmost.
      for (auto it = subs.rbegin(); it != subs.rend(); ++it) walk(*it, clip);
      if (vis.isEmpty()) return;
      if (auto part = match(*v)) {
        kit::Rect shown = v->convertRect(*part, nullptr).offsetBy(wf.x(), wf.y()).intersection(vis);
        if (shown.isEmpty()) return;
        // Drop matches inside this one (found just now, after it in the list).
        std::erase_if(out, [&](const Found& f) { return f.view->isDescendantOfView(v.get()); });
        out.push_back({v, shown});
      }
    };
    walk(window, wf.intersection(kit::Screen::main().bounds()));
  }
}

}  // namespace

std::vector<Found> showing(const std::string& text) {
  std::vector<Found> out;
  visit([&](const kit::View& v) { return showsWhere(v, text); }, out);
  return out;
}

std::vector<Found> tagged(long tag) {
  std::vector<Found> out;
  visit([&](const kit::View& v) { return v.tag() == tag ? std::optional(v.bounds()) : std::nullopt; }, out);
  return out;
}

std::vector<Found> reachable(const std::vector<Found>& found) {
  std::vector<Found> out;
  for (const auto& f : found) {
    auto window = f.view->window();
    if (!window) continue;
    kit::Point c = f.visible.center();
    if (windowForTouch(c) != window) continue;
    kit::Rect wf = window->frame();
    auto hit = window->hitTest({c.x - wf.x(), c.y - wf.y()}, nullptr);
    // Reached when the touch lands on the view, inside it, or on a container of it that has
    // nothing else in front there.
    if (!hit || hit == f.view || hit->isDescendantOfView(f.view.get()) || f.view->isDescendantOfView(hit.get()))
      out.push_back(f);
  }
  return out;
}

}  // namespace apphost::viewfinder
