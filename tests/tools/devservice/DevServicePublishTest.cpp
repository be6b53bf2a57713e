// A post published through the publish page against the development service, read back in the
// newest list and the detail as the other posts are answered: its text, its heading, its tags and
// its pictures, in the order they were published.
#include <httplib.h>

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>

#include "kit/controls/Button.h"
#include "kit/graphics/ImageCV.h"
#include "kit/screens/NavigationController.h"
#include "kit/views/Window.h"
#include "publish/VZPostFlagController.h"
#include "publish/VZPostNewController.h"
#include "publish/VZPostVC.h"
#include "support/TestWindow.h"
#include "tools/devservice/DevServiceFixture.h"
#include "ui/base/VZBaseVC.h"
#include "ui/controls/VZBasetTextView.h"

namespace devtest {
namespace {

// Drives the real publish pages against the running service and then reads the result back over
// HTTP, so the page's side and the service's side are checked in one pass. A test that needs a
// page on screen stores its window in the fixture, which lets TearDown take it down even when an
// ASSERT has ended the test early.
class Publishing : public DevServiceTest {
 protected:
  void TearDown() override {
    // Null in the test that only sends requests, hence the check.
    if (window) window->setHidden(true);
    DevServiceTest::TearDown();
  }

  // The picture the service serves for the id, decoded (empty when it serves none).
  cv::Mat served(const std::string& id) {
    // A plain client of its own, so the picture is read as bytes from the service and not out of a
    // cache the app might keep.
    httplib::Client client("127.0.0.1", server.port());
    auto res = client.Get(("/image/getimage/" + id + "_30_40").c_str());
    if (!res || res->status != 200) return {};
    // The inner Mat is a one-row view over the body's bytes, not a copy, so it may be used only
    // while res lives. Bytes that are no picture decode to an empty Mat, and IMREAD_COLOR leaves
    // three BGR channels without alpha.
    return cv::imdecode(cv::Mat(1, static_cast<int>(res->body.size()), CV_8UC1, res->body.data()), cv::IMREAD_COLOR);
  }

  std::shared_ptr<kit::Window> window;
};

TEST_F(Publishing, APostWithTwoPicturesReadsBackInTheNewestListAndTheDetail) {
  json me = login();
  // Two plain pictures told apart by their colour (BGR): blue first, then red.
  const cv::Scalar colours[] = {{200, 60, 30, 255}, {30, 60, 200, 255}};
  auto page = kit::make<VZPostNewController>();
  page->initWithShowBackButton(true);
  // cv::Mat takes rows before columns: 400 rows by 300 columns is the picture whose width reads
  // back as 300 and height as 400 below.
  page->setPostArray({kit::imageFromMat(cv::Mat(400, 300, CV_8UC4, colours[0])),
                      kit::imageFromMat(cv::Mat(400, 300, CV_8UC4, colours[1]))});
  // A root page lies beneath, so that the publish page is pushed onto a stack as in the app and
  // has somewhere to return to.
  auto home = kit::make<VZBaseVC>();
  home->initWithShowBackButton(false);
  auto nav = kit::make<kit::NavigationController>();
  nav->initWithRootViewController(home);
  window = lqtest::keyWindow(nav);
  nav->pushViewController(page, false);
  lqtest::clock().advance(1);

  page->titleTextView()->setText(std::string("冬日红"));
  page->inputTextView()->setText(std::string("今天做了藏青波点"));
  // The tags go the way a user's do: the flag page is opened, given its selected buttons and
  // confirmed, all before the publish button is tapped. Their names travel as the buttons' normal
  // titles.
  page->selectFlags();
  auto tag = [](const std::string& title) {
    auto b = kit::Button::buttonWithType(kit::ButtonType::Custom);
    b->setTitle(title, kit::ControlStateNormal);
    return b;
  };
  page->flagVC()->setSelectedflags({tag("波点"), tag("日常")});
  page->flagVC()->confirmFlags();
  page->rightBtn()->sendActionsForControlEvents(kit::ControlEventTouchUpInside);
  // Checked before the wait, because the wait ends as soon as nothing is publishing: a tap that
  // started nothing would otherwise pass it at once.
  ASSERT_TRUE(page->isPublishing());
  ASSERT_TRUE(lqtest::runUntil([&] { return !page->isPublishing(); }, 20));

  auto newest = send("mapi/get_hot_shows", {{"theme_id", 0}, {"page_index", 0}, {"page_size", 12}});
  ASSERT_EQ(newest.successes, 1) << newest.response.dump();
  // The newest post must be the first entry. It is copied out of the response, since its ids are
  // needed again for the detail request.
  const json listed = newest.response["content"].at(0);
  EXPECT_EQ(listed["user_info"]["user_id"], me["user_id"]);
  EXPECT_EQ(listed["post_type"], "plot");
  EXPECT_EQ(listed["post_content"], "今天做了藏青波点") << "the text, not the JSON it was sent in";
  ASSERT_EQ(listed["image_list"].size(), 2u);
  // The post's cover is the first of its pictures, which also pins the order.
  EXPECT_EQ(listed["image_info"]["imageid"], listed["image_list"][0]["imageid"]);
  for (size_t i = 0; i < 2; ++i) {
    const std::string id = listed["image_list"][i]["imageid"];
    EXPECT_EQ(listed["image_list"][i]["width"], 300);
    EXPECT_EQ(listed["image_list"][i]["height"], 400);
    cv::Mat picture = served(id);
    ASSERT_FALSE(picture.empty()) << "picture " << i << " (" << id << ") is served";
    // The pictures are plain, so their mean is their colour. The margin of 12 leaves room for
    // small shifts in encoding, while blue and red lie 170 apart (200 against 30) in two channels,
    // so swapped pictures would fail.
    cv::Scalar mean = cv::mean(picture);
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(mean[c], colours[i][c], 12) << "picture " << i << " channel " << c;
  }

  auto detail = send("mapi/get_post_info", {{"post_id", listed["post_id"]}});
  ASSERT_EQ(detail.successes, 1) << detail.response.dump();
  // The detail shapes the same post differently from the list: post_content is an object here,
  // with the text under title and the heading under topic_title, where the list gives the text
  // alone.
  const json& post = detail.response["content"];
  EXPECT_EQ(post["post_content"]["title"], "今天做了藏青波点");
  EXPECT_EQ(post["post_content"]["topic_title"], "冬日红");
  ASSERT_EQ(post["post_content"]["slide"].size(), 2u);
  for (size_t i = 0; i < 2; ++i)
    EXPECT_EQ(post["post_content"]["slide"][i]["file_id"], listed["image_list"][i]["imageid"]);
  // This initializer builds a JSON object with the two tags as keys, not an array of pairs, and
  // objects compare by key: the order of the tags is not checked here.
  EXPECT_EQ(post["tagline"], (json{{"波点", 1}, {"日常", 1}}));
}

// The try-on's post: its GIF of the photo with the placed nails is taken by the service, and the
// post's picture shows the nail where it was placed.
TEST_F(Publishing, TheTryOnPostCarriesThePhotoWithItsNails) {
  login();
  auto home = kit::make<VZBaseVC>();
  home->initWithShowBackButton(false);
  auto nav = kit::make<kit::NavigationController>();
  nav->initWithRootViewController(home);
  nav->setNavigationBarHidden(true, false);
  window = lqtest::keyWindow(nav);
  auto page = kit::make<VZPostVC>();
  page->initWithShowBackButton(false);
  // A grey photo and one red nail without a GIF, centred at (187.5, 250) of the 375 × 500 GIF.
  page->setThumbImage(kit::imageFromMat(cv::Mat(500, 375, CV_8UC4, cv::Scalar(128, 128, 128, 255))));
  page->setGuassImage(kit::imageFromMat(cv::Mat(500, 375, CV_8UC4, cv::Scalar(90, 90, 90, 255))));
  page->setGifNailArray({""});
  page->setNailsInfoArray({VZNailRecord{
      {187.5, 232}, {34.8, 46.4}, 0, kit::imageFromMat(cv::Mat(20, 10, CV_8UC4, cv::Scalar(0, 0, 255, 255)))}});
  nav->pushViewController(page, false);
  // At most four steps of 0.15, so 0.6 in all, and fewer once the page's timer is gone or no
  // longer valid. The bound keeps a timer that never ends from hanging the test.
  for (int i = 0; i < 4 && page->timer() && page->timer()->isValid(); ++i) lqtest::clock().advance(0.15);
  // The page takes touches again once it has saved; the post button is tapped only after that.
  ASSERT_TRUE(lqtest::runUntil([&] { return page->view()->isUserInteractionEnabled(); }, 20)) << "saved";

  page->postButton()->sendActionsForControlEvents(kit::ControlEventTouchUpInside);
  // Three pages on the stack are the root, the try-on's page and the one pushed after posting.
  ASSERT_TRUE(lqtest::runUntil([&] { return nav->viewControllers().size() == 3; }, 20)) << "the save-and-share page";
  auto newest = send("mapi/get_hot_shows", {{"theme_id", 0}, {"page_index", 0}, {"page_size", 12}});
  ASSERT_EQ(newest.successes, 1) << newest.response.dump();
  const json listed = newest.response["content"].at(0);
  ASSERT_EQ(listed["image_list"].size(), 1u);
  EXPECT_EQ(listed["image_list"][0]["width"], 375);
  EXPECT_EQ(listed["image_list"][0]["height"], 500);
  httplib::Client client("127.0.0.1", server.port());
  // Asked for at 375 by 500, the size listed above, because single pixels are read from it by
  // position.
  auto res =
      client.Get(("/image/getimage/" + listed["image_list"][0]["imageid"].get<std::string>() + "_375_500").c_str());
  ASSERT_TRUE(res && res->status == 200);
  const cv::Mat picture =
      cv::imdecode(cv::Mat(1, static_cast<int>(res->body.size()), CV_8UC1, res->body.data()), cv::IMREAD_COLOR);
  ASSERT_FALSE(picture.empty());
  // at() takes row before column, so (250, 187) is y 250 and x 187, the middle of the picture
  // where the nail was placed; (100, 100) is bare photo.
  const cv::Vec3b nail = picture.at<cv::Vec3b>(250, 187), photo = picture.at<cv::Vec3b>(100, 100);
  // Channels are BGR: the nail was drawn as (0, 0, 255), so index 2 must be high and the other two
  // low. The bounds are wide because encoding may shift the colour a little.
  EXPECT_TRUE(nail[2] > 200 && nail[1] < 60 && nail[0] < 60) << "the nail: " << nail;
  EXPECT_NEAR(photo[1], 128, 12) << "the photo: " << photo;
}

TEST_F(Publishing, AContentObjectNamingNoKnownPictureOrMalformedIsRefused) {
  login();
  // In turn: a picture id the service does not know, a slide entry without an id, a slide that is
  // a string instead of a list, and content with neither text nor picture.
  const char* contents[] = {
      R"({"title": "x", "slide": [{"type": "image", "file_id": "nosuchpicture"}]})",
      R"({"title": "x", "slide": [{"type": "image"}]})",
      R"({"title": "x", "slide": "p11"})",
      R"({"title": "", "topic_title": "", "slide": []})",
  };
  for (const char* content : contents) {
    auto o = send("mapi/new_post", {{"post_content", content}});
    EXPECT_EQ(codeOf(o), "9505") << content << " " << o.response.dump();
  }
  // A single picture: a one-picture post whose text is the title.
  auto one = send("mapi/new_post", {{"post_content", R"({"title": "一张", "slide": [{"file_id": "p11"}]})"}});
  ASSERT_EQ(one.successes, 1) << one.response.dump();
  EXPECT_EQ(one.response["content"]["post_image"], "p11");
  auto detail = send("mapi/get_post_info", {{"post_id", one.response["content"]["id"]}});
  // One picture and no heading make a "post" with plain text as its content, where the two
  // pictures published from the page made a "plot".
  EXPECT_EQ(detail.response["content"]["post_type"], "post");
  EXPECT_EQ(detail.response["content"]["post_content"], "一张");
  EXPECT_EQ(detail.response["content"]["image_info"]["imageid"], "p11");
  // One picture with a heading: the detail carries the heading beside the text.
  auto titled = send("mapi/new_post", {{"post_content", R"({"topic_title": "我的第一款渐变", "title": "一张",
                                                            "slide": [{"file_id": "p11"}]})"}});
  ASSERT_EQ(titled.successes, 1) << titled.response.dump();
  detail = send("mapi/get_post_info", {{"post_id", titled.response["content"]["id"]}});
  // With a heading, post_content turns into an object even for a single picture, so a reader of
  // the detail must expect both shapes.
  EXPECT_EQ(detail.response["content"]["post_content"]["topic_title"], "我的第一款渐变");
  EXPECT_EQ(detail.response["content"]["post_content"]["title"], "一张");
}

}  // namespace
}  // namespace devtest
