#include "ui/routes/VZLocationRoutes.h"

#include "kit/screens/NavigationController.h"
#include "location/VZSelectCityViewController.h"
#include "ui/VZRoutes.h"

std::shared_ptr<kit::ViewController> VZRoutes::selectCity(int64_t cityType,
                                                          std::weak_ptr<selectCityViewDelegate> delegate) {
  auto chooser = kit::make<VZSelectCityViewController>();
  chooser->initWithShowBackButton(true);
  chooser->setDelegate(std::move(delegate));
  chooser->setCityType(cityType);
  return navigationController(chooser);
}
