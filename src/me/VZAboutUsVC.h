#pragma once

#include <memory>

#include "kit/Forward.h"
#include "kit/lists/TableView.h"
#include "kit/mail/MailComposeViewController.h"
#include "ui/base/VZBaseVC.h"

// The about page "关于甲漆坊": the icon and version, four rows (the guide again, the chat group,
// a mail to the service, the hot line) and the company's name and web address. The product
// values it shows are settings.
class VZAboutUsVC : public VZBaseVC,
                    public kit::TableViewDataSource,
                    public kit::TableViewDelegate,
                    public kit::MailComposeViewControllerDelegate {
 public:
  void viewDidLoad() override;
  PageAppearance pageAppearance() const override;

  // The hidden web view that dials; made on the first dial and kept.
  const std::shared_ptr<kit::WebView>& webView() const { return webView_; }
  const std::shared_ptr<kit::TableView>& tableView() const { return tableView_; }

  void btn4Click();
  void btn3Click();
  void mailComposeController(kit::MailComposeViewController& controller, kit::MailComposeResult result,
                             const std::optional<kit::Error>& error) override;

  int64_t numberOfRowsInSection(kit::TableView& table, int64_t section) override;
  std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& ip) override;
  std::optional<double> heightForHeaderInSection(kit::TableView& table, int64_t section) override;
  std::optional<double> heightForFooterInSection(kit::TableView& table, int64_t section) override;
  std::shared_ptr<kit::View> viewForHeaderInSection(kit::TableView& table, int64_t section) override;
  std::shared_ptr<kit::View> viewForFooterInSection(kit::TableView& table, int64_t section) override;
  void didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& ip) override;

 private:
  std::shared_ptr<kit::WebView> webView_;
  std::shared_ptr<kit::TableView> tableView_;
};
