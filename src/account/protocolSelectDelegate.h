#pragma once

// The owner of an agreement line: asked to show the user agreement.
class protocolSelectDelegate {
 public:
  virtual ~protocolSelectDelegate() = default;
  virtual void showProtocols() = 0;
};
