#include "kit/contacts/PeoplePickerNavigationController.h"

namespace kit {

namespace {
std::vector<ContactPerson>& book() {
  static std::vector<ContactPerson> people;
  return people;
}
}  // namespace

const std::vector<ContactValue>* ContactPerson::values(PersonProperty property) const {
  switch (property) {
    case PersonProperty::Phone:
      return &phones;
    case PersonProperty::Email:
      return &emails;
    default:
      return nullptr;
  }
}

std::optional<size_t> ContactPerson::indexForIdentifier(PersonProperty property, int64_t identifier) const {
  const auto* list = values(property);
  if (!list) return std::nullopt;
  for (size_t i = 0; i < list->size(); ++i)
    if ((*list)[i].identifier == identifier) return i;
  return std::nullopt;
}

void PeoplePickerNavigationController::setPeople(std::vector<ContactPerson> people) {
  book() = std::move(people);
}

const std::vector<ContactPerson>& PeoplePickerNavigationController::people() {
  return book();
}

void PeoplePickerNavigationController::init() {
  NavigationController::init();
  auto list = make<ViewController>();
  list->init();
  list->setTitle("Contacts");
  setViewControllers({list});
}

bool PeoplePickerNavigationController::selectPersonForTests(size_t index) {
  if (index >= book().size()) return false;
  auto keep = self<PeoplePickerNavigationController>();
  const ContactPerson person = book()[index];
  auto d = peoplePickerDelegate();
  const bool show = d ? d->shouldContinueAfterSelectingPerson(*this, person).value_or(true) : true;
  if (show) shownPerson_ = person;
  return show;
}

bool PeoplePickerNavigationController::selectPropertyForTests(size_t index, PersonProperty property,
                                                              int64_t identifier) {
  if (index >= book().size()) return false;
  auto keep = self<PeoplePickerNavigationController>();
  const ContactPerson person = book()[index];
  shownPerson_ = person;
  auto d = peoplePickerDelegate();
  if (d && d->didSelectPerson(*this, person, property, identifier)) return true;
  const bool defaultAction =
      d ? d->shouldContinueAfterSelectingPerson(*this, person, property, identifier).value_or(true) : true;
  // The default action (calling a number, writing a mail) leaves the application: the picker goes.
  if (defaultAction) dismissViewControllerAnimated(true);
  return true;
}

void PeoplePickerNavigationController::cancelForTests() {
  auto keep = self<PeoplePickerNavigationController>();
  auto d = peoplePickerDelegate();
  if (!d || !d->peoplePickerNavigationControllerDidCancel(*this)) dismissViewControllerAnimated(true);
}

}  // namespace kit
