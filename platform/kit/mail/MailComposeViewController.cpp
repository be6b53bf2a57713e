/*
 * Builds the mail composer as a navigation stack around one titled screen, keeps the can-send flag
 * in state shared by all composers, and reports a chosen result to the delegate.
 */
#include "kit/mail/MailComposeViewController.h"

#include <atomic>

#include "kit/core/Singleton.h"

namespace kit {

namespace {
struct MailAccounts {
  std::atomic<bool> canSend{false};
};
MailAccounts& accounts() {
  return *Singleton<MailAccounts>::get();
}
}  // namespace

bool MailComposeViewController::canSendMail() {
  return accounts().canSend;
}

void MailComposeViewController::setCanSendMailForTests(bool can) {
  accounts().canSend = can;
}

void MailComposeViewController::init() {
  NavigationController::init();
  auto editor = make<ViewController>();
  editor->init();
  editor->setTitle("新邮件");
  setViewControllers({editor});
}

void MailComposeViewController::finishForTests(MailComposeResult result) {
  // Keeps the composer alive through the callback, in which the delegate may drop the last other
  // reference.
  auto keep = self<MailComposeViewController>();
  std::optional<Error> error;
  if (result == MailComposeResult::Failed) error = Error{"MFMailComposeErrorDomain", 1, "mail failed"};
  if (auto d = mailComposeDelegate()) d->mailComposeController(*this, result, error);
}

}  // namespace kit
