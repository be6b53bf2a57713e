#pragma once

#include <memory>
#include <vector>

#include "kit/Forward.h"
#include "kit/controls/PickerView.h"
#include "kit/views/View.h"
#include "wallet/security/VZSecurityViewDelegates.h"

class VZSecurityIssueItem;

// The question picker: a white panel that slides up from the bottom of the main window with the
// service's questions ("…?") in one column, "取消" and "确定". "确定" hands the chosen row (the
// first when the user did not turn the picker) before it closes; every closing, by either button
// or by a tap outside the panel, tells `clickBack` once.
class VZSelectIssueView : public kit::View, public kit::PickerViewDataSource, public kit::PickerViewDelegate {
 public:
  using IssueList = std::vector<std::shared_ptr<VZSecurityIssueItem>>;
  static constexpr double kPanelHeight = 212, kPickerHeight = 162, kSlideSeconds = 0.4;

  void initWithFrame(const kit::Rect& frame, const IssueList& dataSourceArray);
  using kit::View::initWithFrame;

  std::shared_ptr<VZSelectIssueViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<VZSelectIssueViewDelegate> d) { delegate_ = std::move(d); }

  // Adds the popup to the main window and slides the panel in.
  void show();
  // Tells `clickBack`, slides the panel out and then removes the popup.
  void hide();
  void okAction();
  void cancleAction();
  void tapRemoveOfSelf(kit::Point location);

  const IssueList& dataArray() const { return dataArray_; }
  const std::shared_ptr<kit::View>& backView() const { return backView_; }
  const std::shared_ptr<kit::Button>& cancleButton() const { return cancleButton_; }
  const std::shared_ptr<kit::Button>& okButton() const { return okButton_; }
  const std::shared_ptr<kit::PickerView>& selectPickerView() const { return selectPickerView_; }

  long numberOfComponentsInPickerView(kit::PickerView&) override { return 1; }
  long numberOfRowsInComponent(kit::PickerView&, long component) override;
  std::shared_ptr<kit::View> viewForRow(kit::PickerView&, long row, long component,
                                        std::shared_ptr<kit::View> reusing) override;
  std::optional<std::string> titleForRow(kit::PickerView&, long row, long component) override;
  std::optional<double> widthForComponent(kit::PickerView&, long) override { return 300; }
  std::optional<double> rowHeightForComponent(kit::PickerView&, long) override { return 37; }

 private:
  void setUpViews(const kit::Rect& frame);

  std::weak_ptr<VZSelectIssueViewDelegate> delegate_;
  IssueList dataArray_;
  std::shared_ptr<kit::View> backView_;
  std::shared_ptr<kit::Button> cancleButton_, okButton_;
  std::shared_ptr<kit::PickerView> selectPickerView_;
  bool closing_ = false;
};
