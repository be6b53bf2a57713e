#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/screens/NavigationController.h"

namespace kit {

class PeoplePickerNavigationController;

// A property of a person in the address book.
enum class PersonProperty : int { Phone = 0, Email = 1, Address = 2, Other = 3 };

// One value of a multi-value property (a phone number, an e-mail address …) with its label and
// its identifier, which stays the same while the person is edited.
struct ContactValue {
  int64_t identifier = 0;
  std::string label;  // "mobile", "home", "work" …
  std::string value;
};

// A person of the address book.
struct ContactPerson {
  int64_t recordID = 0;
  std::string firstName, lastName;
  std::vector<ContactValue> phones, emails;

  // The index of the value with the identifier in the property's list, or none.
  std::optional<size_t> indexForIdentifier(PersonProperty property, int64_t identifier) const;
  const std::vector<ContactValue>* values(PersonProperty property) const;
};

// The picker's delegate. Like the platform's, it knows the current callback and the two of older
// systems; the picker asks each only when the delegate answers it (an operation left as it is
// here reads as not answered).
class PeoplePickerNavigationControllerDelegate {
 public:
  virtual ~PeoplePickerNavigationControllerDelegate() = default;
  // Cancel. Not answered (false): the picker dismisses itself.
  virtual bool peoplePickerNavigationControllerDidCancel(PeoplePickerNavigationController&) { return false; }
  // The current callback: the user picked a property of a person; the picker does nothing more.
  // Not answered (false): the older callbacks are asked.
  virtual bool didSelectPerson(PeoplePickerNavigationController&, const ContactPerson&, PersonProperty, int64_t) {
    return false;
  }
  // Older systems: whether to show the person's details after a tap on a person.
  virtual std::optional<bool> shouldContinueAfterSelectingPerson(PeoplePickerNavigationController&,
                                                                 const ContactPerson&) {
    return std::nullopt;
  }
  // Older systems: whether the picker performs its own default action for the picked property.
  virtual std::optional<bool> shouldContinueAfterSelectingPerson(PeoplePickerNavigationController&,
                                                                 const ContactPerson&, PersonProperty, int64_t) {
    return std::nullopt;
  }
};

// The platform's address-book picker, presented modally: a list of people, a person's details and
// a pick of one of her properties, or cancel. No real address book is read: the people come from
// setPeople (a test or the settings). Tests play the user.
class PeoplePickerNavigationController : public NavigationController {
 public:
  void init() override;

  // The address book every picker shows; while none is given (an empty list), the people of the
  // settings' "contacts" (see the source for their form).
  static void setPeople(std::vector<ContactPerson> people);
  static const std::vector<ContactPerson>& people();

  std::shared_ptr<PeoplePickerNavigationControllerDelegate> peoplePickerDelegate() const {
    return peoplePickerDelegate_.lock();
  }
  void setPeoplePickerDelegate(std::weak_ptr<PeoplePickerNavigationControllerDelegate> d) {
    peoplePickerDelegate_ = std::move(d);
  }
  // The person whose details show, after a tap on a person that the delegate let continue.
  const std::optional<ContactPerson>& shownPerson() const { return shownPerson_; }

  // The user taps the person at the index; true when her details show.
  bool selectPersonForTests(size_t index);
  // The user picks the value with the identifier of a property of the person at the index; false
  // when there is no such person.
  bool selectPropertyForTests(size_t index, PersonProperty property, int64_t identifier);
  void cancelForTests();

 private:
  std::weak_ptr<PeoplePickerNavigationControllerDelegate> peoplePickerDelegate_;
  std::optional<ContactPerson> shownPerson_;
};

}  // namespace kit
