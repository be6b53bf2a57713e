// The pending booking shared by the booking and commit-order pages, and the hour's half-hour slot.
#include <gtest/gtest.h>

#include <memory>

#include "service/orders/AffirExtinfo.h"
#include "service/orders/VZOrderTypeInfoObject.h"
#include "service/records/VZCommonAddressItem.h"

namespace {

TEST(OrderRecords, PendingBookingIsOneObjectThatSharesTheFormAndCopiesTheAddress) {
  auto pending = VZOrderTypeInfoObject::defaultOrderObject();
  // Both calls give the same object, so what one page stores stays visible to the other until
  // reSetInfo.
  EXPECT_EQ(pending, VZOrderTypeInfoObject::defaultOrderObject());
  EXPECT_FALSE(pending->isOrderToHomeUnableEdit);
  ASSERT_TRUE(pending->affirExtinfo);
  EXPECT_FALSE(pending->affirExtinfo->username);
  EXPECT_FALSE(pending->addressItemOfToHome);

  auto form = kit::make<AffirExtinfo>();
  auto address = std::make_shared<VZCommonAddressItem>();
  address->contact_name = "小美";
  pending->configureOrderTypeInfo(form, address);
  // Both originals are changed after the hand-over. The new remark shows through the shared form,
  // while the copied address still names "小美".
  form->user_description = "改过的备注";
  address->contact_name = "别人";
  EXPECT_TRUE(pending->isOrderToHomeUnableEdit);
  EXPECT_EQ(pending->affirExtinfo->user_description, "改过的备注");
  ASSERT_TRUE(pending->addressItemOfToHome);
  EXPECT_EQ(pending->addressItemOfToHome->contact_name, "小美");

  pending->reSetInfo();
  EXPECT_FALSE(pending->isOrderToHomeUnableEdit);
  // The reset puts a new, empty form in place instead of blanking the old one, which the booking
  // page may still hold.
  EXPECT_NE(pending->affirExtinfo, form);
  EXPECT_FALSE(pending->affirExtinfo->user_description);
  EXPECT_FALSE(pending->addressItemOfToHome);
  EXPECT_EQ(form->user_description, "改过的备注");  // the booking page's own form is untouched
}

TEST(OrderRecords, HourTextGivesItsHalfHourSlot) {
  // The slot is twice the hour: "14:00" gives 28. Minutes do not count, so "9:30" gives 18 and not
  // 19. Text without a colon or without a number gives 0, the same slot as midnight.
  const struct {
    const char* hour;
    int64_t slot;
  } rows[] = {{"14:00", 28}, {"9:30", 18}, {"00:00", 0}, {"14", 0}, {"", 0}, {"下午:00", 0}};
  for (const auto& row : rows) EXPECT_EQ(AffirExtinfo::halfHourSlotOf(row.hour), row.slot) << row.hour;
}

}  // namespace
