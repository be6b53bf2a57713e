#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "kit/controls/TextField.h"
#include "kit/graphics/Image.h"
#include "kit/screens/NavigationBar.h"
#include "kit/views/View.h"

namespace kit {

class Button;
class SearchBar;

enum class SearchBarIcon { Search = 0, Clear = 1 };

// Every operation is optional (the defaults do nothing, or allow).
class SearchBarDelegate {
 public:
  virtual ~SearchBarDelegate() = default;
  // False: no editing and no keyboard.
  virtual bool searchBarShouldBeginEditing(SearchBar&) { return true; }
  virtual void searchBarTextDidBeginEditing(SearchBar&) {}
  virtual void searchBarTextDidEndEditing(SearchBar&) {}
  // The user's changes: typing, marked text, paste and the clear button (""); not setText.
  virtual void searchBarTextDidChange(SearchBar&, const std::string& text) { (void)text; }
  // The return key ("search").
  virtual void searchBarSearchButtonClicked(SearchBar&) {}
  // Only reported: the bar does not resign by itself.
  virtual void searchBarCancelButtonClicked(SearchBar&) {}
};

// A search field on a bar background, with a cancel button while it shows. The first subview is
// the content view, holding in order the background view, the search field and the cancel button
// while shown; owners restyle them there (a field frame set by code is kept by later layouts, and
// removing the background view leaves the bar transparent).
class SearchBar : public View {
 public:
  SearchBar();
  void initWithFrame(const Rect& frame) override;

  std::shared_ptr<SearchBarDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<SearchBarDelegate> d) { delegate_ = std::move(d); }

  const std::shared_ptr<View>& contentView() const { return content_; }
  const std::shared_ptr<View>& backgroundView() const { return background_; }
  const std::shared_ptr<TextField>& searchField() const { return field_; }
  // The cancel button ("取消" in the tint colour); a subview of the content view while shown.
  const std::shared_ptr<Button>& cancelButton() const { return cancel_; }

  const std::string& text() const { return field_->text(); }
  void setText(const std::string& t) { field_->setText(t); }
  const std::string& placeholder() const { return field_->placeholder(); }
  void setPlaceholder(const std::string& p) { field_->setPlaceholder(p); }
  bool showsCancelButton() const { return showsCancel_; }
  void setShowsCancelButton(bool show) { setShowsCancelButton(show, false); }
  void setShowsCancelButton(bool show, bool animated);
  BarStyle barStyle() const { return barStyle_; }
  void setBarStyle(BarStyle s);
  std::optional<Color> barTintColor() const { return barTint_; }
  void setBarTintColor(std::optional<Color> c);
  TextAutocapitalizationType autocapitalizationType() const { return field_->autocapitalizationType(); }
  void setAutocapitalizationType(TextAutocapitalizationType t) { field_->setAutocapitalizationType(t); }
  TextAutocorrectionType autocorrectionType() const { return field_->autocorrectionType(); }
  void setAutocorrectionType(TextAutocorrectionType t) { field_->setAutocorrectionType(t); }

  // The icons of the field by state (the normal state's image stands for the others).
  ImagePtr imageForSearchBarIcon(SearchBarIcon icon, unsigned state) const;
  void setImage(ImagePtr image, SearchBarIcon icon, unsigned state);

  bool canBecomeFirstResponder() const override { return field_->canBecomeFirstResponder(); }
  bool becomeFirstResponder() override { return field_->becomeFirstResponder(); }
  bool resignFirstResponder() override { return field_->resignFirstResponder(); }
  bool isFirstResponder() const override { return field_->isFirstResponder(); }

  void layoutSubviews() override;
  Size sizeThatFits(Size size) const override;

 private:
  class Field;
  class FieldDelegate;
  friend class FieldDelegate;
  void updateBackground();
  void cancelTapped();

  std::weak_ptr<SearchBarDelegate> delegate_;
  std::shared_ptr<View> content_, background_;
  std::shared_ptr<TextField> field_;
  std::shared_ptr<Button> cancel_;
  std::shared_ptr<FieldDelegate> fieldDelegate_;
  std::map<std::pair<SearchBarIcon, unsigned>, ImagePtr> icons_;
  std::optional<Rect> laidFieldFrame_;
  bool showsCancel_ = false;
  BarStyle barStyle_ = BarStyle::Default;
  std::optional<Color> barTint_;
};

}  // namespace kit
