#include "ui/popups/VZPopMenu.h"

#include "ui/popups/PopMenuAnimation.h"

void VZPopMenu::initWithPoint(kit::Point point, std::vector<std::string> titles, std::vector<std::string> images) {
  initWithFrame({});
  showPoint_ = point;
  titleArray_ = std::move(titles);
  imageArray_ = std::move(images);
  setFrame(getViewFrame());
  addSubview(tableView());
}

const std::shared_ptr<kit::TableView>& VZPopMenu::tableView() {
  if (!tableView_) tableView_ = popmenu::makeRowsTable(tableFrame(frame()), rowHeight(), self<VZPopMenu>());
  return tableView_;
}

int64_t VZPopMenu::numberOfRowsInSection(kit::TableView&, int64_t) {
  return static_cast<int64_t>(titleArray_.size());
}

void VZPopMenu::willDisplayCell(kit::TableView&, kit::TableViewCell& cell, const kit::IndexPath&) {
  cell.setBackgroundColor(kit::Color::clearColor());
}

void VZPopMenu::didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& ip) {
  table.deselectRowAtIndexPath(ip, false);
  auto keep = self<VZPopMenu>();
  if (selectRowAtIndex_) selectRowAtIndex_(ip.row);
  dismiss(true);
}

void VZPopMenu::present(kit::View& window, std::function<void()> grown) {
  auto weak = weakSelf<VZPopMenu>();
  auto backdrop = popmenu::makeBackdrop([weak] {
    if (auto self = weak.lock()) self->dismiss();
  });
  handerView_ = backdrop;
  backdrop->addSubview(self<VZPopMenu>());
  window.addSubview(backdrop);
  popmenu::growOutOfPoint(*this, *backdrop, showPoint_, getViewFrame(), std::move(grown));
}

void VZPopMenu::dismiss() {
  dismiss(true);
}

void VZPopMenu::dismiss(bool animated) {
  popmenu::close(*this, handerView_.lock(), animated);
}
