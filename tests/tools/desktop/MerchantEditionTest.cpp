// The merchant edition on the desktop: the shop page's 管理我的店铺 hands the owner to it by its link,
// and its development sheet says what it opens, for the account the link carries.
#include <gtest/gtest.h>

#include "LaunchedApp.h"
#include "app/DevChannelDesk.h"
#include "kit/controls/Alert.h"
#include "kit/system/Application.h"

namespace {

TEST(MerchantEdition, TheSheetNamesTheShopToManageAndTheAccount) {
  struct Row {
    const char* link;
    const char* account;
  } rows[] = {
      {"glamSaller://lq&13800138000&", "账号：13800138000"},
      {"glamSaller://lq&xiao%40lacquer.example&", "账号：xiao@lacquer.example"},
      {"glamSaller://third&64&oDEV01", "第三方账号：64 oDEV01"},
      {"glamSaller://", "未带账号，请在商家版中登录"},
  };
  for (const auto& row : rows) {
    const std::string message = apphost::merchantEditionMessage(row.link);
    EXPECT_EQ(message.rfind("管理我的店铺\n", 0), 0u) << row.link;
    EXPECT_NE(message.find(row.account), std::string::npos) << row.link << ": " << message;
  }
}

class MerchantEditionLaunched : public desktoptest::LaunchedApp {};

TEST_F(MerchantEditionLaunched, ItsLinkOpensItsSheet) {
  auto& app = kit::Application::sharedApplication();
  const std::string link = kit::Settings::shared().string("merchant_app_scheme").value_or("") + "://lq&13800138000&";
  ASSERT_TRUE(app.canOpenURL(link)) << "the desktop phone has the merchant edition";
  ASSERT_TRUE(app.openURL(link));
  ASSERT_TRUE(lqtest::runUntil([] { return kit::Alert::top() != nullptr; }));
  auto sheet = kit::Alert::top();
  EXPECT_EQ(sheet->title(), "甲漆坊商家版（开发环境）");
  EXPECT_NE(sheet->message().find("管理我的店铺"), std::string::npos);
  sheet->clickButtonAtIndex(0);
  EXPECT_FALSE(kit::Alert::top());
}

}  // namespace
