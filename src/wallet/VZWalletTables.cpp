/*
 * Makes the uniformly styled grouped table and the blank section views.
 */
#include "wallet/VZWalletTables.h"

#include "foundation/views/UIColor+Hex.h"
#include "kit/lists/TableView.h"

namespace vzwallettable {

std::shared_ptr<kit::TableView> groupedTable(const kit::Rect& frame) {
  auto table = kit::make<kit::TableView>();
  table->initWithFrame(frame, kit::TableViewStyle::Grouped);
  table->setShowsVerticalScrollIndicator(false);
  table->setShowsHorizontalScrollIndicator(false);
  table->setSeparatorColor(colorWithHex(0xDFDFDF));
  // Both the inset and the margins are zeroed so that neither shortens the separators.
  table->setSeparatorInset({});
  table->setLayoutMargins({});
  return table;
}

std::shared_ptr<kit::View> emptyView() {
  auto view = kit::make<kit::View>();
  // Each call makes a new view, since a view can have only one superview.
  view->initWithFrame({});
  return view;
}

}  // namespace vzwallettable
