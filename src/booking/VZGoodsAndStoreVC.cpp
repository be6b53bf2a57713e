#include "booking/VZGoodsAndStoreVC.h"

#include "kit/controls/SegmentedControl.h"
#include "kit/screens/NavigationItem.h"

void VZGoodsAndStoreVC::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  topSegmentControl_ = kit::make<kit::SegmentedControl>();
  topSegmentControl_->initWithItems({"款式", "店铺"});
  topSegmentControl_->setFrame({0, 0, 140, 29});
  topSegmentControl_->setSelectedSegmentIndex(0);
  navigationItem()->setTitleView(topSegmentControl_);
}
