// The application's own services against the development service, end to end.
#include <httplib.h>
#include <nlohmann/json.hpp>
#include <opencv2/imgcodecs.hpp>

#include "kit/stores/FileSystem.h"
#include "lq/data/Model.h"
#include "post/service/VZPostService.h"
#include "service/VZHomeService.h"
#include "service/records/VZAdInfoItem.h"
#include "service/records/VZImageItem.h"
#include "service/records/VZUserInfoItem.h"
#include "service/users/VZUserService.h"
#include "tools/devservice/DevServiceFixture.h"
#include "tryon/designs/VZNailItem.h"
#include "tryon/designs/VZNailService.h"
#include "tryon/designs/VZNailsDataBaseManager.h"

namespace devtest {
namespace {

using AppServices = DevServiceTest;

// Runs one request of a service made here and waits for its outcome.
template <typename S, typename F>
svc::Outcome call(F&& request) {
  // Held in this scope until the wait is over, so the service object outlives its own request.
  auto service = kit::make<S>();
  service->init();
  svc::Outcome o;
  // Successes and failures are counted apart, and either one fills the response. Tests can thus
  // require exactly one outcome of the expected kind and print the response when it differs.
  request(
      *service, [&o](const std::string& p, const json& r) { ++o.successes, o.path = p, o.response = r; },
      [&o](const std::optional<kit::Error>& e, const json& r) { ++o.failures, o.error = e, o.response = r; });
  EXPECT_TRUE(lqtest::runUntil([&] { return o.done(); }, 10));
  return o;
}

TEST_F(AppServices, UserServiceBindsPushChecksMessagesAndFetchesTheImToken) {
  json user = login();
  std::string id = lq::convert::describe(user["user_id"]);
  auto bound = call<VZUserService>([&](VZUserService& s, auto ok, auto fail) {
    s.sendBindingDeviceToken({{"user_id", id}, {"push_token", "<0a1b2c3d 4e5f6a7b>"}}, ok, fail);
  });
  EXPECT_EQ(bound.successes, 1) << bound.response.dump();
  // The session belongs to the user who logged in above, so naming user 2 has to be refused.
  auto someoneElse = call<VZUserService>([&](VZUserService& s, auto ok, auto fail) {
    s.sendBindingDeviceToken({{"user_id", "2"}, {"push_token", "<0a1b2c3d>"}}, ok, fail);
  });
  EXPECT_EQ(someoneElse.failures, 1) << "a session binds only its own user";
  auto unbound = call<VZUserService>([&](VZUserService& s, auto ok, auto fail) {
    s.sendReliverDeviceToken({{"user_id", id}}, ok, fail);
  });
  EXPECT_EQ(unbound.successes, 1) << unbound.response.dump();

  auto messages = call<VZUserService>([&](VZUserService& s, auto ok, auto fail) {
    s.sendCheckNewMessage({{"user_id", id}}, ok, fail);
  });
  ASSERT_EQ(messages.successes, 1) << messages.response.dump();
  // A missing key reads as JSON null here, which fails the check with the key's name instead of
  // throwing.
  for (const char* key : {"com_status", "like_status", "msg_status"})
    EXPECT_TRUE(messages.response["content"][key].is_number()) << key;

  // An empty object is enough: the request names no user and relies on the login above.
  auto token = call<VZUserService>(
      [&](VZUserService& s, auto ok, auto fail) { s.getRongYunUserToken(json::object(), ok, fail); });
  ASSERT_EQ(token.successes, 1) << token.response.dump();
  EXPECT_FALSE(token.response["content"]["token"].get<std::string>().empty());

  auto adSwitch = call<VZUserService>([&](VZUserService& s, auto ok, auto fail) { s.checkShowAddsuccess(ok, fail); });
  EXPECT_EQ(adSwitch.successes, 1) << adSwitch.response.dump();
}

TEST_F(AppServices, HomeServiceReadsTheStyleTheStartAdvertisementOverGetAndReportsActivation) {
  auto style = call<VZHomeService>([](VZHomeService& s, auto ok, auto fail) {
    s.getHomePageStyle({{"screen_width", 375}}, ok, fail);
  });
  ASSERT_EQ(style.successes, 1) << style.response.dump();
  // The style is a set of lists; only their presence as arrays is checked, not their contents.
  for (const char* key : {"index_action_bg", "tab_bg", "index_action_array", "tab_hit_array", "tab_nor_array"})
    EXPECT_TRUE(style.response["content"][key].is_array()) << key;

  // This success callback hands over a mapped item instead of JSON, so call() does not fit and the
  // wait is written out.
  auto service = kit::make<VZHomeService>();
  service->init();
  std::shared_ptr<VZAdInfoItem> ad;
  int outcomes = 0;
  service->getStartAdInfo(
      json(), [&](const std::string&, std::shared_ptr<VZAdInfoItem> item) { ad = item, ++outcomes; },
      [&](const std::optional<kit::Error>& e, const json& r) {
        // A failure counts as an outcome too, so the wait ends at once and the test reports the
        // error, not a timeout.
        ++outcomes;
        ADD_FAILURE() << (e ? e->domain : "no error") << " " << r.dump();
      });
  ASSERT_TRUE(lqtest::runUntil([&] { return outcomes > 0; }, 10));
  ASSERT_TRUE(ad);
  EXPECT_EQ(ad->ad_name, "春季新品");
  ASSERT_TRUE(ad->file_id);
  EXPECT_GT(ad->width, 0);
  EXPECT_GT(ad->height, 0);
  // rfind with position 0 can match only at the start, so a result of 0 means that the address
  // begins with the service's base address.
  EXPECT_EQ(ad->url->rfind(server.baseUrl(), 0), 0u) << *ad->url;

  auto activation = call<VZHomeService>([](VZHomeService& s, auto ok, auto fail) {
    s.getAD({{"openudid", "abc"}, {"idfa", "def"}}, ok, fail);
  });
  EXPECT_EQ(activation.successes, 1) << activation.response.dump();
}

TEST_F(AppServices, PostServiceUploadsAPictureThatIsThenServed) {
  login();
  // Rows come first in cv::Mat: the picture is 160 wide and 90 high. The size asked for below, 80
  // by 45, is exactly half of it.
  cv::Mat picture(90, 160, CV_8UC3, cv::Scalar(40, 120, 200));
  std::vector<uchar> jpeg;
  cv::imencode(".jpg", picture, jpeg);
  auto uploaded = call<VZPostService>([&](VZPostService& s, auto ok, auto fail) {
    // The bytes travel through this setter and not through the parameters, so it must be called
    // before the send.
    s.setImageDataForUpLoading(std::string(jpeg.begin(), jpeg.end()));
    s.sendImageWithDictionary(nullptr, ok, fail);
  });
  ASSERT_EQ(uploaded.successes, 1) << uploaded.response.dump();
  std::string id = uploaded.response["content"]["file_id"];
  // The answer gives the same id under two keys, and both must agree.
  EXPECT_EQ(uploaded.response["content"]["id"], id);
  // A plain HTTP client fetches the picture, so the check does not pass through the application's
  // own network code.
  httplib::Client client("127.0.0.1", server.port());
  auto res = client.Get(("/image/getimage/" + id + "_80_45").c_str());
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);

  // The same upload road with bytes that cannot be decoded: the service must answer with a failure
  // and its code.
  auto notPicture = call<VZPostService>([&](VZPostService& s, auto ok, auto fail) {
    s.setImageDataForUpLoading("this is no picture");
    s.sendImageWithDictionary(nullptr, ok, fail);
  });
  EXPECT_EQ(notPicture.failures, 1);
  EXPECT_EQ(codeOf(notPicture), "9505");
}

TEST_F(AppServices, NailServiceAnswersTheStyleRequestsAndTheInstallerInstallsARealPackage) {
  auto library = VZNailsDataBaseManager::defaultManager();
  struct Check {
    int64_t timestamp;
    // First whether there are newer designs, then whether the request succeeded. For the large
    // timestamp, 2 to the power of 40, the answer is {false, true}: nothing new is still a
    // success.
    std::pair<bool, bool> answer;
  } checks[] = {{0, {true, true}}, {int64_t{1} << 40, {false, true}}};  // every design is newer than 0
  for (const auto& c : checks) {
    std::optional<std::pair<bool, bool>> answer;
    library->checkNewStyleWithTimestamp(c.timestamp, [&](bool fresh, bool ok) { answer = {fresh, ok}; });
    ASSERT_TRUE(lqtest::runUntil([&] { return answer.has_value(); }, 10));
    EXPECT_EQ(*answer, c.answer) << c.timestamp;
  }

  auto edition = call<VZNailService>([](VZNailService& s, auto ok, auto fail) {
    s.sendNaiEditionWithDictionary({{"version", 0}}, ok, fail);
  });
  EXPECT_EQ(edition.successes, 1) << edition.response.dump();
  auto banners = call<VZNailService>([](VZNailService& s, auto ok, auto fail) {
    s.getAllMenuScrollViewListWithDictionary({{"timestamp", 0}}, ok, fail);
  });
  ASSERT_EQ(banners.successes, 1) << banners.response.dump();
  EXPECT_FALSE(banners.response["content"].empty());

  // Null means no answer yet. Success stores the response object and failure an empty array, so
  // either ends the wait and is_object() below tells them apart.
  json styles;
  library->getAllStyleWithTimestamp(
      0, [&](const json& r) { styles = r; }, [&](const std::optional<kit::Error>&) { styles = json::array(); });
  ASSERT_TRUE(lqtest::runUntil([&] { return !styles.is_null(); }, 10));
  ASSERT_TRUE(styles.is_object()) << styles.dump();
  ASSERT_GE(styles["content"].size(), 5u);
  // The entry goes to the installer just as the service listed it, so the list and the package
  // have to fit together.
  json entry = styles["content"][0];
  // No slash is added because the base address already ends with one.
  EXPECT_EQ(entry["base_url"], server.baseUrl() + "packages");

  std::shared_ptr<VZNailItem> installed;
  std::string failure;
  library->loadZipAndWriteToDBWithDictionary(
      entry, [&](std::shared_ptr<VZNailItem> item) { installed = item; },
      [&](const std::optional<kit::Error>&, const std::string& why) { failure = why; });
  // Either callback ends the wait. The limit is twice the usual one, as a package is loaded,
  // unpacked and written to the database.
  ASSERT_TRUE(lqtest::runUntil([&] { return installed || !failure.empty(); }, 20));
  ASSERT_TRUE(installed) << failure;
  EXPECT_EQ(installed->name, entry["style_name"]);
  EXPECT_EQ(installed->serviceID, entry["style_id"]);
  // The background install leaves the base path empty: the files lie in the nails folder, in the
  // design's own folder.
  std::string folder = kit::fs::join(*library->pathForNailsDir(), *installed->serviceID);
  EXPECT_TRUE(kit::fs::exists(kit::fs::join(folder, *installed->thumb))) << folder;
  // Type 3 keeps its file names in the 3D list and other types in the 2D list; five files are
  // expected either way.
  auto names = installed->nailType == 3 ? installed->pathArray_3D : installed->pathArray_2D;
  ASSERT_TRUE(names);
  ASSERT_EQ(names->size(), 5u);
  // The names are relative to the design's folder, so each is joined to it before the check on
  // disk.
  for (const auto& f : *names) EXPECT_TRUE(kit::fs::exists(kit::fs::join(folder, f))) << f;
}

TEST_F(AppServices, AuthorAndPictureMapIntoTheModelsWhoseAddressesTheServiceServes) {
  auto detail = send("mapi/get_post_info", {{"post_id", 2}});
  ASSERT_EQ(detail.successes, 1) << detail.response.dump();
  const json& c = detail.response["content"];
  // The models are filled straight from the service's JSON, which checks that its field names and
  // types suit the application's mapping.
  auto user = kit::make<VZUserInfoItem>();
  ASSERT_TRUE(lq::mapInto(*user, c["user_info"]));
  EXPECT_EQ(user->user_id, c["user_id"].get<int64_t>());
  EXPECT_FALSE(user->user_nick()->empty());
  ASSERT_TRUE(user->headerUrl);
  auto image = kit::make<VZImageItem>();
  ASSERT_TRUE(lq::mapInto(*image, c["image_info"]));
  EXPECT_GT(image->width.value_or(0), 0);
  ASSERT_TRUE(image->littleImageUrl);

  // Pairs each address built by a model with the side length its suffix should carry.
  struct Address {
    std::string url;
    int side;  // as the model asks for it
  } addresses[] = {{*user->headerUrl, 150}, {*image->littleImageUrl, 300}};
  for (const auto& a : addresses) {
    // For side 150 this gives "_150_150", which must be the last eight characters of the address.
    std::string suffix = "_" + std::to_string(a.side) + "_" + std::to_string(a.side);
    EXPECT_EQ(a.url.substr(a.url.size() - suffix.size()), suffix) << a.url;
  }
  httplib::Client client("127.0.0.1", server.port());
  for (const auto& a : addresses) {
    // Checked before the cut below, which removes the base address by its length alone.
    ASSERT_EQ(a.url.rfind(server.baseUrl(), 0), 0u) << a.url;
    // The cut takes the base address's closing slash with it, so the path gets a new one in front.
    auto res = client.Get(("/" + a.url.substr(server.baseUrl().size())).c_str());
    ASSERT_TRUE(res) << a.url;
    ASSERT_EQ(res->status, 200) << a.url;
    // The body is wrapped as a one-row matrix without copying it. If decoding fails the picture is
    // empty, with 0 columns and rows, and the size checks fail.
    cv::Mat picture =
        cv::imdecode(cv::Mat(1, static_cast<int>(res->body.size()), CV_8UC1, res->body.data()), cv::IMREAD_COLOR);
    EXPECT_EQ(picture.cols, a.side) << a.url;
    EXPECT_EQ(picture.rows, a.side) << a.url;
  }
}

}  // namespace
}  // namespace devtest
