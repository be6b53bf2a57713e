/*
 * Paints a picture of the system keyboard into a canvas, four rows of keys inside the frame that
 * kit's keyboard reports. Each call asks the shared keyboard and the first responder anew and
 * keeps nothing between calls, so a change of focus shows with the next drawing. The keyboard type
 * picks digits or letters, and all sizes are worked out from the frame, so the keys follow its
 * width and height. This is drawing alone: no key here reacts to a touch.
 */
#include "app/KeyboardPanel.h"

#include <string>
#include <vector>

#include "kit/controls/Keyboard.h"
#include "kit/controls/TextField.h"
#include "kit/controls/TextView.h"
#include "kit/graphics/GraphicsContext.h"
#include "kit/graphics/Path.h"
#include "kit/text/AttributedString.h"
#include "kit/text/Font.h"
#include "kit/views/Responder.h"

namespace apphost {
namespace {

struct Traits {
  kit::KeyboardType type = kit::KeyboardType::Default;
  kit::ReturnKeyType returnKey = kit::ReturnKeyType::Default;
};

// With no first responder, or one that is neither a text field nor a text view, both casts give
// null and the defaults stand: letters and the plain return title.
Traits focusedTraits() {
  Traits t;
  auto r = kit::Responder::currentFirstResponder();
  if (auto* f = dynamic_cast<kit::TextField*>(r.get())) {
    t.type = f->keyboardType();
    t.returnKey = f->returnKeyType();
  } else if (auto* v = dynamic_cast<kit::TextView*>(r.get())) {
    t.type = v->keyboardType();
    t.returnKey = v->returnKeyType();
  }
  return t;
}

// The three search kinds share one title. Default leaves the switch for the title at the end, as
// does any value without a case.
std::string returnTitle(kit::ReturnKeyType type) {
  switch (type) {
    case kit::ReturnKeyType::Go:
      return "前往";
    case kit::ReturnKeyType::Google:
    case kit::ReturnKeyType::Yahoo:
    case kit::ReturnKeyType::Search:
      return "搜索";
    case kit::ReturnKeyType::Join:
      return "加入";
    case kit::ReturnKeyType::Next:
      return "下一项";
    case kit::ReturnKeyType::Route:
      return "路线";
    case kit::ReturnKeyType::Send:
      return "发送";
    case kit::ReturnKeyType::Done:
      return "完成";
    case kit::ReturnKeyType::EmergencyCall:
      return "紧急呼叫";
    case kit::ReturnKeyType::Continue:
      return "继续";
    case kit::ReturnKeyType::Default:
      break;
  }
  return "换行";
}

bool isNumberPad(kit::KeyboardType type) {
  return type == kit::KeyboardType::NumberPad || type == kit::KeyboardType::PhonePad ||
         type == kit::KeyboardType::DecimalPad;
}

// The order makes the shadow: the dark shape, one point lower, is painted first and the key's face
// covers all but its bottom edge. An empty title still gives a blank key. The save and restore
// keep the fill colours from reaching the caller.
void drawKey(kit::GraphicsContext& g, const kit::Rect& r, const std::string& title, bool special, double fontSize) {
  g.save();
  g.setFillColor(kit::Color::rgb(0.53, 0.55, 0.58));  // the key's shadow under its bottom edge
  g.fillPath(kit::Path::roundedRect(r.offsetBy(0, 1), 5));
  g.setFillColor(special ? kit::Color::rgb(0.67, 0.70, 0.74) : kit::Color::whiteColor());
  g.fillPath(kit::Path::roundedRect(r, 5));
  if (!title.empty()) {
    kit::TextAttributes a;
    a.foregroundColor = kit::Color::blackColor();
    kit::TextLayoutOptions o;
    o.maxSize = r.size;
    o.alignment = kit::TextAlignment::Center;
    o.numberOfLines = 1;
    kit::Font font = kit::Font::system(fontSize);
    // The text box is one line high and centred by hand: in a key 40 high with size 22 the line is
    // 26.4, so the box starts 6.8 below the key's top.
    double lineHeight = fontSize * 1.2;
    kit::Rect box{r.x(), r.y() + (r.height() - lineHeight) / 2, r.width(), lineHeight};
    g.drawText(kit::AttributedString(title, a), box, font, o);
  }
  g.restore();
}

// A row of equal keys across the width, with room on both sides.
void drawRow(kit::GraphicsContext& g, const std::vector<std::string>& keys, double left, double width, double y,
             double keyWidth, double keyHeight, double gap) {
  // `keys` must not be empty, as the unsigned size less one would wrap. At width 320 with keys of
  // 25.4 and gaps of 6, nine keys take 276.6 and start 21.7 from the left.
  double total = keys.size() * keyWidth + (keys.size() - 1) * gap;
  double x = left + (width - total) / 2;
  for (const auto& k : keys) {
    drawKey(g, {x, y, keyWidth, keyHeight}, k, false, 22);
    x += keyWidth + gap;
  }
}

}  // namespace

void drawKeyboardPanel(kit::GraphicsContext& g) {
  auto& keyboard = kit::Keyboard::shared();
  if (!keyboard.isVisible()) return;
  const kit::Rect f = keyboard.frame();
  if (f.isEmpty()) return;
  const Traits traits = focusedTraits();
  // The early returns come before this save, so it is always matched by the restore at the end.
  g.save();
  g.clipToRect(f);
  g.setFillColor(kit::Color::rgb(0.82, 0.84, 0.86));
  g.fillRect(f);
  const double gap = 6, rowGap = 12;
  // Four gaps above the rows and 8 points at the bottom are taken off first: a panel 216 high
  // gives rows of 40, the last ending at 208.
  const double rowHeight = (f.height() - 8 - 4 * rowGap) / 4;
  double y = f.y() + rowGap;
  if (isNumberPad(traits.type)) {
    // The empty title holds the first column's place, which keeps 0 in the middle when there is no
    // decimal point.
    const std::vector<std::vector<std::string>> rows = {
        {"1", "2", "3"},
        {"4", "5", "6"},
        {"7", "8", "9"},
        {traits.type == kit::KeyboardType::DecimalPad ? "." : "", "0", "⌫"}};
    double keyWidth = (f.width() - 4 * gap) / 3;
    for (const auto& row : rows) {
      drawRow(g, row, f.x(), f.width(), y, keyWidth, rowHeight, gap);
      y += rowHeight + rowGap;
    }
  } else {
    // Ten keys have nine gaps between them and one at each side, hence eleven. The shorter rows
    // reuse this width, so their keys match the top row's.
    const double keyWidth = (f.width() - 11 * gap) / 10;
    drawRow(g, {"Q", "W", "E", "R", "T", "Y", "U", "I", "O", "P"}, f.x(), f.width(), y, keyWidth, rowHeight, gap);
    y += rowHeight + rowGap;
    drawRow(g, {"A", "S", "D", "F", "G", "H", "J", "K", "L"}, f.x(), f.width(), y, keyWidth, rowHeight, gap);
    y += rowHeight + rowGap;
    const double wide = keyWidth * 1.4;
    drawKey(g, {f.x() + gap, y, wide, rowHeight}, "⇧", true, 18);
    drawRow(g, {"Z", "X", "C", "V", "B", "N", "M"}, f.x(), f.width(), y, keyWidth, rowHeight, gap);
    drawKey(g, {f.maxX() - gap - wide, y, wide, rowHeight}, "⌫", true, 18);
    y += rowHeight + rowGap;
    // The bottom row: numbers, the globe, space, return.
    const double small = keyWidth * 1.2, ret = keyWidth * 2.4;
    double x = f.x() + gap;
    drawKey(g, {x, y, small, rowHeight}, "123", true, 15);
    x += small + gap;
    drawKey(g, {x, y, small, rowHeight}, "中", true, 15);
    x += small + gap;
    // Space takes what the fixed keys leave: at width 320 it starts at 78.96 and is 168.08 wide,
    // ending one gap before the return key.
    double spaceWidth = f.maxX() - gap - ret - gap - x;
    drawKey(g, {x, y, spaceWidth, rowHeight}, "空格", false, 15);
    drawKey(g, {f.maxX() - gap - ret, y, ret, rowHeight}, returnTitle(traits.returnKey), true, 15);
  }
  g.restore();
}

}  // namespace apphost
