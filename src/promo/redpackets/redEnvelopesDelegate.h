#pragma once

#include <memory>

#include "kit/Forward.h"

class VZRedPacketItem;

// What the red-packet chooser reports when confirmed: itself and the marked packet, or nothing.
class redEnvelopesDelegate {
 public:
  virtual ~redEnvelopesDelegate() = default;
  virtual void get(kit::ViewController& chooser, const std::shared_ptr<VZRedPacketItem>& red) {
    (void)chooser, (void)red;
  }
};
