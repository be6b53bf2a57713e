#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/core/Error.h"
#include "kit/screens/NavigationController.h"

namespace kit {

class MailComposeViewController;

enum class MailComposeResult : int { Cancelled = 0, Saved = 1, Sent = 2, Failed = 3 };

class MailComposeViewControllerDelegate {
 public:
  virtual ~MailComposeViewControllerDelegate() = default;
  // The composer is done; the delegate dismisses it.
  virtual void mailComposeController(MailComposeViewController& controller, MailComposeResult result,
                                     const std::optional<Error>& error) {
    (void)controller, (void)result, (void)error;
  }
};

// The platform's mail composer, shown modally. Nothing is sent from here: it keeps what the
// application filled in, and a test plays the user who sends, saves, cancels or fails.
class MailComposeViewController : public NavigationController {
 public:
  // Whether the device has a mail account set up (a test sets it; none by default).
  static bool canSendMail();
  static void setCanSendMailForTests(bool can);

  void init() override;

  std::shared_ptr<MailComposeViewControllerDelegate> mailComposeDelegate() const { return delegate_.lock(); }
  void setMailComposeDelegate(std::weak_ptr<MailComposeViewControllerDelegate> d) { delegate_ = std::move(d); }
  const std::string& subject() const { return subject_; }
  void setSubject(const std::string& subject) { subject_ = subject; }
  const std::string& messageBody() const { return body_; }
  bool isBodyHTML() const { return bodyIsHTML_; }
  void setMessageBody(const std::string& body, bool isHTML) { body_ = body, bodyIsHTML_ = isHTML; }
  const std::vector<std::string>& toRecipients() const { return recipients_; }
  void setToRecipients(std::vector<std::string> recipients) { recipients_ = std::move(recipients); }

  // The user ends the composer: the delegate hears the result (a failure carries an error).
  void finishForTests(MailComposeResult result);

 private:
  std::weak_ptr<MailComposeViewControllerDelegate> delegate_;
  std::string subject_, body_;
  bool bodyIsHTML_ = false;
  std::vector<std::string> recipients_;
};

}  // namespace kit
