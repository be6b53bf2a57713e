#pragma once

#include <memory>
#include <string>

#include "kit/lists/CollectionViewLayout.h"
#include "kit/views/View.h"

namespace kit {

// A view that a collection view places and reuses: cells and supplementary views.
class CollectionReusableView : public View {
 public:
  const std::string& reuseIdentifier() const { return reuseIdentifier_; }
  void setReuseIdentifierForCollection(const std::string& id) { reuseIdentifier_ = id; }
  virtual void prepareForReuse() {}
  virtual void applyLayoutAttributes(const CollectionViewLayoutAttributes& attributes);

 private:
  std::string reuseIdentifier_;
};

// An item of a collection view: a content view over optional background views.
class CollectionViewCell : public CollectionReusableView {
 public:
  void initWithFrame(const Rect& frame) override;

  const std::shared_ptr<View>& contentView();
  const std::shared_ptr<View>& backgroundView() const { return backgroundView_; }
  void setBackgroundView(std::shared_ptr<View> v);
  const std::shared_ptr<View>& selectedBackgroundView() const { return selectedBackgroundView_; }
  void setSelectedBackgroundView(std::shared_ptr<View> v);
  bool isSelected() const { return selected_; }
  virtual void setSelected(bool s);
  bool isHighlighted() const { return highlighted_; }
  virtual void setHighlighted(bool h);

  void layoutSubviews() override;

 private:
  std::shared_ptr<View> contentView_, backgroundView_, selectedBackgroundView_;
  bool selected_ = false, highlighted_ = false;
};

}  // namespace kit
