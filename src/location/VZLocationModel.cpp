/*
 * Hands out the one shared location model through kit::Singleton.
 */
#include "location/VZLocationModel.h"

#include "kit/core/Singleton.h"

std::shared_ptr<VZLocationModel> VZLocationModel::shareIntance() {
  return kit::Singleton<VZLocationModel>::get();
}
