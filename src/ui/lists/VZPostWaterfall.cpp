/*
 * Builds a ready collection view over a new waterfall layout; the layout delegate, data source and
 * delegate come in as weak pointers, so passing them here does not keep them alive and the caller
 * must own them elsewhere.
 */
#include "ui/lists/VZPostWaterfall.h"

#include "kit/lists/CollectionView.h"
#include "lq/views/WaterfallLayout.h"
#include "ui/lists/VZPostWaterFlowCell.h"

std::shared_ptr<kit::CollectionView> vzpostwaterfall::make(const kit::Rect& frame,
                                                           std::weak_ptr<lq::WaterfallLayoutDelegate> layoutDelegate,
                                                           std::weak_ptr<kit::CollectionViewDataSource> dataSource,
                                                           std::weak_ptr<kit::CollectionViewDelegate> delegate) {
  auto layout = kit::make<lq::WaterfallLayout>();
  layout->init();
  layout->setSectionInset({6, 6, 6, 6});
  layout->setHeaderHeight(0);
  layout->setFooterHeight(0);
  layout->setMinimumColumnSpacing(6);
  layout->setMinimumInteritemSpacing(6);
  layout->setColumnCount(2);
  layout->setDelegate(std::move(layoutDelegate));
  auto view = kit::make<kit::CollectionView>();
  view->initWithFrame(frame, layout);
  view->setAutoresizingMask(kit::AutoresizingFlexibleWidth | kit::AutoresizingFlexibleHeight);
  view->setBackgroundColor(kit::Color::clearColor());
  view->setAlwaysBounceVertical(true);
  // The cell class goes in under kCellIdentifier before the data source is attached, so the
  // identifier is already known when the source is first asked for a card.
  view->registerClass<VZPostWaterFlowCell>(kCellIdentifier);
  view->setDataSource(std::move(dataSource));
  view->setDelegate(std::move(delegate));
  return view;
}
