#include "ScreenCheck.h"

#include <algorithm>
#include <sstream>

#include "kit/controls/Label.h"
#include "kit/controls/TextField.h"
#include "kit/lists/ScrollView.h"
#include "kit/text/TextMeasurer.h"
#include "kit/views/View.h"
#include "kit/views/Window.h"

namespace lqtest {
namespace {

constexpr double kSlack = 0.5;  // points of rounding allowed at every edge

bool inside(const kit::Rect& inner, const kit::Rect& outer) {
  return inner.minX() >= outer.minX() - kSlack && inner.maxX() <= outer.maxX() + kSlack &&
         inner.minY() >= outer.minY() - kSlack && inner.maxY() <= outer.maxY() + kSlack;
}

bool meets(const kit::Rect& a, const kit::Rect& b) {
  return a.minX() < b.maxX() - kSlack && b.minX() < a.maxX() - kSlack && a.minY() < b.maxY() - kSlack &&
         b.minY() < a.maxY() - kSlack;
}

// Where the label draws its text within its bounds: its measured size, placed by the alignment.
kit::Rect drawnTextRect(const kit::Label& label) {
  kit::Rect b = label.bounds();
  kit::Rect r = label.textRectForBounds(b, label.numberOfLines());
  double x = b.x();
  if (label.textAlignment() == kit::TextAlignment::Center) x += (b.width() - r.width()) / 2;
  if (label.textAlignment() == kit::TextAlignment::Right) x += b.width() - r.width();
  return {x, r.y(), r.width(), r.height()};
}

// Whether the label's own frame cuts its text: a line wider than the frame, more lines than the
// label may show, or (with no line limit) more lines than its height holds.
bool cutByFrame(const kit::Label& label) {
  kit::Rect b = label.bounds();
  kit::Font font = label.font().withSize(label.displayedFontSize());
  int lines = label.numberOfLines();
  kit::Size limit{b.width(), lines == 0 ? b.height() : 0};
  auto m = kit::TextMeasurer::current().measure(label.displayedText(), font, label.layoutOptions(limit, lines));
  return m.truncated || std::ceil(m.size.width) > b.width() + kSlack;
}

struct Walk {
  const kit::View* base = nullptr;  // the coordinates texts are given in
  kit::Rect screen;
  std::vector<SeenText> out;

  void visit(const kit::View& v, std::vector<const kit::View*>& chain) {
    if (v.isHidden() || v.alpha() < 0.01) return;
    chain.push_back(&v);
    std::string text;
    kit::Rect local;
    std::string problem;
    if (auto* label = dynamic_cast<const kit::Label*>(&v)) {
      text = label->text();
      local = drawnTextRect(*label);
      if (!text.empty() && cutByFrame(*label)) problem = "cut off by its own frame";
    } else if (auto* field = dynamic_cast<const kit::TextField*>(&v)) {
      text = field->text().empty() ? field->placeholder() : field->text();
      local = field->bounds();
    }
    if (!text.empty()) see(v, chain, text, local, problem);
    for (const auto& sub : v.subviews()) visit(*sub, chain);
    chain.pop_back();
  }

  void see(const kit::View& v, const std::vector<const kit::View*>& chain, const std::string& text,
           const kit::Rect& local, std::string problem) {
    kit::Rect r = v.convertRect(local, base);
    // Each clipping ancestor (and the screen) either shows the text whole, cuts it, or hides it.
    // Inside a scroll view, a partly shown text is content scrolled to the edge.
    bool scrolled = false;
    for (size_t i = chain.size(); i-- > 0;) {
      const kit::View* a = chain[i];
      if (a != &v && dynamic_cast<const kit::ScrollView*>(a)) scrolled = true;
      if (a == &v || !a->clipsToBounds()) continue;
      kit::Rect clip = a->convertRect(a->bounds(), base);
      if (!meets(r, clip)) return;
      if (!inside(r, clip) && !scrolled && problem.empty()) problem = "cut off by a clipping superview";
    }
    if (!meets(r, screen)) return;
    if (!inside(r, screen) && !scrolled && problem.empty()) problem = "cut off by the screen";
    if (text.find("(null)") != std::string::npos) problem = "reads \"(null)\"";
    out.push_back({text, r, problem});
  }
};

}  // namespace

std::vector<SeenText> seenTexts(const kit::View& root) {
  Walk walk;
  auto window = root.window();
  walk.base = window ? window.get() : &root;
  walk.screen = walk.base->bounds();
  std::vector<const kit::View*> chain;
  for (auto p = root.superview(); p; p = p->superview()) chain.insert(chain.begin(), p.get());
  walk.visit(root, chain);
  return walk.out;
}

::testing::AssertionResult showsReadably(const kit::View& root, const std::vector<std::string>& expected) {
  auto seen = seenTexts(root);
  std::ostringstream faults;
  for (const auto& want : expected) {
    bool shown = std::any_of(seen.begin(), seen.end(),
                             [&](const SeenText& s) { return s.text.find(want) != std::string::npos; });
    if (!shown) faults << "\n  not shown: \"" << want << "\"";
  }
  for (const auto& s : seen)
    if (!s.problem.empty())
      faults << "\n  \"" << s.text << "\" at (" << s.rect.x() << ", " << s.rect.y() << ", " << s.rect.width() << " × "
             << s.rect.height() << "): " << s.problem;
  if (faults.str().empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "what a person sees does not read well:" << faults.str();
}

}  // namespace lqtest
