/*
 * Opens the explanation page and the agreement page on navigation stacks and checks what they show
 * and how they close. Type, address and title are set before a page is pushed or presented, and
 * settle() runs before its views are read. No real page is loaded: the tests look at the pending
 * request or finish a load by hand.
 */
#include <gtest/gtest.h>

#include "WebPageFixture.h"
#include "app/VZExplainViewController.h"
#include "app/VZWeiBoViewController.h"
#include "kit/controls/ImageView.h"
#include "kit/screens/NavigationItem.h"
#include "kit/system/Reachability.h"

namespace {

class PlainWebPages : public webtest::WebPage {};

TEST_F(PlainWebPages, ExplanationPageByType) {
  struct Row {
    int32_t type;
    std::string title;
    std::string page;  // empty: no web view
    bool picture;
  } rows[] = {
      {0, "红包使用说明", "https://m.lacquer.example/notice_merchant.html", false},
      {1, "团购券使用说明", "", true},
      {2, "充值说明", "https://www.lacquer.example/explain/explain.html", false},
      {3, "", "", false},
      {-1, "", "", false},
  };
  // Types 3 and -1 have no content of their own: the page still opens, with an empty title and
  // neither a web view nor a picture.
  for (const auto& row : rows) {
    auto page = kit::make<VZExplainViewController>();
    page->initWithShowBackButton(true);
    page->setType(row.type);
    nav->pushViewController(page, false);
    settle();
    EXPECT_EQ(page->navigationItem()->title(), row.title) << row.type;
    EXPECT_EQ(page->view()->backgroundColor(), kit::Color::hex(0xEBEBEB));
    EXPECT_EQ(page->webView() != nullptr, !row.page.empty()) << row.type;
    if (page->webView()) {
      ASSERT_TRUE(page->webView()->isLoading());
      EXPECT_EQ(page->webView()->provisionalRequest()->url, row.page);
      EXPECT_EQ(page->webView()->frame().origin.y, 64);
    }
    EXPECT_EQ(page->imageView() != nullptr, row.picture) << row.type;
    if (row.picture) {
      EXPECT_TRUE(page->imageView()->image()) << "the voucher rules picture is a resource";
    }
  }
}

TEST_F(PlainWebPages, ExplanationPageWithoutNetworkStaysEmpty) {
  kit::Reachability::shared().setStatusForTests(kit::Reachability::Status::NotReachable);
  auto page = kit::make<VZExplainViewController>();
  page->initWithShowBackButton(true);
  // With a network, type 1 gives a title and a picture, so their absence below comes from the lost
  // connection alone.
  page->setType(1);
  nav->pushViewController(page, false);
  settle();
  EXPECT_EQ(tipText(), "您当前没有网络,请检查您的网络");
  EXPECT_FALSE(page->imageView());
  EXPECT_EQ(page->navigationItem()->title(), "");
}

TEST_F(PlainWebPages, AgreementLeavesByHowItWasShown) {
  const std::string agreement = "https://www.lacquer.example/agreement.html";
  auto pushed = kit::make<VZWeiBoViewController>();
  pushed->initWithShowBackButton(true);
  pushed->setBaseTitle(std::string("甲漆坊协议"));
  pushed->setUrl(agreement);
  nav->pushViewController(pushed, false);
  settle();
  EXPECT_EQ(pushed->navigationItem()->title(), "甲漆坊协议");
  ASSERT_TRUE(pushed->webView());
  EXPECT_TRUE(pushed->webView()->scalesPageToFit());
  // Here the 64 points at the top are a scroll inset, while the explanation page moves the web
  // view's frame down by 64.
  EXPECT_EQ(pushed->webView()->scrollView()->contentInset().top, 64);
  pushed->webView()->finishLoadForTests("x");
  // A second finished load gives the web view a history, so goBack() could step back inside it
  // instead of leaving the screen.
  EXPECT_TRUE(pushed->webView()->requestFromPageForTests(kit::URLRequest{"https://www.lacquer.example/more.html"}));
  pushed->webView()->finishLoadForTests("y");
  pushed->goBack();
  settle();
  EXPECT_EQ(nav->topViewController(), root) << "no step back through the page's history";

  auto presented = kit::make<VZWeiBoViewController>();
  presented->initWithShowBackButton(true);
  presented->setBaseTitle(std::string("隐私协议"));
  presented->setUrl(agreement);
  presented->setIsPresent(true);
  // As the root of its own stack the page has nothing below it to pop to, so only a dismissal can
  // take it away.
  auto modal = kit::make<kit::NavigationController>();
  modal->initWithRootViewController(presented);
  root->presentViewController(modal, false);
  settle();
  presented->goBack();
  settle();
  EXPECT_FALSE(root->presentedViewController());
}

}  // namespace
