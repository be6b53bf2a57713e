#pragma once

#include <functional>
#include <memory>
#include <string>

#include "kit/views/View.h"

namespace kit {

class Label;
class ImageView;
class Button;

enum class TableViewCellStyle : int { Default = 0, Value1 = 1, Value2 = 2, Subtitle = 3 };
enum class TableViewCellAccessoryType : int {
  None = 0,
  DisclosureIndicator = 1,
  DetailDisclosureButton = 2,
  Checkmark = 3,
  DetailButton = 4,
};
enum class TableViewCellSelectionStyle : int { None = 0, Blue = 1, Gray = 2, Default = 3 };
enum class TableViewCellEditingStyle : int { None = 0, Delete = 1, Insert = 2 };

// A row of a table: a content view that fills the row beside the accessory, the reuse
// identifier it is dequeued by, and its selection and highlight state.
class TableViewCell : public View {
 public:
  static constexpr double kAccessoryWidth = 33;

  void initWithFrame(const Rect& frame) override;
  virtual void initWithStyle(TableViewCellStyle style, const std::string& reuseIdentifier);

  TableViewCellStyle style() const { return style_; }
  const std::string& reuseIdentifier() const { return reuseIdentifier_; }
  // Called when the table hands the cell out again from its reuse pool.
  virtual void prepareForReuse() {}

  const std::shared_ptr<View>& contentView();
  // The style's labels and image view, made on first use inside the content view. Only the
  // Value1, Value2 and Subtitle styles have a detail label (null for Default).
  const std::shared_ptr<Label>& textLabel();
  const std::shared_ptr<Label>& detailTextLabel();
  const std::shared_ptr<ImageView>& imageView();
  const std::shared_ptr<View>& backgroundView() const { return backgroundView_; }
  void setBackgroundView(std::shared_ptr<View> v);
  const std::shared_ptr<View>& selectedBackgroundView() const { return selectedBackgroundView_; }
  void setSelectedBackgroundView(std::shared_ptr<View> v);

  TableViewCellAccessoryType accessoryType() const { return accessoryType_; }
  void setAccessoryType(TableViewCellAccessoryType t);
  const std::shared_ptr<View>& accessoryView() const { return accessoryView_; }
  void setAccessoryView(std::shared_ptr<View> v);
  TableViewCellSelectionStyle selectionStyle() const { return selectionStyle_; }
  void setSelectionStyle(TableViewCellSelectionStyle s) { selectionStyle_ = s; }

  bool isSelected() const { return selected_; }
  void setSelected(bool s) { setSelected(s, false); }
  virtual void setSelected(bool selected, bool animated);
  bool isHighlighted() const { return highlighted_; }
  void setHighlighted(bool h) { setHighlighted(h, false); }
  virtual void setHighlighted(bool highlighted, bool animated);
  bool isEditing() const { return editing_; }
  virtual void setEditing(bool editing, bool animated);

  EdgeInsets separatorInset() const { return separatorInset_; }
  void setSeparatorInset(EdgeInsets i) { separatorInset_ = i; }
  EdgeInsets layoutMargins() const { return layoutMargins_; }
  void setLayoutMargins(EdgeInsets m) { layoutMargins_ = m; }
  bool preservesSuperviewLayoutMargins() const { return preservesMargins_; }
  void setPreservesSuperviewLayoutMargins(bool p) { preservesMargins_ = p; }
  long indentationLevel() const { return indentationLevel_; }
  void setIndentationLevel(long l) { indentationLevel_ = l; }

  // Swipe to delete: the content slid left by `reveal` points over a red button titled `title`
  // at the right edge; 0 hides the button. The table runs `onDelete` for a tap on it.
  void setDeleteConfirmation(double reveal, const std::string& title, std::function<void()> onDelete);
  double deleteConfirmationReveal() const { return reveal_; }
  // The width the button takes when fully shown.
  double deleteConfirmationWidth(const std::string& title);
  // The red button while shown, else null.
  std::shared_ptr<Button> deleteConfirmationButton() const;

  void layoutSubviews() override;

 private:
  void makeDeleteButton(const std::string& title);

  TableViewCellStyle style_ = TableViewCellStyle::Default;
  std::string reuseIdentifier_;
  std::shared_ptr<View> contentView_, backgroundView_, selectedBackgroundView_, accessoryView_;
  std::shared_ptr<Label> textLabel_, detailTextLabel_;
  std::shared_ptr<ImageView> imageView_;
  TableViewCellAccessoryType accessoryType_ = TableViewCellAccessoryType::None;
  TableViewCellSelectionStyle selectionStyle_ = TableViewCellSelectionStyle::Default;
  bool selected_ = false, highlighted_ = false, editing_ = false;
  EdgeInsets separatorInset_{0, 15, 0, 0};
  EdgeInsets layoutMargins_{8, 8, 8, 8};
  bool preservesMargins_ = false;
  long indentationLevel_ = 0;
  double reveal_ = 0;
  std::shared_ptr<Button> deleteButton_;
  std::function<void()> onDelete_;
};

}  // namespace kit
