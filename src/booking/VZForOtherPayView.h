#pragma once

#include <memory>

#include "booking/VZForOtherPayViewDelegate.h"
#include "kit/Forward.h"
#include "kit/contacts/PeoplePickerNavigationController.h"
#include "kit/views/View.h"

class VZCustomCellView;

// A form block for booking on behalf of someone else: the switch row "为他人预约" unfolds two rows
// for that person's name and mobile number (the number may be picked from the address book) and a
// tip line follows the panel's bottom. The view only collects the two texts and reports the switch;
// the screen that embeds it reads them from the rows' text fields and checks them.
class VZForOtherPayView : public kit::View, public kit::PeoplePickerNavigationControllerDelegate {
 public:
  void initWithFrame(const kit::Rect& frame) override;
  void setUp();

  // The switch changed: the panel opens or folds over 0.3 s and the delegate is told.
  void switchClick();
  // Presents the address-book picker over the root tabs.
  void enterAddressBook();

  bool peoplePickerNavigationControllerDidCancel(kit::PeoplePickerNavigationController& picker) override;
  bool didSelectPerson(kit::PeoplePickerNavigationController& picker, const kit::ContactPerson& person,
                       kit::PersonProperty property, int64_t identifier) override;
  std::optional<bool> shouldContinueAfterSelectingPerson(kit::PeoplePickerNavigationController& picker,
                                                         const kit::ContactPerson& person) override;
  std::optional<bool> shouldContinueAfterSelectingPerson(kit::PeoplePickerNavigationController& picker,
                                                         const kit::ContactPerson& person, kit::PersonProperty property,
                                                         int64_t identifier) override;

  std::shared_ptr<VZForOtherPayViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<VZForOtherPayViewDelegate> d) { delegate_ = std::move(d); }
  const std::shared_ptr<kit::View>& whiteBackView() const { return whiteBackView_; }
  const std::shared_ptr<kit::Switch>& switchBtn() const { return switchBtn_; }
  const std::shared_ptr<VZCustomCellView>& otherNameView() const { return otherNameView_; }
  const std::shared_ptr<VZCustomCellView>& otherPhoneNumberView() const { return otherPhoneNumberView_; }
  const std::shared_ptr<kit::Button>& addressBookButton() const { return addressBookButton_; }
  const std::shared_ptr<kit::Label>& tipLabel() const { return tipLabel_; }

 private:
  // The picked phone number into the number row, once the picker is gone.
  void takePhone(kit::PeoplePickerNavigationController& picker, const kit::ContactPerson& person,
                 kit::PersonProperty property, int64_t identifier);

  std::weak_ptr<VZForOtherPayViewDelegate> delegate_;
  std::shared_ptr<kit::View> whiteBackView_;
  std::shared_ptr<kit::Switch> switchBtn_;
  std::shared_ptr<VZCustomCellView> otherNameView_, otherPhoneNumberView_;
  std::shared_ptr<kit::Button> addressBookButton_;
  std::shared_ptr<kit::Label> tipLabel_;
};
