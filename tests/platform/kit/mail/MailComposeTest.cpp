/*
 * Fills in a mail composer, reads the fields back and ends it with two results, checking what its
 * delegate is told.
 */
#include <gtest/gtest.h>

#include "kit/mail/MailComposeViewController.h"
#include "kit/screens/NavigationBar.h"

namespace {

struct Finished : kit::MailComposeViewControllerDelegate {
  std::vector<std::pair<kit::MailComposeResult, bool>> results;
  void mailComposeController(kit::MailComposeViewController&, kit::MailComposeResult result,
                             const std::optional<kit::Error>& error) override {
    // Keeps only whether an error came along, which is all the test compares.
    results.emplace_back(result, error.has_value());
  }
};

TEST(MailCompose, KeepsWhatWasFilledInAndFinishesWithTheUsersResult) {
  EXPECT_FALSE(kit::MailComposeViewController::canSendMail());
  // Whether mail can be sent is a static setting of the class, off until it is switched on here,
  // before any composer exists.
  kit::MailComposeViewController::setCanSendMailForTests(true);
  EXPECT_TRUE(kit::MailComposeViewController::canSendMail());

  auto mail = kit::make<kit::MailComposeViewController>();
  mail->init();
  auto delegate = std::make_shared<Finished>();
  mail->setMailComposeDelegate(delegate);
  mail->setSubject("主题");
  // The false marks the body as plain text and comes back through isBodyHTML.
  mail->setMessageBody("正文", false);
  mail->setToRecipients({"a@b.example"});
  mail->navigationBar()->setTintColor(kit::Color{1, 0, 0, 1});
  EXPECT_EQ(mail->subject(), "主题");
  EXPECT_EQ(mail->messageBody(), "正文");
  EXPECT_FALSE(mail->isBodyHTML());
  EXPECT_EQ(mail->toRecipients(), std::vector<std::string>{"a@b.example"});
  EXPECT_EQ(mail->navigationBar()->tintColor(), (kit::Color{1, 0, 0, 1}));

  mail->finishForTests(kit::MailComposeResult::Sent);
  // The same composer can be finished again, and Failed is the result that carries an error.
  mail->finishForTests(kit::MailComposeResult::Failed);
  ASSERT_EQ(delegate->results.size(), 2u);
  EXPECT_EQ(delegate->results[0], std::make_pair(kit::MailComposeResult::Sent, false));
  EXPECT_EQ(delegate->results[1], std::make_pair(kit::MailComposeResult::Failed, true));
}

}  // namespace
