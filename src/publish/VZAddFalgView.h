#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kit/Forward.h"
#include "kit/controls/TextView.h"
#include "kit/views/View.h"

class VZBasetTextView;
class addFlagViewDelegate;

// The panel for tags of the user's own: words separated by spaces, each 2 to 16 characters, no
// more than 12 tags in all. It slides over the tag picker and hands the words to it.
class VZAddFalgView : public kit::View, public kit::TextViewDelegate {
 public:
  static constexpr int64_t kMaxTags = 12;
  static constexpr int64_t kMaxLength = 16;

  void initWithFrame(const kit::Rect& frame) override;
  void drawRect(const kit::Rect& rect) override;
  bool drawsContent() const override { return true; }

  // The words of a text: split at spaces, "#" dropped (tags travel joined by "#"), empty
  // pieces left out.
  static std::vector<std::string> wordsOf(const std::string& text);

  // The confirm button: checks the words, then hands them to the delegate and empties the text.
  void addflag();
  bool shouldChangeTextInRange(kit::TextView& textView, kit::Range range, const std::string& replacement) override;

  std::shared_ptr<addFlagViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<addFlagViewDelegate> d) { delegate_ = std::move(d); }
  const std::shared_ptr<VZBasetTextView>& inputTextView() const { return inputTextView_; }
  void setTagCount(uint64_t n) { tagCount_ = n; }
  const std::vector<std::string>& tags() const { return tags_; }
  const std::shared_ptr<kit::Label>& tipLabel() const { return tipLabel_; }
  const std::shared_ptr<kit::Button>& addBtn() const { return addBtn_; }

 private:
  std::weak_ptr<addFlagViewDelegate> delegate_;
  std::shared_ptr<VZBasetTextView> inputTextView_;
  uint64_t tagCount_ = 0;
  std::vector<std::string> tags_;
  std::shared_ptr<kit::Label> tipLabel_;
  std::shared_ptr<kit::Button> addBtn_;
};
