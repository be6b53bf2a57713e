/*
 * Builds the list, cells and section headers that the place chooser screens share. makeTable adds
 * the list to the screen's view and makes the screen its source, after which the screen's own
 * table methods call cell for their rows. The functions keep no state, so the caller holds on to
 * the returned table.
 */
#include "location/VZPlaceChooserLook.h"

#include "foundation/values/VZSystemVersion.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZLabel.h"
#include "kit/controls/Label.h"
#include "kit/lists/TableView.h"
#include "kit/lists/TableViewCell.h"
#include "kit/screens/ViewController.h"
#include "kit/system/Device.h"

namespace vzplacechooser {

// The screen has to be held by a shared pointer and implement both table interfaces, because a
// failed cast below sets a null delegate or data source.
std::shared_ptr<kit::TableView> makeTable(kit::ViewController& screen, double rowHeight) {
  auto view = screen.view();
  const double width = view->bounds().size.width, height = kit::Screen::main().bounds().size.height;
  const bool modern = vzsystem::isSystem7OrLater();
  auto table = kit::make<kit::TableView>();
  // From system 7 the list starts at the top of the view; before that it starts 50 points down and
  // is 50 shorter, so a 480-point screen gives a height of 430.
  table->initWithFrame(modern ? kit::Rect{0, 0, width, height} : kit::Rect{0, 50, width, height - 50},
                       kit::TableViewStyle::Grouped);
  // The empty header moves the first section 64 points down, out from under the bars the list now
  // runs beneath, and scrolls away with the content.
  if (modern) {
    auto top = kit::make<kit::View>();
    top->initWithFrame({0, 0, width, 64});
    table->setTableHeaderView(top);
  }
  table->setBackgroundColor(kit::Color::clearColor());
  // A grouped list brings its own background view, which would hide the clear colour.
  table->setBackgroundView(nullptr);
  table->setSeparatorColor(kit::Color::rgb(240 / 255.0, 213 / 255.0, 213 / 255.0));
  table->setRowHeight(rowHeight);
  table->setScrollEnabled(true);
  table->setDelegate(std::dynamic_pointer_cast<kit::TableViewDelegate>(screen.self<kit::ViewController>()));
  table->setDataSource(std::dynamic_pointer_cast<kit::TableViewDataSource>(screen.self<kit::ViewController>()));
  view->addSubview(table);
  return table;
}

std::shared_ptr<kit::TableViewCell> cell(kit::TableView& table, const std::string& text) {
  auto cell = table.dequeueReusableCellWithIdentifier("Cell");
  // Font, colour and selection style are the same for each row, so they are set once, when the
  // cell is made.
  if (!cell) {
    cell = kit::make<kit::TableViewCell>();
    cell->initWithStyle(kit::TableViewCellStyle::Default, "Cell");
    cell->setSelectionStyle(kit::TableViewCellSelectionStyle::Gray);
    cell->textLabel()->setFont(vzfont::appFont(15));
    cell->textLabel()->setTextColor(kit::Color::rgb(73 / 255.0, 68 / 255.0, 66 / 255.0));
  }
  // A reused cell still carries its last row's state, so the accessory and the text are set on
  // each call.
  cell->setAccessoryType(kit::TableViewCellAccessoryType::None);
  cell->textLabel()->setText(text);
  return cell;
}

// The label is inset 15 points on both sides: a 320-point table gives it 290.
std::shared_ptr<kit::View> header(kit::TableView& table, const std::string& text) {
  auto view = kit::make<kit::View>();
  view->initWithFrame({0, 0, table.bounds().size.width, 30});
  auto label = vzlabel::make({15, 0, table.bounds().size.width - 30, 30}, 13, 0x666666);
  label->setText(text);
  view->addSubview(label);
  return view;
}

}  // namespace vzplacechooser
