/*
 * Drives a pager through a fixed sequence of arrived and failed loads and checks that a failure
 * leaves the page counter where it was, so the retry asks for the same page again. The steps share
 * one pager, so each row's expected values build on the rows before it.
 */
#include "ui/base/VZListPager.h"

#include <gtest/gtest.h>

namespace {

TEST(ListPager, TheCounterMovesOnlyWhenItsPageArrived) {
  vzlist::Pager pager;  // pages count from 1
  EXPECT_EQ(pager.pageToLoad(true), 1);
  EXPECT_EQ(pager.pageToLoad(false), 1) << "a load-more before any page asks for the first";

  enum Event { Arrived, Failed };
  struct Step {
    Event event;
    bool isHeader;
    std::size_t count;
    int64_t page, next;
    bool more;
    const char* why;
  } steps[] = {
      {Arrived, true, 20, 1, 2, true, "a first page"},
      {Failed, false, 0, 1, 2, true, "a failed next page: the same page again"},
      {Failed, false, 0, 1, 2, true, "and again"},
      {Arrived, false, 20, 2, 3, true, "the next page arrived"},
      {Failed, true, 0, 2, 3, true, "a failed refresh moves nothing"},
      {Arrived, false, 0, 3, 4, false, "an empty page that arrived: no more data"},
      {Arrived, true, 5, 1, 2, true, "a first page starts over"},
      {Arrived, true, 0, 1, 2, false, "an empty first page: no more data"},
  };
  for (const auto& s : steps) {
    if (s.event == Arrived)
      pager.pageArrived(s.isHeader, s.count);
    else
      pager.pageFailed(s.isHeader, nullptr);
    EXPECT_EQ(pager.page(), s.page) << s.why;
    EXPECT_EQ(pager.pageToLoad(false), s.next) << s.why;
    EXPECT_EQ(pager.pageToLoad(true), 1) << s.why;
    EXPECT_EQ(pager.hasMoreData(), s.more) << s.why;
  }

  // Setting the first page also drops earlier progress: the last step left page 1 and no more
  // data, yet both requests now give 0 and more data is expected.
  pager.setFirstPage(0);
  EXPECT_EQ(pager.pageToLoad(true), 0);
  EXPECT_EQ(pager.pageToLoad(false), 0);
  EXPECT_TRUE(pager.hasMoreData());
}

}  // namespace
