#pragma once

// The host of the reward card: asked to share the reward packet. An operation the host does not
// answer returns false ("not handled").
class customDelegate {
 public:
  virtual ~customDelegate() = default;
  virtual bool shareRedForPaySuccee() { return false; }
};
