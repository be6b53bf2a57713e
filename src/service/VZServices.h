#pragma once

#include <memory>

#include "kit/core/Make.h"

// What a screen does to have its services.
namespace vzservices {

// The service in `slot`, made (kit::make) and initialised (init()) the first time it is asked
// for; a service that is there already is kept.
template <class Service>
const std::shared_ptr<Service>& madeOnce(std::shared_ptr<Service>& slot) {
  if (!slot) {
    slot = kit::make<Service>();
    slot->init();
  }
  return slot;
}

}  // namespace vzservices
