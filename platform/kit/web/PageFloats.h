#pragma once

// litehtml's element headers are not complete alone: its main header comes first.
#include <litehtml/litehtml.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kit {

// The floats of a box that holds them, on each side in the order of their bottoms, for the room a
// line has at a height: only the floats whose bottoms lie below it can reach it, and as the box is
// laid out from the top those are the last few placed. The engine looks through every float the
// box holds for each line and each float it places, and for a float that does not fit beside the
// others through every float again at each height where one starts or ends.
class FloatIndex {
 public:
  // Whether the index holds the box's floats as they are (as many on each side, none moved since).
  bool holds(size_t left, size_t right) const { return !stale_ && left == left_.size() && right == right_.size(); }
  // The box's floats were moved.
  void stale() { stale_ = true; }
  void rebuild(const litehtml::floated_box::vector& left, const litehtml::floated_box::vector& right);
  void add(const litehtml::floated_box& fb);

  int leftBottom() const { return leftBottom_; }
  int rightBottom() const { return rightBottom_; }
  int bottom() const { return leftBottom_ > rightBottom_ ? leftBottom_ : rightBottom_; }
  // The lowest top of the floats: a float placed after them starts no higher.
  int lastTop() const { return lastTop_; }

  // The right of the left floats beside a line at `y` (0 when none), and the left of the right
  // ones (`right` when none is left of it).
  int lineLeft(int y) const;
  int lineRight(int y, int right) const;
  // The first height from `top` on where a float starts or ends at which a line has `width` (the
  // lowest such height when none has), as the engine finds it; `top` when no float reaches it.
  int nextLineTop(int top, int width, int right) const;

 private:
  struct Entry {
    int top, bottom, edge;  // the float's margin box; edge: a left float's right, a right float's left
    int highest;            // the highest top of this float and those after it
  };
  // The edge found last on a side, at a height (a line's words ask for it one after another).
  struct Found {
    int y = 0, edge = 0;
    bool known = false;
  };
  // The floats of the side whose bottoms lie below `y`.
  static std::vector<Entry>::const_iterator reaching(const std::vector<Entry>& side, int y);

  std::vector<Entry> left_, right_;
  int leftBottom_ = 0, rightBottom_ = 0, lastTop_ = 0;
  mutable Found leftAt_, rightAt_;
  bool stale_ = true;
};

// The floats that the thread's placing of floats and finding of the room of lines looked at.
uint64_t& floatsVisitedOnThread();

}  // namespace kit
