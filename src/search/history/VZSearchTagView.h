#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/Forward.h"
#include "kit/views/View.h"

// Search words as rounded buttons flowing left to right in wrapping rows under a small heading:
// the hot words of a kind ("热门搜索"), or the search history ("历史搜索") with a button that
// clears it. The view sets its own height to fit its words; its screen places what follows.
class VZSearchTagView : public kit::View {
 public:
  // Called with the tapped word's button (its title is the word).
  using Handle = std::function<void(kit::Button& button)>;

  void initWithFrame(const kit::Rect& frame) override;

  // Above 4 (compared unsigned) the view shows the history; 0 to 4 hot words. Screens use 4 (or
  // 1) for hot words and 100 for the history.
  int32_t searchType() const { return searchType_; }
  void setSearchType(int32_t type);
  // The history kind (a DBManager kind) that the clear button deletes; none deletes nothing.
  const std::optional<int64_t>& historyKind() const { return historyKind_; }
  void setHistoryKind(std::optional<int64_t> kind) { historyKind_ = kind; }

  const std::vector<std::string>& searchTags() const { return searchTags_; }
  // Replaces the word buttons and lays the view out; nothing stops at the buttons' removal, an
  // empty list keeps the height, the line and the clear button where they were.
  void setSearchTags(const std::optional<std::vector<std::string>>& tags);
  // An empty block keeps the previous one.
  void setHandle(Handle handle);

  const std::shared_ptr<kit::View>& bottomLine();
  // History only (nullptr for a hot-word view).
  const std::shared_ptr<kit::Button>& clearButton() const { return clearButton_; }
  const std::vector<std::shared_ptr<kit::Button>>& tagButtons() const { return tagButtons_; }
  const std::shared_ptr<kit::Label>& titleLabel() const { return titleLabel_; }
  const std::shared_ptr<kit::ImageView>& iconView() const { return iconView_; }

  void tagButtonSelected(kit::Button& button);
  // Asks "确定要删除历史记录吗？"; on "确定" deletes the history kind, hides the view and posts
  // "ClearSearchHistory".
  void clearHistorys();

 private:
  void makeClearButton();

  int32_t searchType_ = 0;
  bool isHistory_ = false;
  std::optional<int64_t> historyKind_;
  std::vector<std::string> searchTags_;
  Handle handle_;
  std::shared_ptr<kit::View> bottomLine_;
  std::shared_ptr<kit::Button> clearButton_;
  std::shared_ptr<kit::ImageView> iconView_;
  std::shared_ptr<kit::Label> titleLabel_;
  std::vector<std::shared_ptr<kit::Button>> tagButtons_;
};
