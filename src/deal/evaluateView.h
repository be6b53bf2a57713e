#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "kit/Forward.h"
#include "kit/views/View.h"

// The "评价" row of a deal: the number of evaluations and an arrow; a tap runs the handler.
class evaluateView : public kit::View {
 public:
  using Handler = std::function<void(evaluateView&)>;
  static constexpr double kHeight = 40;

  // The row is 40 high whatever the frame's height; the count shows as "%ld条".
  void initWithFrame(const kit::Rect& frame, int64_t count, Handler handler);
  using kit::View::initWithFrame;
  void showEvaluate();

  int64_t count() const { return count_; }
  void setCount(int64_t c) { count_ = c; }
  const std::shared_ptr<kit::Label>& countLabel() const { return countLabel_; }

 private:
  int64_t count_ = 0;
  std::shared_ptr<kit::Label> countLabel_;
  Handler handler_;
};
