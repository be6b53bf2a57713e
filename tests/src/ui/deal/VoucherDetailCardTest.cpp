// The voucher detail card by its type: the deal's detail page, the order lines, or nothing.
#include <gtest/gtest.h>

#include "kit/controls/Label.h"
#include "kit/lists/ScrollView.h"
#include "kit/web/WebView.h"
#include "service/VZInterface.h"
#include "support/TestEnvironment.h"
#include "ui/deal/VZVoucherDetail.h"

namespace {

TEST(VoucherDetailCard, TypesBuildTheirContentAndTheDetailPageLoadsTheDeal) {
  auto web = kit::make<VZVoucherDetail>();
  web->initWithFrame({0, 0, 375, 186});
  web->setType(0);
  ASSERT_TRUE(web->detailWeb());
  EXPECT_FALSE(web->detailWeb()->scrollView()->isScrollEnabled());
  web->setDetailSring("1024");
  // The view has to exist before it can load, so the type comes before the deal id. The address is
  // the configured base followed by the id and a fixed ending, here "1024&type=1".
  ASSERT_TRUE(web->detailWeb()->provisionalRequest());
  EXPECT_EQ(web->detailWeb()->provisionalRequest()->url,
            *VZInterface::sharedInstance()->getAPIWithKey("onLineCouponsDetailUrl") + "1024&type=1");

  auto lines = kit::make<VZVoucherDetail>();
  lines->initWithFrame({0, 0, 375, 33});
  lines->setType(1);
  // This type sets its own height, replacing the 33 points passed in. The width stays, which puts
  // the total at 375 - 145 = 230.
  EXPECT_DOUBLE_EQ(lines->frame().size.height, 225);
  ASSERT_TRUE(lines->order_total());
  EXPECT_DOUBLE_EQ(lines->order_total()->frame().origin.x, 375 - 145);

  auto none = kit::make<VZVoucherDetail>();
  none->initWithFrame({0, 0, 375, 33});
  // Counted before the type is set, because the view may already hold subviews of its own.
  const auto before = none->subviews().size();
  none->setType(2);
  EXPECT_EQ(none->subviews().size(), before);
  EXPECT_FALSE(none->detailWeb());
}

}  // namespace
