/*
 * Puts an MAMapView of 375 by 667 points in a key window with a recording delegate, and checks
 * what the map reports, asks for and draws. The tests drive it through its setters, simulated
 * touches, the test clock and simulated location fixes, then compare the map's state with the
 * delegate's counters and lists. Those records keep growing through a test, so some tests clear
 * them after the preparing calls. Animations are moved on by advancing the clock, and location
 * results arrive when the main run loop runs its pending work.
 */
#include <gtest/gtest.h>

#include <opencv2/core.hpp>

#include "amap/MAMapView.h"
#include "kit/controls/Label.h"
#include "kit/core/RunLoop.h"
#include "kit/graphics/ImageCV.h"
#include "kit/graphics/Renderer.h"
#include "kit/views/Input.h"
#include "kit/views/LongPressGestureRecognizer.h"
#include "kit/views/Window.h"
#include "support/ScreenCheck.h"
#include "support/TestEnvironment.h"

namespace {

using kit::LocationCoordinate2D;
using kit::LocationDevice;

// A map screen's delegate: pins reused under one identifier, nothing for other annotations.
struct MapScreen : MAMapViewDelegate {
  // asked counts each request for a view, made just those that had to build one, so the gap
  // between them shows reuse and requests answered with null.
  int asked = 0, made = 0, regionChanges = 0, added = 0;
  std::vector<bool> animatedChanges;
  std::vector<LocationCoordinate2D> userUpdates;
  std::vector<kit::Error> failures;
  std::shared_ptr<MAAnnotationView> viewForAnnotation(MAMapView& map, const std::shared_ptr<MAAnnotation>& a) override {
    ++asked;
    // Null leaves the map to supply a view of its own. The title "plain" forces that path for a
    // point annotation too, which the pin test relies on.
    if (!std::dynamic_pointer_cast<MAPointAnnotation>(a) || a->title() == "plain") return nullptr;
    // The cast gives null both when no view waits under "pin" and when the waiting one has another
    // type; either way a new pin view is built.
    auto view = std::dynamic_pointer_cast<MAPinAnnotationView>(map.dequeueReusableAnnotationViewWithIdentifier("pin"));
    if (!view) {
      ++made;
      view = kit::make<MAPinAnnotationView>();
      view->initWithAnnotation(a, "pin");
      view->setCanShowCallout(true);
      view->setAnimatesDrop(true);
    }
    // Set outside the branch, so a reused view gets its colour again; the callout and drop flags
    // stay as they were set when the view was built.
    view->setPinColor(MAPinAnnotationColor::Red);
    return view;
  }
  void didAddAnnotationViews(MAMapView&, const std::vector<std::shared_ptr<MAAnnotationView>>& v) override {
    added += static_cast<int>(v.size());
  }
  void regionDidChangeAnimated(MAMapView&, bool animated) override {
    ++regionChanges;
    animatedChanges.push_back(animated);
  }
  void didUpdateUserLocation(MAMapView&, const std::shared_ptr<MAUserLocation>& u, bool) override {
    userUpdates.push_back(u->coordinate());
  }
  void didFailToLocateUserWithError(MAMapView&, const std::optional<kit::Error>& e) override {
    if (e) failures.push_back(*e);
  }
};

// The fixture owns the window, map and delegate, so the delegate lives through the test whether or
// not the map keeps it alive.
struct MapFixture : ::testing::Test {
  std::shared_ptr<kit::Window> window = kit::make<kit::Window>();
  std::shared_ptr<MAMapView> map = kit::make<MAMapView>();
  std::shared_ptr<MapScreen> screen = std::make_shared<MapScreen>();
  void SetUp() override {
    window->init();
    window->makeKeyAndVisible();
    // This frame puts the map's centre at (187.5, 333.5), the point from which the tests below
    // count their offsets.
    map->initWithFrame({0, 0, 375, 667});
    // The delegate is set before any annotation is added, so the first pin already asks it for a
    // view.
    map->setDelegate(screen);
    window->addSubview(map);
  }
  // Only builds the annotation; the test adds it to the map itself, at the moment it wants the
  // delegate to be asked.
  std::shared_ptr<MAPointAnnotation> pin(LocationCoordinate2D at, std::string title, std::string subtitle = "") {
    auto a = kit::make<MAPointAnnotation>();
    a->setCoordinate(at);
    a->setTitle(std::move(title));
    a->setSubtitle(std::move(subtitle));
    return a;
  }
  // The tolerance is in degrees for both axes; 1e-9 of a degree of latitude is about a tenth of a
  // millimetre on the ground.
  static void expectNear(LocationCoordinate2D a, LocationCoordinate2D b, double tolerance, const std::string& what) {
    EXPECT_NEAR(a.latitude, b.latitude, tolerance) << what;
    EXPECT_NEAR(a.longitude, b.longitude, tolerance) << what;
  }
};

TEST_F(MapFixture, ZoomIsClampedToItsRangeAndKeepsFractions) {
  struct Row {
    // The range is applied before the zoom is asked for. With 3 to 19, asking 25 gives 19 and 18.2
    // stays 18.2; with 5 to 10, asking 4 gives 5.
    double min, max, asked, expected;
  } rows[] = {{3, 19, 1, 3}, {3, 19, 25, 19}, {3, 19, 18.2, 18.2}, {5, 10, 4, 5}, {5, 10, 12.5, 10}};
  for (const Row& row : rows) {
    map->setMinZoomLevel(row.min);
    map->setMaxZoomLevel(row.max);
    // Asked with animation, yet read on the next line without advancing the clock: zoomLevel must
    // give the new level at once, unlike the animated centre tested below.
    map->setZoomLevel(row.asked, true);
    EXPECT_DOUBLE_EQ(map->zoomLevel(), row.expected) << row.asked << " in " << row.min << ".." << row.max;
  }
}

TEST_F(MapFixture, PointsAndCoordinatesConvertByWebMercatorAroundTheCentre) {
  map->setZoomLevel(3);  // a world of 2048 points
  map->setCenterCoordinate({0, 0});
  // The world is 256 * 2^3 = 2048 points wide, so 256 points east of the centre are 256 / 2048 *
  // 360 = 45 degrees.
  expectNear(map->convertPointToCoordinate({187.5 + 256, 333.5}, map.get()), {0, 45}, 1e-9,
             "a quarter of 180 degrees east");
  // 1024 points up is half the world's height, which ends at the Mercator limit of about 85.05
  // degrees. The point lies far outside the map's frame, so conversion must not clamp to the
  // visible part.
  expectNear(map->convertPointToCoordinate({187.5, 333.5 - 1024}, map.get()), {85.0511287798, 0}, 1e-9,
             "the world's top edge");
  map->setZoomLevel(18.2);
  map->setCenterCoordinate({39.9042, 116.4074});
  const LocationCoordinate2D shop{39.9051, 116.4060};
  const kit::Point p = map->convertCoordinateToPoint(shop, nullptr);
  expectNear(map->convertPointToCoordinate(p, nullptr), shop, 1e-9, "and back, in window space");
}

TEST_F(MapFixture, AnAnimatedCentreIsReachedOnTheClockWithOneRegionChangeAtTheEnd) {
  map->setCenterCoordinate({39.90, 116.40});
  // The first centring is preparation; its records are dropped so that the counts below belong to
  // the animated move alone.
  screen->regionChanges = 0;
  screen->animatedChanges.clear();
  map->setCenterCoordinate({39.95, 116.45}, true);
  EXPECT_EQ(map->centerCoordinate(), (LocationCoordinate2D{39.90, 116.40})) << "not inside the call";
  // A tenth of a second in, the centre must lie strictly between start and target, and no region
  // change may have been reported yet.
  lqtest::clock().advance(0.1);
  EXPECT_GT(map->centerCoordinate().latitude, 39.90);
  EXPECT_LT(map->centerCoordinate().latitude, 39.95);
  EXPECT_EQ(screen->regionChanges, 0);
  // At 0.3 seconds in total the move must be over. The comparison is exact, so the last step has
  // to land on the target itself and not on a nearly equal interpolated value.
  lqtest::clock().advance(0.2);
  EXPECT_EQ(map->centerCoordinate(), (LocationCoordinate2D{39.95, 116.45}));
  EXPECT_EQ(screen->animatedChanges, std::vector<bool>{true});
  // A further second shows that the finished animation does not report a second change.
  lqtest::clock().advance(1);
  EXPECT_EQ(screen->regionChanges, 1);
}

TEST_F(MapFixture, ADragMovesTheCentreByTheDraggedDistance) {
  map->setZoomLevel(16);
  map->setCenterCoordinate({39.9042, 116.4074});
  screen->animatedChanges.clear();
  // Taken before the drag: content moving 120 right and 40 down brings the point that was 120 left
  // of and 40 above the centre, (67.5, 293.5), into the middle.
  const LocationCoordinate2D expected = map->convertPointToCoordinate({187.5 - 120, 333.5 - 40}, map.get());
  kit::input::drag(map, {120, 40});
  expectNear(map->centerCoordinate(), expected, 1e-9, "the content moves with the finger");
  EXPECT_EQ(screen->animatedChanges, std::vector<bool>{false}) << "one change, when the drag ends";
}

TEST_F(MapFixture, TheScreensLongPressAndTheMapsDragRecogniseTogether) {
  int pressed = 0;
  auto press = kit::make<kit::LongPressGestureRecognizer>();
  // The handler may be called for several states of one press, so only Began is counted.
  press->initWithTarget(this, [&](kit::GestureRecognizer& g) {
    if (g.state() == kit::GestureRecognizerState::Began) ++pressed;
  });
  map->addGestureRecognizer(press);
  map->setCenterCoordinate({39.9042, 116.4074});
  const LocationCoordinate2D before = map->centerCoordinate();
  auto finger = kit::input::touchDown({187.5, 333.5});
  // The finger rests for a second before it moves, so that the long press is under way when the
  // drag begins.
  lqtest::clock().advance(1.0);
  // Six moves of 10 points carry the finger 60 points right in small steps. The content follows
  // it, so the centre goes west and its longitude falls.
  for (int i = 1; i <= 6; ++i) kit::input::touchMove(finger, {187.5 + 10 * i, 333.5});
  kit::input::touchUp(finger);
  EXPECT_EQ(pressed, 1);
  EXPECT_LT(map->centerCoordinate().longitude, before.longitude) << "the map was dragged while pressed";
}

TEST_F(MapFixture, PinViewsAreAskedReusedByIdentifierAndDefaulted) {
  auto a = pin({39.90, 116.40}, "A"), b = pin({39.91, 116.41}, "B");
  map->addAnnotation(a);
  map->addAnnotation(b);
  EXPECT_EQ(map->annotations().size(), 2u);
  EXPECT_EQ(screen->asked, 2);
  EXPECT_EQ(screen->added, 2);
  // Kept to compare by identity after A is removed; a view that merely looks the same would not
  // prove reuse.
  auto viewOfA = map->viewForAnnotation(a);
  ASSERT_TRUE(std::dynamic_pointer_cast<MAPinAnnotationView>(viewOfA));
  // Removing A frees its view for the identifier "pin", so C can dequeue it and made stays at 2,
  // one each for A and B.
  map->removeAnnotation(a);
  auto c = pin({39.92, 116.42}, "C");
  map->addAnnotation(c);
  EXPECT_EQ(map->viewForAnnotation(c), viewOfA) << "the removed pin's view, reused";
  // The delegate sets the annotation just on new views, so a reused view has to be bound to C
  // outside the delegate.
  EXPECT_EQ(viewOfA->annotation(), c);
  EXPECT_EQ(screen->made, 2);
  auto plain = pin({39.93, 116.43}, "plain");
  map->addAnnotation(plain);
  auto defaulted = map->viewForAnnotation(plain);
  ASSERT_TRUE(defaulted);
  // The delegate answered null for this pin, so the map's own view stands in, and it is not a pin
  // view.
  EXPECT_FALSE(std::dynamic_pointer_cast<MAPinAnnotationView>(defaulted));
  // B, C and the plain one remain; A was removed.
  EXPECT_EQ(map->annotations().size(), 3u);
}

TEST_F(MapFixture, SelectingAPinOpensItsCalloutOneAtATime) {
  auto a = pin({39.90, 116.40}, "美甲小铺", "朝阳区建国路1号"), b = pin({39.91, 116.41}, "B");
  map->addAnnotation(a);
  map->addAnnotation(b);
  map->selectAnnotation(a, true);
  auto callout = map->viewForAnnotation(a)->calloutView();
  ASSERT_TRUE(callout);
  std::vector<std::string> texts;
  // Subviews are read in order and those that are not labels are passed over, so the title must
  // come before the subtitle.
  for (const auto& v : callout->subviews()) {
    if (auto label = std::dynamic_pointer_cast<kit::Label>(v)) texts.push_back(label->text());
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"美甲小铺", "朝阳区建国路1号"}));
  // B is selected without deselecting A first; the map itself has to close A's callout and leave B
  // as the sole selection.
  map->selectAnnotation(b, false);
  EXPECT_FALSE(map->viewForAnnotation(a)->calloutView());
  EXPECT_TRUE(map->viewForAnnotation(b)->calloutView());
  EXPECT_EQ(map->selectedAnnotations(), std::vector<std::shared_ptr<MAAnnotation>>{b});
}

TEST_F(MapFixture, TheUserLocationFollowsTheFixesUntilItIsTurnedOff) {
  LocationDevice::setAuthorizationStatusForTests(kit::LocationAuthorizationStatus::AuthorizedWhenInUse);
  // Accuracy, filter and tracking mode are set before the location is shown, so the manager
  // checked below has to carry them over.
  map->setDesiredAccuracy(kit::kLocationAccuracyNearestTenMeters);
  map->setDistanceFilter(10);
  map->setUserTrackingMode(MAUserTrackingMode::Follow);
  map->setShowsUserLocation(true);
  ASSERT_TRUE(map->locationManagerForTests());
  EXPECT_EQ(map->locationManagerForTests()->desiredAccuracy(), 10);
  EXPECT_EQ(map->locationManagerForTests()->distanceFilter(), 10);
  // The user location is listed among the annotations as soon as it is shown, before the first fix
  // arrives.
  EXPECT_EQ(map->annotations(), std::vector<std::shared_ptr<MAAnnotation>>{map->userLocation()});
  LocationDevice::setFixForTests({39.9042, 116.4074}, 30);
  // The fix is delivered through the main run loop; without this call neither the delegate nor the
  // centre would be up to date.
  kit::RunLoop::main().runPending();
  EXPECT_EQ(screen->userUpdates, std::vector<LocationCoordinate2D>{(LocationCoordinate2D{39.9042, 116.4074})});
  EXPECT_EQ(map->centerCoordinate(), (LocationCoordinate2D{39.9042, 116.4074})) << "follow mode";
  map->userLocation()->setSubtitle("朝阳区");
  EXPECT_EQ(map->userLocation()->subtitle(), "朝阳区");
  LocationDevice::failForTests(kit::location_error::kNetwork);
  kit::RunLoop::main().runPending();
  // An ASSERT, because the next line indexes the list and must not run when it is empty.
  ASSERT_EQ(screen->failures.size(), 1u);
  EXPECT_EQ(screen->failures[0].code, 2);
  // Turning the location off must drop both the manager and the annotation. The fix sent
  // afterwards has to go unheard, leaving the single update from before.
  map->setShowsUserLocation(false);
  EXPECT_FALSE(map->locationManagerForTests());
  EXPECT_TRUE(map->annotations().empty());
  LocationDevice::setFixForTests({31.2, 121.5});
  kit::RunLoop::main().runPending();
  EXPECT_EQ(screen->userUpdates.size(), 1u) << "stopped";
}

TEST_F(MapFixture, TheRenderedMapShowsTheGridAPinAndTheOpenCallout) {
  map->setZoomLevel(15);
  // At zoom 15 the world is 256 * 2^15 points wide and its middle is a multiple of 256, so tile
  // edges cross at the map's centre.
  map->setCenterCoordinate({0, 0});  // a tile corner at the map's centre
  auto shop = pin({0, 0}, "美甲小铺", "建国路1号");
  map->addAnnotation(shop);
  map->selectAnnotation(shop, false);
  // Scale 1 makes one pixel one point, so the positions below can be read as map points.
  auto image = kit::Renderer::render(*map, 1);
  ASSERT_TRUE(image);
  const cv::Mat bgra = kit::uprightBGRA(*image);
  // OpenCV's at takes the row first, hence (y, x). The bytes are blue, green, red, alpha, so index
  // 2 is red.
  auto colour = [&](int x, int y) { return bgra.at<cv::Vec4b>(y, x); };
  EXPECT_EQ(colour(10, 10), (cv::Vec4b{0xE9, 0xEF, 0xF2, 0xFF})) << "the ground";
  EXPECT_EQ(colour(187, 600), (cv::Vec4b{0xC8, 0xD1, 0xD6, 0xFF})) << "a grid line through the centre";
  // Grid lines are 256 points apart; 128 to the right of one, at x = 315, is midway to the next
  // and shows bare ground.
  EXPECT_EQ(colour(187 + 128, 600)[0], 0xE9) << "between lines";
  // The pin rises 32 points above its coordinate at y = 333, so y = 308 is 7 points below its top,
  // inside the head.
  const cv::Vec4b pinHead = colour(187, 333 - 32 + 7);
  EXPECT_GT(pinHead[2], 200);
  EXPECT_LT(pinHead[1], 60) << "a red pin head above the point";
  auto callout = map->viewForAnnotation(shop)->calloutView();
  ASSERT_TRUE(callout);
  // The callout's bounds are in its own coordinates; they are converted to the map's, which are
  // the image's pixels at scale 1.
  const kit::Rect box = callout->convertRect(callout->bounds(), map.get());
  EXPECT_LT(box.origin.y + box.size.height, 333 - 32) << "above the pin";
  int dark = 0;  // the title's strokes inside the white box
  // The box is shrunk by 2 points on each side so that its edge is not counted as text.
  for (int y = static_cast<int>(box.origin.y) + 2; y < box.origin.y + box.size.height - 2; ++y) {
    for (int x = static_cast<int>(box.origin.x) + 2; x < box.origin.x + box.size.width - 2; ++x) {
      if (colour(x, y)[0] < 0x80) ++dark;
    }
  }
  EXPECT_GT(dark, 20);
}

TEST_F(MapFixture, TheGroundNamesItsDistrictTheDistrictsRoundItAndEachPin) {
  // No streets ship with the desktop: the map writes the district at its centre (徐汇区 of the city
  // data), the districts round it by their direction, and each pin's name and address.
  map->setZoomLevel(15);
  map->setCenterCoordinate({31.1883, 121.4365});
  // At zoom 15 a degree of longitude is about 23300 points, so this pin sits about 12 points right
  // of the centre and 8 below it, well in sight.
  auto near = pin({31.1880, 121.4370}, "美甲小铺", "漕溪北路18号");
  // 0.1635 degrees east is about 3800 points, far beyond the 187.5 to the map's edge. It shares
  // the centre's latitude, so its mark is expected at mid height.
  auto far = pin({31.1883, 121.60}, "远处的店", "浦东大道1号");
  map->addAnnotation(near);
  map->addAnnotation(far);
  EXPECT_TRUE(lqtest::showsReadably(*map, {"徐汇区", "上海市", "长宁区", "美甲小铺", "漕溪北路18号", "→ 远处的店"}));

  // Matches a whole text, not a part: the edge mark contains the far pin's name, and a substring
  // search would find that name where it must be absent.
  auto seen = [&](const std::string& text) -> std::optional<kit::Rect> {
    for (const auto& t : lqtest::seenTexts(*map))
      if (t.text == text) return t.rect;
    return std::nullopt;
  };
  const auto farMark = seen("→ 远处的店");
  ASSERT_TRUE(farMark);
  EXPECT_GT(farMark->maxX(), 375 - 40) << "a pin out of sight is named at the edge towards it";
  EXPECT_NEAR(farMark->midY(), 333, 20);
  const auto nearMark = seen("美甲小铺");
  ASSERT_TRUE(nearMark);
  const kit::Point at = map->convertCoordinateToPoint(near->coordinate(), map.get());
  EXPECT_GT(nearMark->minY(), at.y) << "beneath its point";
  EXPECT_NEAR(nearMark->midX(), at.x, 1);
  EXPECT_FALSE(seen("远处的店")) << "out of sight, named only at the edge";

  // Collects the texts anew on each call, so it sees the map as it is after the selection.
  auto times = [&](const std::string& text) {
    const auto texts = lqtest::seenTexts(*map);
    return std::count_if(texts.begin(), texts.end(), [&](const lqtest::SeenText& t) { return t.text == text; });
  };
  map->selectAnnotation(near, false);
  EXPECT_EQ(times("美甲小铺"), 1) << "an open callout names its pin, the ground does not again";
  map->setCenterCoordinate({0, 0});
  EXPECT_FALSE(seen("徐汇区")) << "far from every district no district is named";
}

}  // namespace
