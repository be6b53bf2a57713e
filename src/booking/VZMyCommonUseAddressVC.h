#pragma once

#include <memory>
#include <string>

#include "booking/VZCommonAddressListVC.h"
#include "ui/booking/VZMyCommonUseAddressCellDelegate.h"

class VZCommonAddressItem;

// The user's common service addresses ("常用地址"), page by page, opened from the settings page.
// "新增" opens the editor for a new address (offered while the user has fewer than 100); a row's
// edit button opens the editor on that address. Every change made in the editor reloads the list
// from its first page.
class VZMyCommonUseAddressVC : public VZCommonAddressListVC, public VZMyCommonUseAddressCellDelegate {
 public:
  static constexpr const char* kCellIdentifier = "myCommonUseAddressCellIdentifier";

  PageAppearance pageAppearance() const override;
  // Hides "新增" at a count of 100 or more and shows it below; an empty count changes nothing.
  void isShowRightAddButtonWith(const std::string& count);
  void rightButtonAction() override;
  bool clickEditButtonWith(const std::shared_ptr<VZCommonAddressItem>& item) override;

  std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& ip) override;
  std::optional<double> heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath& ip) override;
  std::optional<double> heightForHeaderInSection(kit::TableView&, int64_t) override { return 0; }
  std::optional<double> heightForFooterInSection(kit::TableView&, int64_t) override { return 0; }

 protected:
  std::string rightButtonTitle() const override { return "新增"; }
  void didLoadFirstPage(const std::string& count) override { isShowRightAddButtonWith(count); }
};
