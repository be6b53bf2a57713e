#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/Forward.h"
#include "kit/core/Geometry.h"

class VScrollView;
class VZSearchTagView;

// The two word lists of a search page in their scroll area: the hot words on top and the history
// below them, laid out again whenever either changes. Kept by the page that shows them.
class VZSearchWordLists {
 public:
  using Pick = std::function<void(const std::string& word)>;

  // Builds the scroll area in `host` and both lists inside it, the hot words at `hotTop`.
  void build(kit::View& host, const kit::Rect& scrollFrame, double hotTop,
             std::weak_ptr<kit::ScrollViewDelegate> scrollDelegate);
  // What a tap on a hot or a history word does (the blocks must not keep the page).
  void setHandlers(Pick hotWord, Pick historyWord);
  // The clear button of the history deletes this kind.
  void setHistoryKind(std::optional<int64_t> kind);

  // Replaces the hot words and lays out.
  void showHotWords(const std::vector<std::string>& words);
  // Shows the history words (and the line under the hot words), or hides both when there are
  // none, and lays out.
  void showHistory(const std::optional<std::vector<std::string>>& words);
  // The history under the hot words; the content as tall as both.
  void layout();
  // After the history was cleared: back to the top, no line under the hot words.
  void historyCleared();

  const std::shared_ptr<VScrollView>& contentScroll() const { return contentScroll_; }
  const std::shared_ptr<VZSearchTagView>& tagView() const { return tagView_; }
  const std::shared_ptr<VZSearchTagView>& historyView() const { return historyView_; }

 private:
  std::shared_ptr<VScrollView> contentScroll_;
  std::shared_ptr<VZSearchTagView> tagView_;
  std::shared_ptr<VZSearchTagView> historyView_;
};
