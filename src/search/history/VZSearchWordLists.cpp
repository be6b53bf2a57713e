/*
 * Stacks two VZSearchTagView lists in one scroll area. build must run before the other methods
 * here, since they use the views it makes without a check. When words change, the list concerned
 * sets its own height first, and layout then moves the history below the hot words and sizes the
 * scroll content.
 */
#include "search/history/VZSearchWordLists.h"

#include "kit/controls/Button.h"
#include "search/history/VZSearchTagView.h"
#include "ui/lists/VScrollView.h"

namespace {
constexpr int32_t kHotWords = 4, kHistory = 100;
}

void VZSearchWordLists::build(kit::View& host, const kit::Rect& scrollFrame, double hotTop,
                              std::weak_ptr<kit::ScrollViewDelegate> scrollDelegate) {
  const double width = scrollFrame.width();
  contentScroll_ = VScrollView::content(scrollFrame);
  contentScroll_->setDelegate(std::move(scrollDelegate));
  host.addSubview(contentScroll_);

  tagView_ = kit::make<VZSearchTagView>();
  tagView_->initWithFrame({0, hotTop, width, 100});
  tagView_->setSearchType(kHotWords);
  contentScroll_->addSubview(tagView_);
  historyView_ = kit::make<VZSearchTagView>();
  historyView_->initWithFrame({0, tagView_->frame().maxY(), width, 100});
  historyView_->setSearchType(kHistory);
  contentScroll_->addSubview(historyView_);
}

void VZSearchWordLists::setHandlers(Pick hotWord, Pick historyWord) {
  // The wrapping block is never empty, so it replaces the list's earlier handler even when the
  // given Pick is empty; a tap then does nothing.
  tagView_->setHandle([hotWord = std::move(hotWord)](kit::Button& button) {
    if (hotWord) hotWord(button.currentTitle().value_or(""));
  });
  historyView_->setHandle([historyWord = std::move(historyWord)](kit::Button& button) {
    if (historyWord) historyWord(button.currentTitle().value_or(""));
  });
}

void VZSearchWordLists::setHistoryKind(std::optional<int64_t> kind) {
  historyView_->setHistoryKind(kind);
}

void VZSearchWordLists::showHotWords(const std::vector<std::string>& words) {
  tagView_->setSearchTags(words);
  layout();
}

void VZSearchWordLists::showHistory(const std::optional<std::vector<std::string>>& words) {
  // A missing list and an empty one are treated alike. The old words stay in the hidden view.
  const bool any = words && !words->empty();
  historyView_->setHidden(!any);
  tagView_->bottomLine()->setHidden(!any);
  if (any) historyView_->setSearchTags(*words);
  layout();
}

void VZSearchWordLists::layout() {
  kit::Rect frame = historyView_->frame();
  frame.origin.y = tagView_->frame().maxY();
  historyView_->setFrame(frame);
  // A hidden history adds no height: with hot words ending at 125 and a history 150 high, the
  // content is 275 tall, or 125 when it is hidden.
  const double bottom = historyView_->isHidden() ? tagView_->frame().maxY() : historyView_->frame().maxY();
  contentScroll_->setContentSize({contentScroll_->bounds().width(), bottom});
}

void VZSearchWordLists::historyCleared() {
  // The resting position at the top is minus the inset, so an inset of 64 scrolls to -64.
  contentScroll_->setContentOffset({0, -contentScroll_->contentInset().top}, true);
  tagView_->bottomLine()->setHidden(true);
}
