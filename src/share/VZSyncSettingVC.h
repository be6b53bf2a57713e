#pragma once

#include "ui/base/VZBaseVC.h"

// The page of the switches that sync new posts to Weibo and QQ zone. Its own issue fills it.
class VZSyncSettingVC : public VZBaseVC {
 public:
  void viewDidLoad() override;
};
