#include "home/VZHomeVC.h"

// The navigation-bar views and every tap of the Home tab.

void VZHomeVC::createCityView() {}
void VZHomeVC::createSearchView() {}
void VZHomeVC::createServiceButton() {}
void VZHomeVC::onServiceBtnClick() {}
void VZHomeVC::initializeWithUsersuccessBlock(std::function<void()>,
                                              std::function<void(const std::optional<kit::Error>&)>) {}
void VZHomeVC::clickFirstSectionEntryWith(long) {}
void VZHomeVC::checkUserBindStatus() {}
void VZHomeVC::showBindingController() {}
void VZHomeVC::showSelectCityController(bool) {}
void VZHomeVC::onSelectCityClick() {}
void VZHomeVC::searchHeaderTap() {}
void VZHomeVC::onPlazaCycleViewClick(long) {}
void VZHomeVC::didSelectItemAtIndexPath(kit::CollectionView&, const kit::IndexPath&) {}
void VZHomeVC::loadSubscribeListForLocals() {}
void VZHomeVC::goIntoSubscribeToHomeVC(const GoodsList&) {}
void VZHomeVC::goIntoOrderToHomeInfoVC() {}
const std::shared_ptr<kit::Button>& VZHomeVC::toTopBtn() { return toTopBtn_; }
void VZHomeVC::showTopButton(bool) {}
void VZHomeVC::scrollToTop() {}
void VZHomeVC::scrollViewDidScroll(kit::ScrollView&) {}
