/*
 * Hands out one shared start ad object whose request and download do nothing, and which gives no
 * image address and an empty file path.
 */
#include "app/VZStartAdObject.h"

#include "kit/Singleton.h"

std::shared_ptr<VZStartAdObject> VZStartAdObject::defaultAdObject() {
  return kit::Singleton<VZStartAdObject>::get([] { return kit::make<VZStartAdObject>(); });
}

void VZStartAdObject::requestNewStartAdImage() {}

void VZStartAdObject::downLoadAdImage() {}

std::optional<std::string> VZStartAdObject::imageAddressForItem(const VZAdInfoItem&) { return std::nullopt; }

std::string VZStartAdObject::addressFilePath() { return {}; }
