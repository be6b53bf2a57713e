// The transparent top bar of pages opening with a large picture: its build, its taps and its fade.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/graphics/Image.h"
#include "kit/views/Layer.h"
#include "ui/VZOrderDetailCustomNavView.h"

namespace ordertest {
namespace {

std::shared_ptr<VZOrderDetailCustomNavView> bar(double width = 375) {
  auto b = kit::make<VZOrderDetailCustomNavView>();
  b->initWithFrame({0, 0, width, 64});
  return b;
}

bool shows(const kit::ImagePtr& image, const char* name) {
  const auto expected = kit::Image::imageNamed(name);
  return image && expected && kit::pngRepresentation(*image) == kit::pngRepresentation(*expected);
}

struct Taps : VZOrderDetailCustomNavViewDelegate {
  std::vector<std::string> heard;
  void clickBackButton() override { heard.push_back("back"); }
  void clickShareButton() override { heard.push_back("share"); }
};

// Answers the back button only, as a page without sharing does.
struct BackOnly : VZOrderDetailCustomNavViewDelegate {
  int backs = 0;
  void clickBackButton() override { ++backs; }
};

TEST(DetailNavBar, BuildsItsLayersInOrderWithTheLookOverThePicture) {
  auto b = bar();
  const std::vector<std::shared_ptr<kit::View>> order = {b->toolbarView(), b->maskImageView(), b->backButton(),
                                                         b->shareButton()};
  EXPECT_EQ(b->subviews(), order);
  EXPECT_EQ(b->toolbarView()->alpha(), 0) << "see-through until the page raises it";
  EXPECT_DOUBLE_EQ(b->toolbarView()->layer()->borderWidth(), 0.5);
  EXPECT_EQ(b->toolbarView()->frame(), b->bounds());
  EXPECT_DOUBLE_EQ(b->maskImageView()->alpha(), 0.8);
  EXPECT_TRUE(shows(b->maskImageView()->image(), "order_mask_top"));
  EXPECT_TRUE(shows(b->backButton()->imageForState(kit::ControlStateNormal), "3tagOtherBackNor"));
  EXPECT_TRUE(shows(b->shareButton()->imageForState(kit::ControlStateNormal), "share_white_icon"));
  EXPECT_EQ(b->backButton()->imageEdgeInsets(), (kit::EdgeInsets{0, 13, 0, 28}));
  EXPECT_EQ(b->shareButton()->imageEdgeInsets(), (kit::EdgeInsets{0, 25, 0, 15}));
}

TEST(DetailNavBar, ButtonsSitCentredUnderTheStatusBarOnEveryWidth) {
  for (double width : {320.0, 375.0, 414.0}) {
    SCOPED_TRACE(width);
    auto b = bar(width);
    const auto back = b->backButton()->frame();
    const auto share = b->shareButton()->frame();
    // The middle of the 44 points under the 20-point status bar.
    EXPECT_DOUBLE_EQ(back.origin.y + back.size.height / 2, 42);
    EXPECT_DOUBLE_EQ(share.origin.y + share.size.height / 2, 42);
    EXPECT_EQ(back, (kit::Rect{0, 22, 60, 40}));
    EXPECT_DOUBLE_EQ(share.maxX(), width);
    EXPECT_EQ(share.size, (kit::Size{60, 44}));
    EXPECT_EQ(b->toolbarView()->frame().size.width, width);
  }
}

TEST(DetailNavBar, TapsReachOnlyALivingDelegateThatAnswersThem) {
  auto b = bar();
  // No delegate: nothing happens.
  b->backButton()->sendActionsForControlEvents(kit::ControlEventTouchUpInside);
  b->shareButton()->sendActionsForControlEvents(kit::ControlEventTouchUpInside);

  auto taps = std::make_shared<Taps>();
  b->setDelegate(taps);
  b->shareButton()->sendActionsForControlEvents(kit::ControlEventTouchUpInside);
  b->backButton()->sendActionsForControlEvents(kit::ControlEventTouchUpInside);
  EXPECT_EQ(taps->heard, (std::vector<std::string>{"share", "back"}));

  // The bar holds its delegate weakly: a closed page hears nothing and is not kept alive.
  std::weak_ptr<Taps> gone = taps;
  taps.reset();
  EXPECT_TRUE(gone.expired());
  b->backButton()->sendActionsForControlEvents(kit::ControlEventTouchUpInside);

  auto backOnly = std::make_shared<BackOnly>();
  b->setDelegate(backOnly);
  b->shareButton()->sendActionsForControlEvents(kit::ControlEventTouchUpInside);
  b->backButton()->sendActionsForControlEvents(kit::ControlEventTouchUpInside);
  EXPECT_EQ(backOnly->backs, 1);
}

TEST(DetailNavBar, FadesWithTheContentOffset) {
  struct Row {
    double y, toolbar, mask;
    bool grey;
  };
  // In scrolling order: pulling down changes nothing, the icons turn grey at 70% of the fade, and
  // a jump straight past the fade (0 to 300) still leaves grey icons on the opaque face.
  const Row rows[] = {
      {-10, 0, 0.8, false},  {0, 0, 0.8, false}, {75, 0.5, 0.3, false}, {104, 104.0 / 150, 16.0 / 150, false},
      {105, 0.7, 0.1, true}, {150, 1, 0, true},  {300, 1, 0, true},     {-10, 1, 0, true},
      {0, 0, 0.8, false},    {300, 1, 0, true}};
  auto whole = bar();
  auto faceAndBack = bar();
  faceAndBack->shareButton()->setHidden(true);
  for (const auto& row : rows) {
    SCOPED_TRACE(row.y);
    whole->followContentOffset(row.y);
    EXPECT_NEAR(whole->toolbarView()->alpha(), row.toolbar, 1e-9);
    EXPECT_NEAR(whole->maskImageView()->alpha(), row.mask, 1e-9);
    const auto back = whole->backButton()->imageForState(kit::ControlStateNormal);
    const auto share = whole->shareButton()->imageForState(kit::ControlStateNormal);
    EXPECT_TRUE(shows(back, row.grey ? "3tagOtherBackHit" : "3tagOtherBackNor"));
    EXPECT_TRUE(shows(share, row.grey ? "share_gray_icon" : "share_white_icon"));

    // A page that hides the share button fades the face and the back button only.
    faceAndBack->followContentOffset(row.y, VZOrderDetailCustomNavView::Fade::FaceAndBack);
    EXPECT_NEAR(faceAndBack->toolbarView()->alpha(), row.toolbar, 1e-9);
    EXPECT_DOUBLE_EQ(faceAndBack->maskImageView()->alpha(), 0.8);
    EXPECT_TRUE(shows(faceAndBack->backButton()->imageForState(kit::ControlStateNormal),
                      row.grey ? "3tagOtherBackHit" : "3tagOtherBackNor"));
    EXPECT_TRUE(shows(faceAndBack->shareButton()->imageForState(kit::ControlStateNormal), "share_white_icon"));
  }
}

}  // namespace
}  // namespace ordertest
