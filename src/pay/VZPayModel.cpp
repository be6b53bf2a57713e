#include "pay/VZPayModel.h"

#include "kit/core/Singleton.h"

std::shared_ptr<VZPayModel> VZPayModel::shareInstance() {
  return kit::Singleton<VZPayModel>::get();
}
