/*
 * Makes the table itself the screen's view, with the screen as its data source and delegate. The
 * style must be given before the view is first loaded, because loadView reads it while building
 * the table.
 */
#include "ui/base/BaseTableVC.h"

#include "foundation/views/VZCells.h"
#include "kit/system/Device.h"

void BaseTableVC::initWithStyle(kit::TableViewStyle style) {
  style_ = style;
  kit::ViewController::init();
}

void BaseTableVC::loadView() {
  setView(vzcells::table(kit::Screen::main().bounds(), style_, self<BaseTableVC>(), self<BaseTableVC>()));
}

void BaseTableVC::viewDidLoad() {
  kit::ViewController::viewDidLoad();
}

void BaseTableVC::didReceiveMemoryWarning() {
  kit::ViewController::didReceiveMemoryWarning();
}

std::shared_ptr<kit::TableViewCell> BaseTableVC::cellForRowAtIndexPath(kit::TableView& tableView,
                                                                       const kit::IndexPath& indexPath) {
  return tableView.dequeueReusableCellWithIdentifier("Cell", indexPath);
}

// Looks at the view without loading it, so the result is null until the view exists.
std::shared_ptr<kit::TableView> BaseTableVC::tableView() const {
  return std::dynamic_pointer_cast<kit::TableView>(viewIfLoaded());
}
