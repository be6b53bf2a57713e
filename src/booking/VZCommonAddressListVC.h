#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kit/Forward.h"
#include "ui/base/VZTableBaseVC.h"

class VZCommonAddressItem;
class VZMyCommonUseAddressCell;
class VZUserService;

// The user's common service addresses ("常用地址") as cards, page by page, with a button on the
// right of the navigation bar; every change made in the editor reloads the list from its first
// page. The settings list and the chooser derive from it: each gives the button's first title and
// action, configures its cards and reacts to a first page.
class VZCommonAddressListVC : public VZTableBaseVC {
 public:
  ~VZCommonAddressListVC() override;
  void viewDidLoad() override;
  void createModel() override;
  void loadData() override;
  void loadMoreData() override;
  // True when the network is reachable and the user is logged in; otherwise the no-network tip
  // or the login screen.
  bool judgeNetAndLogin();
  virtual void rightButtonAction() {}

  const std::vector<std::shared_ptr<VZCommonAddressItem>>& addressDataArray() const { return addressDataArray_; }
  const std::shared_ptr<kit::Button>& rightButton() const { return rightButton_; }
  const std::shared_ptr<VZUserService>& userService() const { return userService_; }

  int64_t numberOfRowsInSection(kit::TableView&, int64_t section) override;

 protected:
  // The right button's title when the screen is built.
  virtual std::string rightButtonTitle() const = 0;
  // Runs after a first page has replaced the rows, with the answer's total count.
  virtual void didLoadFirstPage(const std::string& count) { (void)count; }
  // A card from the table's reuse queue under `identifier`, or a new one.
  std::shared_ptr<VZMyCommonUseAddressCell> dequeueAddressCell(kit::TableView& table, const char* identifier);
  // The address of a row, or nullptr past the list.
  std::shared_ptr<VZCommonAddressItem> addressAt(const kit::IndexPath& ip) const;
  // A row's card height plus `gap`; 0 past the list.
  double addressRowHeight(const kit::IndexPath& ip, double gap) const;

 private:
  void request(bool loadMore);
  std::shared_ptr<VZUserService> userService_;
  std::vector<std::shared_ptr<VZCommonAddressItem>> addressDataArray_;
  std::shared_ptr<kit::Button> rightButton_;
};
