// The navigation-bar city button: the held location at creation, located names, blank ones and a
// failure.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "kit/controls/Label.h"
#include "kit/location/Location.h"
#include "service/location/VZLocationModel.h"
#include "src/location/LocationScreenFixture.h"
#include "support/NotificationCounter.h"
#include "support/TestEnvironment.h"
#include "ui/location/VZStoreLeftView.h"

namespace {

using loctest::places;

// All callbacks write to one list, so the tests check their order as well as their content. A
// failure without an error would be logged as -1.
struct Owner : VZStoreLeftViewDelegate {
  std::vector<std::string> told;
  void onSelectCityClick() override { told.push_back("tap"); }
  void getUserProvinceName(const std::string& p, const std::string& c) override { told.push_back(p + "/" + c); }
  void onGetUserLocationFailed(const std::optional<kit::Error>& e) override {
    told.push_back("failed " + std::to_string(e ? e->code : -1));
  }
};

class CityButton : public loctest::LocationScreenTest {
 protected:
  std::shared_ptr<VZStoreLeftView> make() {
    auto v = kit::make<VZStoreLeftView>();
    v->initWithFrame({1, 2, 67, 40});
    // The owner is attached only after init, so whatever the button announces while being created
    // cannot reach it through the delegate.
    v->setDelegate(owner);
    return v;
  }
  std::shared_ptr<Owner> owner = std::make_shared<Owner>();
};

TEST_F(CityButton, AHeldLocationIsAnnouncedDuringCreationWithoutTellingTheOwner) {
  auto model = VZLocationModel::shareIntance();
  auto where = kit::make<kit::Location>();
  where->initWithLatitude(22.5, 113.9);
  // The model is shared, and the button reads it during creation, so location and names must be in
  // place before make() is called.
  model->setUserLocation(where);
  model->setProvince("广东");
  model->setCity("深圳");
  // Created after the model is filled and before the button, so the one notice counted comes from
  // the creation.
  lqtest::NotificationCounter notices("UserLocationSuccessName");
  auto button = make();
  EXPECT_EQ(notices.count, 1);
  EXPECT_TRUE(owner->told.empty());
  // The names are taken over from the model even though the owner was not told; the label keeps
  // its initial text.
  EXPECT_EQ(button->cityName(), "深圳");
  EXPECT_EQ(button->provinceName(), "广东");
  EXPECT_EQ(button->placeLabel()->text(), "城市") << "the owner writes the label";
  EXPECT_EQ(button->placeLabel()->frame(), (kit::Rect{0.5, 4, 43, 30}));
  button->selcetCity();
  EXPECT_EQ(owner->told, std::vector<std::string>{"tap"});
}

TEST_F(CityButton, ReportsLocatedNamesAnnouncesBlankOnesAndShowsFailure) {
  auto button = make();
  lqtest::NotificationCounter notices("UserLocationSuccessName");
  // A fix whose address has only blank names still posts the notice, but there is nothing to hand
  // to the owner.
  fixAt({22.5, 113.9}, AMapSearchAnswer::result(places("", "", "")));
  EXPECT_EQ(notices.count, 1);
  EXPECT_TRUE(owner->told.empty()) << "blank names are announced but not told";
  // The owner gets the names without their endings: 广东省 arrives as 广东 and 深圳市 as 深圳.
  fixAt({22.6, 114.0}, AMapSearchAnswer::result(places("广东省", "深圳市", "南山区")));
  EXPECT_EQ(notices.count, 2);
  kit::LocationDevice::failForTests(1);
  // The failure has to be delivered before the label and the owner's list are read.
  settle();
  EXPECT_EQ(button->placeLabel()->text(), "失败");
  // Two entries for three events: the blank fix left none, and the error's code is passed on
  // unchanged.
  EXPECT_EQ(owner->told, (std::vector<std::string>{"广东/深圳", "failed 1"}));
}

}  // namespace
