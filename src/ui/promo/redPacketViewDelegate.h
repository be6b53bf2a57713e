#pragma once

// Told of a tapped red-packet card, by its index in the packets the strip was built from.
class redPacketViewDelegate {
 public:
  virtual ~redPacketViewDelegate() = default;
  virtual void redPackeClickAtIndex(long index) { (void)index; }
};
