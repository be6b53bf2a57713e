/*
 * Plays an address-book picker without a real address book. People come from a process-wide list
 * given by setPeople or, while that is empty, from the settings, read anew at each look. The test
 * methods stand for the user's taps: each copies the person, asks the delegate, and then shows the
 * person or dismisses the picker by the answer. The newer property callback is asked before the
 * older one.
 */
#include "kit/contacts/PeoplePickerNavigationController.h"

#include <nlohmann/json.hpp>

#include "kit/stores/Settings.h"

namespace kit {

namespace {

// A function's static is made at first use, and every picker shares it.
std::vector<ContactPerson>& givenPeople() {
  static std::vector<ContactPerson> people;
  return people;
}

// The values of a multi-value property as the settings write them; entries without a text value
// are left out.
std::vector<ContactValue> valuesOf(const nlohmann::json& list) {
  std::vector<ContactValue> out;
  if (!list.is_array()) return out;
  for (const auto& v : list) {
    // The key is checked before it is read, because operator[] on a const JSON object requires the
    // key to exist.
    if (!v.is_object() || !v.contains("value") || !v["value"].is_string()) continue;
    ContactValue value;
    if (v.contains("identifier") && v["identifier"].is_number_integer())
      value.identifier = v["identifier"].get<int64_t>();
    if (v.contains("label") && v["label"].is_string()) value.label = v["label"].get<std::string>();
    value.value = v["value"].get<std::string>();
    out.push_back(std::move(value));
  }
  return out;
}

// The settings' "contacts": a list of people, each {"recordID", "firstName", "lastName",
// "phones": [{"identifier", "label", "value"}], "emails": [...]}; what is not a person is skipped.
std::vector<ContactPerson> settingsPeople() {
  std::vector<ContactPerson> out;
  const nlohmann::json list = Settings::shared().value("contacts");
  if (!list.is_array()) return out;
  for (const auto& p : list) {
    if (!p.is_object()) continue;
    ContactPerson person;
    if (p.contains("recordID") && p["recordID"].is_number_integer()) person.recordID = p["recordID"].get<int64_t>();
    if (p.contains("firstName") && p["firstName"].is_string()) person.firstName = p["firstName"].get<std::string>();
    if (p.contains("lastName") && p["lastName"].is_string()) person.lastName = p["lastName"].get<std::string>();
    // A missing list becomes a null value, which valuesOf turns into an empty list.
    person.phones = valuesOf(p.value("phones", nlohmann::json()));
    person.emails = valuesOf(p.value("emails", nlohmann::json()));
    out.push_back(std::move(person));
  }
  return out;
}

// The people every picker shows: those a test gave, else the settings'.
const std::vector<ContactPerson>& book() {
  if (!givenPeople().empty()) return givenPeople();
  static std::vector<ContactPerson> fromSettings;
  // Each call refills the same static, so a reference to a person from an earlier call doesn't
  // outlast the next one.
  fromSettings = settingsPeople();
  return fromSettings;
}

}  // namespace

const std::vector<ContactValue>* ContactPerson::values(PersonProperty property) const {
  switch (property) {
    case PersonProperty::Phone:
      return &phones;
    case PersonProperty::Email:
      return &emails;
    // Null means that this kind of property isn't held at all, unlike an empty list.
    default:
      return nullptr;
  }
}

std::optional<size_t> ContactPerson::indexForIdentifier(PersonProperty property, int64_t identifier) const {
  const auto* list = values(property);
  if (!list) return std::nullopt;
  // With duplicate identifiers the first one wins.
  for (size_t i = 0; i < list->size(); ++i)
    if ((*list)[i].identifier == identifier) return i;
  return std::nullopt;
}

void PeoplePickerNavigationController::setPeople(std::vector<ContactPerson> people) {
  // An empty list brings the settings' people back.
  givenPeople() = std::move(people);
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
  // Holds the picker through the callback, in which the delegate may drop its own reference.
  auto keep = self<PeoplePickerNavigationController>();
  // A copy, since the delegate may call people or setPeople and so change the book while it still
  // uses the person.
  const ContactPerson person = book()[index];
  auto d = peoplePickerDelegate();
  // No delegate and no answer both count as yes. On a refusal the person shown before stays.
  const bool show = d ? d->shouldContinueAfterSelectingPerson(*this, person).value_or(true) : true;
  if (show) shownPerson_ = person;
  return show;
}

bool PeoplePickerNavigationController::selectPropertyForTests(size_t index, PersonProperty property,
                                                              int64_t identifier) {
  if (index >= book().size()) return false;
  auto keep = self<PeoplePickerNavigationController>();
  const ContactPerson person = book()[index];
  // Set before the delegate is asked, so shownPerson already gives this person inside the
  // callbacks, and it stays set whatever they answer.
  shownPerson_ = person;
  auto d = peoplePickerDelegate();
  // An answer here ends the pick: the older callback isn't asked and the picker doesn't dismiss
  // itself.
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
  // The picker dismisses itself unless a delegate says it has handled the cancel.
  if (!d || !d->peoplePickerNavigationControllerDidCancel(*this)) dismissViewControllerAnimated(true);
}

}  // namespace kit
