#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "kit/Forward.h"
#include "kit/controls/Label.h"

namespace lq {

// A label that counts from the value it shows to a new one: over the duration, on the main run
// loop's clock, it prints each intermediate whole value with its format, easing out towards the
// end, and finally the target itself, exactly. Values are whole numbers (money counts in fen); the
// format turns one into the text shown. The count stops when the label leaves its window or is
// destroyed; a new count replaces a running one and starts from the value shown at that moment.
class CountingLabel : public kit::Label {
 public:
  using Format = std::function<std::string(int64_t value)>;
  // Steps per second of a count.
  static constexpr double kStepsPerSecond = 30;

  ~CountingLabel() override;

  // Prints a value as the text; none prints the decimal number.
  const Format& format() const { return format_; }
  void setFormat(Format format);

  // Shows the value at once, stopping a running count.
  void setValue(int64_t value);
  // The value shown now.
  int64_t currentValue() const { return current_; }
  // The value the running count ends on (the value shown when none runs).
  int64_t targetValue() const { return counting() ? to_ : current_; }
  bool counting() const { return timer_ != nullptr; }

  void countFrom(int64_t from, int64_t to, double duration);
  void countFromCurrentValueTo(int64_t to, double duration);

  void didMoveToWindow() override;

 private:
  void step();
  void stop();
  void show(int64_t value);

  Format format_;
  int64_t current_ = 0;
  int64_t from_ = 0;
  int64_t to_ = 0;
  double start_ = 0;
  double duration_ = 0;
  std::shared_ptr<kit::Timer> timer_;
};

}  // namespace lq
