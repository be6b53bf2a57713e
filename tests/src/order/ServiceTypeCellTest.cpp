// The service-type row of the booking pages: the shop's offer and its choices.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/views/Input.h"
#include "order/commit/VZCommitOrderTypeCell.h"
#include "order/commit/VZCommitOrderTypeCellDelegate.h"
#include "support/TestWindow.h"

namespace ordertest {
namespace {

// Drives the service-type cell on its own, with no page behind it. Each offer value is first
// configured on a fresh cell to see which label or buttons show; then one cell laid out in a
// window is tapped. A recording delegate collects what the taps ask for, while the selection moves
// only through checkoutOrderTypeWith. The taps depend on their order, since each relies on the
// selection left by the step before.
class BookingFormCells : public lqtest::WindowTest {};

class TypeCellDelegate : public VZCommitOrderTypeCellDelegate {
 public:
  void selectToHomeOrStoreType(bool toHome) override { asked.push_back(toHome); }
  std::vector<bool> asked;
};

TEST_F(BookingFormCells, ServiceTypeShowsTheShopsOfferAndTapsOnlyAskTheDelegate) {
  struct Offer {
    int64_t type;
    const char* text;  // "" none
    bool buttons;
  } offers[] = {{1, "预约到店", false}, {2, "预约上门", false}, {3, "", true}, {0, "", false}, {4, "", false}};
  for (const auto& o : offers) {
    auto c = kit::make<VZCommitOrderTypeCell>();
    c->initWithStyle(kit::TableViewCellStyle::Default, "type");
    c->configOrderTypeCellWith(o.type, true);
    EXPECT_EQ(c->titleLabel()->text(), "服务方式：") << o.type;
    // An empty text stands for a hidden label, so types 0 and 4 must show neither label nor
    // buttons.
    EXPECT_EQ(c->contentLabel()->isHidden(), std::string(o.text).empty()) << o.type;
    if (!c->contentLabel()->isHidden()) {
      EXPECT_EQ(c->contentLabel()->text(), o.text) << o.type;
    }
    EXPECT_EQ(!c->orderToHomeButton()->isHidden(), o.buttons) << o.type;
    EXPECT_EQ(!c->orderToStoreButton()->isHidden(), o.buttons) << o.type;
  }

  auto c = kit::make<VZCommitOrderTypeCell>();
  c->initWithStyle(kit::TableViewCellStyle::Default, "type");
  c->setFrame({0, 0, 375, 50});
  window->addSubview(c);
  c->configOrderTypeCellWith(3, true);
  window->layoutIfNeeded();
  // The cell is 375 wide, so the store button ends 15 before the right edge; the home button ends
  // 30 before the store button begins.
  EXPECT_DOUBLE_EQ(c->orderToStoreButton()->frame().maxX(), 360);
  EXPECT_DOUBLE_EQ(c->orderToHomeButton()->frame().maxX(), c->orderToStoreButton()->frame().origin.x - 30);
  // Without a delegate taps do nothing.
  kit::input::tap(c->orderToStoreButton());
  EXPECT_TRUE(c->orderToHomeButton()->isSelected());
  auto d = std::make_shared<TypeCellDelegate>();
  c->setDelegate(d);
  kit::input::tap(c->orderToHomeButton());   // selected: nothing
  kit::input::tap(c->orderToStoreButton());  // asks, the selection stays
  EXPECT_TRUE(c->orderToHomeButton()->isSelected());
  c->checkoutOrderTypeWith(false);
  EXPECT_TRUE(c->orderToStoreButton()->isSelected());
  EXPECT_FALSE(c->orderToHomeButton()->isSelected());
  kit::input::tap(c->orderToStoreButton());  // selected now: nothing
  kit::input::tap(c->orderToHomeButton());
  // Of the four taps made with a delegate, only the two on the unselected button are recorded:
  // false for the store, then true for home.
  EXPECT_EQ(d->asked, (std::vector<bool>{false, true}));
  EXPECT_TRUE(c->orderToStoreButton()->isSelected());
}

}  // namespace
}  // namespace ordertest
