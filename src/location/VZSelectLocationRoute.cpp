/*
 * Builds the province chooser with its list already filled; callback screen and delegate are both
 * held weakly, so the caller must keep them alive.
 */
#include "location/VZSelectLocationController.h"
#include "ui/routes/VZLocationRoutes.h"

std::shared_ptr<kit::ViewController> VZRoutes::selectLocation(const std::shared_ptr<kit::ViewController>& callbackView,
                                                              std::weak_ptr<seleectLocationDelegate> delegate) {
  auto page = kit::make<VZSelectLocationController>();
  page->initWithCallbackView(callbackView);
  page->setDelegate(std::move(delegate));
  return page;
}
