#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/controls/Alert.h"

namespace kit {

class ActionSheet;

class ActionSheetDelegate {
 public:
  virtual ~ActionSheetDelegate() = default;
  virtual void clickedButtonAtIndex(ActionSheet&, long index) { (void)index; }
  virtual void willPresentActionSheet(ActionSheet&) {}
  virtual void didPresentActionSheet(ActionSheet&) {}
  virtual void willDismissWithButtonIndex(ActionSheet&, long index) { (void)index; }
  virtual void didDismissWithButtonIndex(ActionSheet&, long index) { (void)index; }
  virtual void actionSheetCancel(ActionSheet&) {}
};

// A sheet of choices rising from the bottom. Made with initWithTitle, buttons are numbered as the
// platform numbers them: the destructive button first, then the others, the cancel button last.
class ActionSheet : public Alert {
 public:
  virtual void initWithTitle(const std::optional<std::string>& title, std::weak_ptr<ActionSheetDelegate> delegate,
                             const std::optional<std::string>& cancelButtonTitle,
                             const std::optional<std::string>& destructiveButtonTitle,
                             const std::vector<std::string>& otherButtonTitles);

  std::shared_ptr<ActionSheetDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<ActionSheetDelegate> d) { delegate_ = std::move(d); }
  long destructiveButtonIndex() const { return destructiveButtonIndex_; }
  void setDestructiveButtonIndex(long i) { destructiveButtonIndex_ = i; }
  long firstOtherButtonIndex() const;

  // The view is kept only as where the sheet was asked to show.
  void showInView(const std::shared_ptr<View>& view);
  std::shared_ptr<View> shownInView() const { return shownIn_.lock(); }

 protected:
  void willPresent() override;
  void didPresent() override;
  void clicked(long index) override;
  void willDismiss(long index) override;
  void didDismiss(long index) override;
  void buildBox() override;

 private:
  std::weak_ptr<ActionSheetDelegate> delegate_;
  long destructiveButtonIndex_ = -1;
  std::weak_ptr<View> shownIn_;
};

}  // namespace kit
