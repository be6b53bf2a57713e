#include "ScreenCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <opencv2/core.hpp>
#include <sstream>

#include "kit/controls/Label.h"
#include "kit/controls/TextField.h"
#include "kit/graphics/ImageCV.h"
#include "kit/graphics/Renderer.h"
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
    out.push_back({text, r, problem, &v});
  }
};

// The relative luminance of a colour (sRGB components from 0 to 1).
double luminance(double r, double g, double b) {
  auto linear = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
  return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
}

double contrastOf(double a, double b) {
  return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// The colours a label draws its text in: its runs' own, else its text colour.
std::vector<kit::Color> textColours(const kit::Label& label) {
  std::vector<kit::Color> colours;
  if (const auto& attributed = label.attributedText()) {
    for (const auto& run : attributed->runs())
      colours.push_back(run.attributes.foregroundColor.value_or(label.textColor()));
  }
  if (colours.empty()) colours.push_back(label.textColor());
  return colours;
}

// The least contrast of the label's colours with the median pixel under its text in the drawn
// picture of `base` (at `scale`); nothing when the text lies outside the picture.
std::optional<double> contrastAgainstBehind(const kit::Label& label, const kit::Rect& rect, const cv::Mat& drawn,
                                            double scale) {
  const cv::Rect area =
      cv::Rect(static_cast<int>(std::floor(rect.minX() * scale)), static_cast<int>(std::floor(rect.minY() * scale)),
               static_cast<int>(std::ceil(rect.width() * scale)), static_cast<int>(std::ceil(rect.height() * scale))) &
      cv::Rect(0, 0, drawn.cols, drawn.rows);
  if (area.area() <= 0) return std::nullopt;
  std::vector<std::pair<double, cv::Vec4b>> pixels;
  for (int y = area.y; y < area.y + area.height; ++y)
    for (int x = area.x; x < area.x + area.width; ++x) {
      const cv::Vec4b p = drawn.at<cv::Vec4b>(y, x);
      pixels.push_back({luminance(p[2] / 255.0, p[1] / 255.0, p[0] / 255.0), p});
    }
  std::nth_element(pixels.begin(), pixels.begin() + static_cast<std::ptrdiff_t>(pixels.size() / 2), pixels.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  const auto& [behind, pixel] = pixels[pixels.size() / 2];
  double least = 21;
  for (const kit::Color& c : textColours(label)) {
    // A see-through colour is drawn mixed with what lies behind it.
    const double a = c.alpha;
    auto mix = [a](double own, uint8_t under) { return a * own + (1 - a) * under / 255.0; };
    least = std::min(
        least, contrastOf(luminance(mix(c.red, pixel[2]), mix(c.green, pixel[1]), mix(c.blue, pixel[0])), behind));
  }
  return least;
}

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

::testing::AssertionResult showsReadably(const kit::View& root, const std::vector<std::string>& expected,
                                         double leastContrast) {
  auto seen = seenTexts(root);
  std::ostringstream faults;
  for (const auto& want : expected) {
    bool shown = std::any_of(seen.begin(), seen.end(),
                             [&](const SeenText& s) { return s.text.find(want) != std::string::npos; });
    if (!shown) faults << "\n  not shown: \"" << want << "\"";
  }
  // The expected texts stand out from what is drawn behind them, in one picture of the window.
  cv::Mat drawn;
  constexpr double kScale = 1;
  for (auto& s : seen) {
    if (leastContrast <= 0) break;
    const auto* label = dynamic_cast<const kit::Label*>(s.view);
    if (!label || !s.problem.empty()) continue;
    if (std::none_of(expected.begin(), expected.end(),
                     [&](const std::string& want) { return s.text.find(want) != std::string::npos; }))
      continue;
    if (drawn.empty()) {
      auto window = root.window();
      auto& base = const_cast<kit::View&>(window ? static_cast<const kit::View&>(*window) : root);
      auto picture = kit::Renderer::render(base, kScale, true);
      if (!picture) break;
      drawn = kit::uprightBGRA(*picture);
    }
    const auto least = contrastAgainstBehind(*label, s.rect, drawn, kScale);
    if (least && *least < leastContrast) {
      char text[96];
      std::snprintf(text, sizeof text, "faint against what lies behind it (contrast %.2f : 1)", *least);
      s.problem = text;
    }
  }
  for (const auto& s : seen)
    if (!s.problem.empty())
      faults << "\n  \"" << s.text << "\" at (" << s.rect.x() << ", " << s.rect.y() << ", " << s.rect.width() << " × "
             << s.rect.height() << "): " << s.problem;
  if (faults.str().empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "what a person sees does not read well:" << faults.str();
}

}  // namespace lqtest
