#pragma once

// The host of the reward card (src/promo): asked to share the reward packet; the pay result page
// answers it. An operation the host does not
// answer returns false ("not handled").
class customDelegate {
 public:
  virtual ~customDelegate() = default;
  virtual bool shareRedForPaySuccee() { return false; }
};
