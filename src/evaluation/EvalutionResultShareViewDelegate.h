#pragma once

// Told of a tap on a share target of the evaluation result page, by its index.
class EvalutionResultShareViewDelegate {
 public:
  virtual ~EvalutionResultShareViewDelegate() = default;
  // False: not implemented.
  virtual bool share(long index) { return (void)index, false; }
};
