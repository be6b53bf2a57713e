#pragma once

#include <memory>
#include <optional>
#include <string>

#include "kit/Forward.h"
#include "kit/views/View.h"

class VZNewPostDetail1Item;

// A post's text under the author bar, with the topic line "[话题]…" above it for a topic post.
// The text shown ends before its first "$".
class VZDetailContentView : public kit::View {
 public:
  void initWithFrame(const kit::Rect& frame) override;
  void fillDetailContent(const std::optional<std::string>& text, const std::shared_ptr<VZNewPostDetail1Item>& post);
  // The height the page reserves for the text (measured at 15 points within the screen less 30);
  // 0 for no text and no topic line.
  static double heightForDetailContent(const std::optional<std::string>& text,
                                       const std::shared_ptr<VZNewPostDetail1Item>& post);
  void layoutSubviews() override;

  // The text before the first "$"; a blank text as it is.
  static std::string cutAtDollar(const std::optional<std::string>& text);
  // "[话题]" and the topic title without blanks.
  static std::string topicLine(const VZNewPostDetail1Item& post);

  const std::shared_ptr<kit::Label>& lblContent() const { return lblContent_; }
  const std::shared_ptr<kit::Label>& lblTopic() const { return lblTopic_; }
  const std::optional<std::string>& content() const { return content_; }
  const std::shared_ptr<VZNewPostDetail1Item>& item() const { return item_; }

 private:
  bool isTopic() const;
  std::shared_ptr<kit::Label> lblContent_, lblTopic_;
  std::optional<std::string> content_;
  std::shared_ptr<VZNewPostDetail1Item> item_;
};
