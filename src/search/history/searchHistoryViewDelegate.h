#pragma once

#include <cstdint>
#include <string>

// The owner of a search history list. Every operation is optional.
class searchHistoryViewDelegate {
 public:
  virtual ~searchHistoryViewDelegate() = default;
  // A history row was tapped: its text and the list's kind.
  virtual void didSelectedHistory(const std::string& text, int64_t searchType) { (void)text, (void)searchType; }
  virtual void scrollViewDidScroll() {}
  // A header tab was chosen (0 "帖子", 1 "个人").
  virtual void didSelectedResultIndex(int64_t index) { (void)index; }
  // The clear row was tapped, before the confirmation shows.
  virtual void clearHistory() {}
};
