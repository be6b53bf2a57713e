#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "kit/Forward.h"
#include "kit/lists/TableViewCell.h"

// A row of the search history: a clock icon, the text and a hairline under it.
class VZHistoryCell : public kit::TableViewCell {
 public:
  void initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) override;
  void layoutSubviews() override;
  // Shows the text; the index is not used.
  void fillCellWithObject(const std::string& text, int64_t index);

  const std::shared_ptr<kit::ImageView>& headView() const { return headView_; }
  const std::shared_ptr<kit::Label>& label() const { return label_; }
  const std::shared_ptr<kit::ImageView>& lineImageView() const { return lineImageView_; }

 private:
  std::shared_ptr<kit::ImageView> headView_;
  std::shared_ptr<kit::Label> label_;
  std::shared_ptr<kit::ImageView> lineImageView_;
};

// The last row of the search history: "清空历史记录", centred.
class VZClearCell : public kit::TableViewCell {
 public:
  void initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) override;
  const std::shared_ptr<kit::Label>& label() const { return label_; }

 private:
  std::shared_ptr<kit::Label> label_;
};
