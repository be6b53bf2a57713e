// The identity band of a user's details: its wording for the own and another's page.
#include <gtest/gtest.h>

#include <memory>

#include "kit/controls/Label.h"
#include "service/records/VZUserInfoItem.h"
#include "ui/people/VZOtherInfoStatusView.h"

namespace {

TEST(IdentityBand, OwnAndOtherWording) {
  for (int64_t type : {0, 1}) {
    auto u = kit::make<VZUserInfoItem>();
    u->setUser_type(2);
    auto band = kit::make<VZOtherInfoStatusView>();
    band->initWithFrame({0, 0, 375, 0}, u, type);
    bool found = false;
    for (const auto& v : band->subviews())
      if (auto l = std::dynamic_pointer_cast<kit::Label>(v)) found = l->text() == (type == 0 ? "您的身份" : "Ta的身份");
    EXPECT_TRUE(found) << type;
    EXPECT_EQ(band->frame().size.height, 45);
  }
}

}  // namespace
