// The nail-style requests and the design installs, against the loopback service.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <thread>

#include "foundation/values/NSString+NSStringEx.h"
#include "kit/core/RunLoop.h"
#include "kit/stores/FileSystem.h"
#include "kit/stores/Sandbox.h"
#include "kit/stores/Settings.h"
#include "lq/ZipArchive.h"
#include "support/LoopbackService.h"
#include "support/ServiceEnvironment.h"
#include "support/TestEnvironment.h"
#include "tryon/designs/VZNailsDataBaseManager.h"

namespace {

using json = nlohmann::json;
using Response = lqtest::LoopbackService::Response;

// Each test has its own loopback service but shares the default manager, so rows left by an
// earlier test must be cleared first.
class NailDownloadsTest : public ::testing::Test {
 protected:
  // The service is a member and thus already exists here, so its address can be set as the base
  // before the manager is used. If the table cannot be emptied, the fatal failure keeps the test
  // body from running.
  void SetUp() override {
    lqtest::useEnvironment(lqtest::loopbackBases(service));
    lqtest::useSigningKey();
    lib = VZNailsDataBaseManager::defaultManager();
    ASSERT_TRUE(lib->execSqlString("delete from nails"));
  }

  // Builds the archive on disk and returns its bytes. An earlier made.zip is removed first, so the
  // one file name can be reused by later calls; a failure to create it is reported by the
  // expectation.
  static std::string zipOf(const std::vector<std::pair<std::string, std::string>>& entries) {
    kit::fs::createDirectory(kit::Sandbox::tmp());
    std::string path = kit::fs::join(kit::Sandbox::tmp(), "made.zip");
    kit::fs::remove(path);
    EXPECT_TRUE(lq::ZipArchive::createZipFile(path, entries));
    return kit::fs::readFile(path).value_or("");
  }
  // Any bytes can be served, junk as well: the reply has status 200 and a zip content type in
  // either case, so only unpacking can notice the difference.
  void serveZip(const std::string& path, const std::string& bytes) {
    service.on(path, Response{200, bytes, "application/zip"});
  }
  // A style as the service describes it, of type 2 with five 2D pictures. The package address is
  // relative to the base: entry(12) leads to pkg/12.zip, the path under which the tests serve it.
  static json entry(int id) {
    return json{{"style_id", id},
                {"style_name", "款" + std::to_string(id)},
                {"type", 2},
                {"image_zip", "pkg/" + std::to_string(id) + ".zip"},
                {"2D_images", {"a.png", "b.png", "c.png", "d.png", "e.png"}},
                {"thumb", "t.png"}};
  }

  // Success and failure add to the same counter, so waiting ends with either, and a second
  // callback would show as a count above one.
  struct Install {
    std::vector<std::optional<float>> fractions;
    std::shared_ptr<VZNailItem> item;
    std::optional<std::variant<kit::Error, std::string>> failure;
    int outcomes = 0;
  };
  // The callbacks write into out by reference, so it has to outlive the install. The progress
  // check expects the id 12, which ties this helper to entry(12).
  void queuedInstall(const json& dictionary, Install& out) {
    lib->loadZipAndWriteToDBWithBaseURL(
        service.baseUrl(), dictionary,
        [&out](const std::string& id, std::optional<float> f) {
          EXPECT_EQ(id, "12");
          out.fractions.push_back(f);
        },
        [&out](std::shared_ptr<VZNailItem> item) { out.item = item, ++out.outcomes; },
        [&out](const std::variant<kit::Error, std::string>& reason) { out.failure = reason, ++out.outcomes; });
    // A timeout ends only this helper and not the calling test, so callers still check for an item
    // or a failure before using it.
    ASSERT_TRUE(lqtest::runUntil([&] { return out.outcomes > 0; }, 10));
  }
  std::string nails() const { return *lib->pathForNailsDir(); }

  lqtest::LoopbackService service;
  std::shared_ptr<VZNailsDataBaseManager> lib;
};

// The first flag of an answer says whether there are new styles, the second whether the request
// succeeded. Only an if_new of 1 counts as new; 0, 2 or a missing field is a successful answer
// without news.
TEST_F(NailDownloadsTest, StyleRequestsSendTheirOneParameter) {
  service.onJson("/mapi/check_new_style", R"({"code":"1","msg":"","content":{},"if_new":1})");
  std::vector<std::pair<bool, bool>> answers;
  auto check = [&] {
    // This timestamp does not fit into 32 bits; the request has to carry all its digits.
    lib->checkNewStyleWithTimestamp(1700000000123, [&](bool n, bool ok) { answers.emplace_back(n, ok); });
    ASSERT_TRUE(lqtest::runUntil([&] { return !answers.empty(); }, 10));
  };
  check();
  EXPECT_EQ(answers.back(), std::make_pair(true, true));
  auto requests = service.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].path, "/mapi/check_new_style");
  EXPECT_EQ(requests[0].field("timestamp"), "1700000000123");
  for (const char* body : {R"({"code":"1","content":{},"if_new":0})", R"({"code":"1","content":{},"if_new":2})",
                           R"({"code":"1","content":{}})"}) {
    // The wait in check ends as soon as there is any answer, so an old one left here would be
    // taken for the new one.
    answers.clear();
    service.onJson("/mapi/check_new_style", body);
    check();
    EXPECT_EQ(answers.back(), std::make_pair(false, true)) << body;
  }
  answers.clear();
  // A code other than 1 fails the request even though the HTTP exchange itself went well.
  service.onJson("/mapi/check_new_style", R"({"code":"0","msg":"no","content":{}})");
  check();
  EXPECT_EQ(answers.back(), std::make_pair(false, false));

  service.onJson("/mapi/get_style_list", R"({"code":"1","content":{"list":[1]}})");
  // A default json is null, which serves as the sign that no answer has come yet.
  json list;
  lib->getAllStyleWithTimestamp(
      5, [&](const json& r) { list = r; }, [](const std::optional<kit::Error>&) { FAIL(); });
  ASSERT_TRUE(lqtest::runUntil([&] { return !list.is_null(); }, 10));
  // The callback receives the whole reply, so the list is reached through content.
  EXPECT_EQ(list["content"]["list"][0], 1);
  service.onJson("/adj/camera_banners", R"({"code":"2","msg":"bad","content":{}})");
  bool failed = false;
  lib->getAllScrollViewListWithTimestamp(
      5, [](const json&) { FAIL(); }, [&](const std::optional<kit::Error>&) { failed = true; });
  ASSERT_TRUE(lqtest::runUntil([&] { return failed; }, 10));
}

TEST_F(NailDownloadsTest, QueuedInstallReportsProgressUnpacksAndRecords) {
  std::vector<std::pair<std::string, std::string>> files;
  // Each file is filled with the first letter of its own name. All of them lie under 12/, the
  // folder the design will have inside the nails folder.
  for (const char* n : {"a.png", "b.png", "c.png", "d.png", "e.png", "t.png"})
    files.emplace_back(std::string("12/") + n, std::string(200000, n[0]));
  serveZip("/pkg/12.zip", zipOf(files));

  Install done;
  queuedInstall(entry(12), done);
  // When the install fails with a text, that text is added to the test's message; the assertion
  // also guards the uses of the item below.
  ASSERT_TRUE(done.item) << (done.failure && std::holds_alternative<std::string>(*done.failure)
                                 ? std::get<std::string>(*done.failure)
                                 : "");
  ASSERT_FALSE(done.fractions.empty());
  // Progress must stay between 0 and 1 and never go back. The last report has to be 1, so
  // completion cannot be left out.
  for (size_t i = 0; i < done.fractions.size(); ++i) {
    ASSERT_TRUE(done.fractions[i].has_value()) << "the length is known";
    EXPECT_GE(*done.fractions[i], 0.0f);
    EXPECT_LE(*done.fractions[i], 1.0f);
    if (i) {
      EXPECT_GE(*done.fractions[i], *done.fractions[i - 1]);
    }
  }
  EXPECT_FLOAT_EQ(*done.fractions.back(), 1.0f);
  EXPECT_EQ(kit::fs::readFile(kit::fs::join(nails(), "12/a.png"))->size(), 200000u);
  EXPECT_FALSE(kit::fs::exists(kit::fs::join(lib->pathForZipCacheDir(), "12.zip"))) << "the package is gone";
  auto paths = done.item->fullPathFor2D();
  ASSERT_TRUE(paths);
  // Index 4 is e.png, the last of the five 2D pictures.
  EXPECT_TRUE(kit::fs::exists((*paths)[4]));
  auto items = *lib->getAllNailsWithType(2);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0]->name, "款12");

  // A reinstall replaces the design's row.
  Install again;
  queuedInstall(entry(12), again);
  ASSERT_TRUE(again.item);
  // A second row for the same design would make this list hold 12 twice.
  EXPECT_EQ(*lib->getAllServiceID(), std::vector<std::string>{"12"});
}

// Goes through the stages in order: the download, the opening of the archive and its unpacking. A
// failed download arrives as a kit::Error and the two later failures as texts, so the variant's
// type tells them apart.
TEST_F(NailDownloadsTest, QueuedInstallFailures) {
  Install missing;
  queuedInstall(entry(12), missing);  // nothing served: 404
  ASSERT_TRUE(missing.failure);
  ASSERT_TRUE(std::holds_alternative<kit::Error>(*missing.failure));
  EXPECT_EQ(std::get<kit::Error>(*missing.failure).code, kit::url_error::kBadServerResponse);

  serveZip("/pkg/12.zip", "<html>not a zip</html>");
  Install notZip;
  queuedInstall(entry(12), notZip);
  ASSERT_TRUE(notZip.failure);
  EXPECT_EQ(std::get<std::string>(*notZip.failure), "未能完成的打开zip文件任务!");

  // The first entry is harmless and the others climb out of the folder. One such entry refuses the
  // whole package, so 12/a.png must not appear either.
  serveZip("/pkg/12.zip", zipOf({{"12/a.png", "a"}, {"../x", "evil"}, {"../../x", "evil"}}));
  Install escaping;
  queuedInstall(entry(12), escaping);
  ASSERT_TRUE(escaping.failure);
  EXPECT_EQ(std::get<std::string>(*escaping.failure), "解压zip文件失败！");
  EXPECT_FALSE(kit::fs::exists(kit::fs::join(kit::Sandbox::library(), "x")));
  EXPECT_FALSE(kit::fs::exists(kit::fs::join(kit::Sandbox::home(), "x")));
  EXPECT_FALSE(kit::fs::exists(kit::fs::join(nails(), "12/a.png")));

  // Each install has waited for at least one outcome, so a sum of 3 means that none of them called
  // back twice.
  EXPECT_EQ(missing.outcomes + notZip.outcomes + escaping.outcomes, 3);
  EXPECT_TRUE(lib->getAllServiceID()->empty());
}

// The design is recorded by the style's names: one that leaves the nails folder refuses the
// package before anything of it is written.
TEST_F(NailDownloadsTest, DesignNamesLeavingTheNailsFolderRefuseThePackage) {
  // Covers relative, absolute and backslash forms, a climb hidden behind a leading dot, and a
  // single bad name in the middle of a list.
  const std::pair<const char*, json> rows[] = {
      {"style_id", "../12"},
      {"style_id", "/tmp/12"},
      {"thumb", "../../t.png"},
      {"thumb", "..\\t.png"},
      {"background", "./../bg.png"},
      {"GifBackground", "/etc/x.gif"},
      {"2D_images", {"a.png", "b.png", "../c.png", "d.png", "e.png"}},
  };
  const std::string package = kit::fs::join(lib->pathForZipCacheDir(), "12.zip");
  for (const auto& [key, value] : rows) {
    ASSERT_TRUE(lq::ZipArchive::createZipFile(package, {{"12/a.png", "a"}, {"12/t.png", "t"}}));
    // Only one key differs from a valid style in each row, so the refusal can be put down to that
    // name.
    json style = entry(12);
    style[key] = value;
    auto outcome = lib->installPackage(package, style, lib->pathForNailsDir(), true);
    ASSERT_TRUE(std::holds_alternative<std::string>(outcome)) << key << " " << value;
    EXPECT_EQ(std::get<std::string>(outcome), "解压zip文件失败！");
    EXPECT_FALSE(kit::fs::exists(kit::fs::join(nails(), "12/a.png"))) << key << " " << value;
  }
  EXPECT_TRUE(lib->getAllServiceID()->empty());
  // Names in sub-folders of the design, and no names at all, are fine.
  json style = entry(12);
  // The package holds neither these GIF pictures nor most of the 2D ones, yet the install
  // succeeds: names are checked for where they lead, not for whether the file exists.
  style["GIF_images"] = {"gif/1.gif", "gif/2.gif", "gif/3.gif", "gif/4.gif", "gif/5.gif"};
  style["background"] = "";
  // This uses the package made for the last row, so a refused install must leave its file in
  // place.
  auto outcome = lib->installPackage(package, style, lib->pathForNailsDir(), true);
  ASSERT_TRUE(std::holds_alternative<std::shared_ptr<VZNailItem>>(outcome));
  EXPECT_EQ((*std::get<std::shared_ptr<VZNailItem>>(outcome)->fullPathForGIF())[0],
            kit::fs::join(nails(), "12/gif/1.gif"));
}

// Here the base address travels inside the dictionary. Success is reported on the main thread and
// failure on another, so code in the failure callback has to do its own locking.
TEST_F(NailDownloadsTest, BackgroundInstallCompletesOnMainAndFailsOnTheBackground) {
  serveZip("/pkg/12.zip", zipOf({{"12/a.png", "a"}, {"12/t.png", "t"}}));
  json dictionary = entry(12);
  dictionary["base_url"] = service.baseUrl();
  std::shared_ptr<VZNailItem> item;
  bool onMain = false;
  lib->loadZipAndWriteToDBWithDictionary(
      dictionary,
      [&](std::shared_ptr<VZNailItem> i) {
        onMain = kit::RunLoop::main().isMainThread();
        item = i;
      },
      [](const std::optional<kit::Error>&, const std::string& m) { ADD_FAILURE() << m; });
  ASSERT_TRUE(lqtest::runUntil([&] { return item != nullptr; }, 10));
  EXPECT_TRUE(onMain);
  EXPECT_TRUE(kit::fs::exists(kit::fs::join(nails(), "12/a.png")));
  EXPECT_EQ(*lib->getAllServiceID(), std::vector<std::string>{"12"});

  struct Case {
    std::string body;
    bool serve;
    std::string message;
  };
  // The cases fail at the download, at opening and at unpacking; the last archive is valid but
  // holds an absolute path.
  for (const auto& c : {Case{"", false, "未能完成的网络下载任务！"}, Case{"junk", true, "未能完成的打开zip文件任务！"},
                        Case{zipOf({{"/abs", "x"}}), true, "解压zip文件失败！"}}) {
    // A fresh service for each case has no package from an earlier one, so the case that serves
    // nothing really gets none.
    lqtest::LoopbackService other;
    if (c.serve) other.on("/pkg/12.zip", Response{200, c.body, "application/zip"});
    dictionary["base_url"] = other.baseUrl();
    // failedOnMain starts as true, so the final check can pass only if the callback has set it.
    std::atomic<bool> failed = false, failedOnMain = true;
    std::string message;
    std::mutex mu;
    lib->loadZipAndWriteToDBWithDictionary(
        dictionary, [](std::shared_ptr<VZNailItem>) { ADD_FAILURE(); },
        [&](const std::optional<kit::Error>& e, const std::string& m) {
          // Even a failed download passes no error here, unlike the queued install; the message
          // alone tells the stages apart.
          EXPECT_FALSE(e.has_value());
          std::lock_guard lock(mu);
          message = m;
          failedOnMain = kit::RunLoop::main().isMainThread();
          // Set last, after the message and the thread flag, so that the waiting thread finds both
          // filled in once it sees this.
          failed = true;
        });
    ASSERT_TRUE(lqtest::runUntil([&] { return failed.load(); }, 10));
    // The callback still holds the lock when it sets failed. Taking it here waits for the callback
    // to finish with the locals before they are destroyed.
    std::lock_guard lock(mu);
    EXPECT_EQ(message, c.message);
    EXPECT_FALSE(failedOnMain);
  }
}

// Runs the same item through both loaders, which must give the same files and the same row.
// Pictures are fetched one by one from full addresses instead of from a package.
TEST_F(NailDownloadsTest, FileInstallsStoreUnderTheDesignFolderAndRecordTheItem) {
  for (bool blocking : {false, true}) {
    SCOPED_TRACE(blocking ? "blocking reads" : "HTTP client");
    // The second pass uses the same service id, so the row of the first must go or it could pass
    // for a result of the second.
    ASSERT_TRUE(lib->execSqlString("delete from nails"));
    auto item = std::make_shared<VZNailItem>();
    item->serviceID = "77";
    item->name = "文件款";
    item->nailType = 2;
    item->thumb = service.baseUrl() + "files/t.jpg";
    // The list is optional and empty by default, so it needs a value before addresses can be
    // appended.
    item->pathArray_2D = std::vector<std::string>{};
    for (int i = 0; i < 5; ++i) {
      std::string path = "files/n" + std::to_string(i) + ".png?v=3";
      service.on("/files/n" + std::to_string(i) + ".png", Response{200, "png" + std::to_string(i), "image/png"});
      item->pathArray_2D->push_back(service.baseUrl() + path);
    }
    // Nothing is served at this address, so the only 3D picture fails; for type 2 the install must
    // still succeed.
    item->pathArray_3D = std::vector<std::string>{service.baseUrl() + "files/missing.png"};
    service.on("/files/t.jpg", Response{200, "thumb", "image/jpeg"});

    std::atomic<int> outcomes = 0;
    std::shared_ptr<VZNailItem> done;
    std::string message;
    // The result is stored before the counter rises, so the wait cannot end with done still unset.
    auto complete = [&](std::shared_ptr<VZNailItem> i) { done = i, ++outcomes; };
    auto failed = [&](std::shared_ptr<VZNailItem>, const std::string& m) { message = m, ++outcomes; };
    if (blocking)
      lib->loadDataAndWriteToDBWithItem(item, complete, failed);
    else
      lib->loadAndWriteToDBWithItem(item, complete, failed);
    ASSERT_TRUE(lqtest::runUntil([&] { return outcomes > 0; }, 10));
    ASSERT_TRUE(done) << message << " (a failed 3D file does not matter for a 2D design)";
    const std::string folder = kit::fs::join(nails(), "77");
    // The stored name is the hash of the full address plus the extension, and the item's thumb
    // changes from an address to that name.
    EXPECT_EQ(done->thumb, md5(service.baseUrl() + "files/t.jpg") + ".jpg");
    EXPECT_EQ(kit::fs::readFile(kit::fs::join(folder, *done->thumb)), "thumb");
    EXPECT_EQ(done->pathArray_3D->size(), 1u) << "the 3D list is kept as it was";
    auto items = *lib->getAllNailsWithType(2);
    ASSERT_EQ(items.size(), 1u);
    auto paths = items[0]->fullPathFor2D();
    ASSERT_TRUE(paths);
    // Each picture has its own contents, so this also proves that the paths read back from the
    // database keep their order.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(kit::fs::readFile((*paths)[i]), "png" + std::to_string(i));
  }
}

TEST_F(NailDownloadsTest, FileInstallFailuresLeaveTheItemAsItWas) {
  service.on("/files/t.png", Response{200, "thumb", "image/png"});
  service.on("/files/a.png", Response{200, "a", "image/png"});
  struct Case {
    int64_t type;
    std::vector<std::string> names2D;
    std::string serviceID;
    std::string message;
  };
  const std::string ok = "files/a.png", bad = "files/404.png";
  // The first case lacks the third of its five pictures. The second has all five, but they alone
  // are not enough for type 4. The third downloads well and fails on disk, because its service id
  // would lead out of the nails folder.
  for (const auto& c : {Case{2, {ok, ok, bad, ok, ok}, "1", "未能完成的网络下载任务！"},
                        Case{4, {ok, ok, ok, ok, ok}, "1", "未能完成的网络下载任务！"},
                        Case{2, {ok, ok, ok, ok, ok}, "../up", "未能完成的磁盘本地化任务！"}}) {
    SCOPED_TRACE(c.message + " type " + std::to_string(c.type));
    auto item = std::make_shared<VZNailItem>();
    item->serviceID = c.serviceID;
    item->nailType = c.type;
    item->thumb = service.baseUrl() + "files/t.png";
    item->pathArray_2D = std::vector<std::string>{};
    for (const auto& n : c.names2D) item->pathArray_2D->push_back(service.baseUrl() + n);
    // A copy by value: the loader works on the same item, so a second pointer would only compare
    // the item with itself.
    const VZNailItem before = *item;
    std::atomic<int> outcomes = 0;
    std::string message;
    lib->loadAndWriteToDBWithItem(
        item, [&](std::shared_ptr<VZNailItem>) { ++outcomes; },
        [&](std::shared_ptr<VZNailItem>, const std::string& m) { message = m, ++outcomes; });
    ASSERT_TRUE(lqtest::runUntil([&] { return outcomes > 0; }, 10));
    EXPECT_EQ(message, c.message);
    // The addresses must survive a failure, even where some files had already arrived, so that the
    // same item can be installed again.
    EXPECT_EQ(item->thumb, before.thumb);
    EXPECT_EQ(item->pathArray_2D, before.pathArray_2D);
    EXPECT_FALSE(kit::fs::exists(kit::fs::join(kit::Sandbox::library(), "up")));
  }
  EXPECT_TRUE(lib->getAllServiceID()->empty());
}

// The query counts for the hash but not for the extension, so the same picture with v=1 and v=2
// gets two stored names, both ending in .png. An address without an extension gives the bare hash.
TEST(VZNailNames, StoredNamesAndPackageAddresses) {
  const std::string url = "http://h/x/y/nail.png?v=1";
  EXPECT_EQ(VZNailsDataBaseManager::storedFileName(url), md5(url) + ".png");
  EXPECT_EQ(VZNailsDataBaseManager::storedFileName("http://h/x/noext"), md5("http://h/x/noext"));
  // The base and the package path are joined by exactly one slash, whichever of the two brings it.
  EXPECT_EQ(VZNailsDataBaseManager::packageAddress("http://h/base/", "p.zip"), "http://h/base/p.zip");
  EXPECT_EQ(VZNailsDataBaseManager::packageAddress("http://h/base", "/p.zip"), "http://h/base/p.zip");
}

}  // namespace
