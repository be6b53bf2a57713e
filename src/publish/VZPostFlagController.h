#pragma once

#include <memory>
#include <vector>

#include "kit/Forward.h"
#include "kit/lists/TableView.h"
#include "publish/VZPostFlagSelectedDelegate.h"
#include "publish/addFlagViewDelegate.h"
#include "publish/flagButton.h"
#include "ui/base/VZBaseVC.h"
#include "ui/search/searchCellDelegate.h"

class VZAddFalgView;
class VZFlagItem;
class VZSearchService;
class VZSearchTagCell;

// The tag picker of a new post: the catalogue's facets as rows of tag buttons; a ticked tag
// flies up into a bar of chips (at most 12), typed tags come from a panel. Confirm and back both
// close it and tell the delegate, which reads `selectedflags`.
class VZPostFlagController : public VZBaseVC,
                             public addFlagViewDelegate,
                             public searchCellDelegate,
                             public kit::TableViewDataSource,
                             public kit::TableViewDelegate {
 public:
  using Chip = std::shared_ptr<flagButton>;
  static constexpr size_t kMaxFlags = 12;

  void initWithNibName(const std::string& nibName, const std::string& bundle) override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void createModel() override;

  std::shared_ptr<VZPostFlagSelectedDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<VZPostFlagSelectedDelegate> d) { delegate_ = std::move(d); }
  // The chips in bar order: the page's result.
  const std::vector<std::shared_ptr<kit::Button>>& selectedflags() const { return selectedButtons_; }
  const std::vector<Chip>& chips() const { return selectedflags_; }
  void setSelectedflags(const std::vector<std::shared_ptr<kit::Button>>& flags);
  bool isConfirm() const { return isConfirm_; }
  bool animating() const { return animating_; }
  bool isShowAddView() const { return isShowAddView_; }
  const std::vector<std::shared_ptr<VZFlagItem>>& flags() const { return flags_; }
  const std::shared_ptr<kit::ScrollView>& flagScrollView() const { return flagScrollView_; }
  const std::shared_ptr<kit::TableView>& flagTableView() const { return flagTableView_; }
  const std::shared_ptr<kit::Button>& rightBtn() const { return rightBtn_; }
  const std::shared_ptr<kit::Button>& manAddButton() const { return manAddButton_; }
  const std::shared_ptr<VZSearchService>& searchService() const { return searchService_; }
  // The manual panel, made on first use.
  const std::shared_ptr<VZAddFalgView>& addflagView();

  void parseJsonData();
  void confirmFlags();
  void goBack() override;
  // A chip was tapped: it leaves the bar (and its tag is unticked).
  void flagButtonSelected(const Chip& chip);
  void clearButtons();
  void showManFlag();
  void showAddView(bool show);

  // searchCellDelegate
  void searchTabSelected(kit::Button& button, int64_t row) override;
  // addFlagViewDelegate
  bool addManFlags() override;
  bool addFlagsShortError(const std::string& word, bool forshort) override;
  bool tagsTooMore() override;
  // Table
  int64_t numberOfRowsInSection(kit::TableView&, int64_t section) override;
  std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
  std::optional<double> heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;

 private:
  Chip createMidFlyBtn();
  void resetFlyBtn(const Chip& chip);
  void moveButton(const Chip& chip, const std::shared_ptr<class VZfacetItem>& tag, kit::Button& button);
  void removeButton(const Chip& chip);
  void resetScrollbuttons();
  void setScrollContentSize(double width);
  void scrollBarToEnd();
  void close(bool confirmed);
  // Keeps the buttons the opener reads in step with the chips.
  void syncSelectedButtons() { selectedButtons_.assign(selectedflags_.begin(), selectedflags_.end()); }

  std::weak_ptr<VZPostFlagSelectedDelegate> delegate_;
  std::vector<Chip> selectedflags_;
  std::vector<std::shared_ptr<kit::Button>> selectedButtons_;
  bool isConfirm_ = false;
  bool animating_ = false;
  bool isShowAddView_ = false;
  double ios6bar_ = 0;
  std::shared_ptr<kit::ScrollView> flagScrollView_;
  std::shared_ptr<kit::TableView> flagTableView_;
  std::shared_ptr<kit::Button> rightBtn_;
  std::shared_ptr<kit::View> topflagView_;
  std::shared_ptr<VZSearchService> searchService_;
  std::vector<std::shared_ptr<VZFlagItem>> flags_;
  std::shared_ptr<kit::Button> manAddButton_;
  std::shared_ptr<VZAddFalgView> addflagView_;
};
