/*
 * Checks the records for users, images and posts, then the app cache, the record store and the
 * file copy. Records are filled in three ways, by the key mapper, by fromAnswer and from an
 * archive, and each way treats nulls, wrong types and derived addresses differently. The derived
 * image addresses come from the id setters, so a record filled without its setter has none. The
 * fixture sets the image base address that the expected addresses start with.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "kit/stores/Archiver.h"
#include "kit/stores/FileSystem.h"
#include "kit/stores/Sandbox.h"
#include "kit/stores/Settings.h"
#include "kit/system/Device.h"
#include "kit/text/TextMeasurer.h"
#include "kit/views/Layer.h"
#include "kit/views/View.h"
#include "service/records/VZImageItem.h"
#include "service/records/VZPostDetailItem.h"
#include "service/records/VZUserInfoItem.h"
#include "service/session/DBModel.h"
#include "service/session/VZAppCache.h"
#include "support/LoopbackService.h"
#include "support/ServiceEnvironment.h"

namespace {

using nlohmann::json;

class ModelsTest : public ::testing::Test {
 protected:
  // Runs before each test of the fixture, so the image addresses can be compared as whole texts.
  void SetUp() override { lqtest::useEnvironment({{"onLineImageApi", "https://img/"}}); }
};

TEST_F(ModelsTest, UserMapsTheServiceAnswerWithNullsAndWrongTypes) {
  auto user = lq::modelOfClass<VZUserInfoItem>(json::parse(R"({
      "user_id": 12, "user_name": "amy", "user_nick": null, "user_image": "abc", "sex": "2",
      "fans_num": 3, "post_num": null, "user_type": null, "store_address": "somewhere",
      "user_finance_password_status": null, "user_finance_issue_status": 1,
      "latest_posts": [{"post_id": 1}], "city": 5, "extra": "ignored"})"));
  ASSERT_TRUE(user);
  EXPECT_EQ(user->user_id, 12);
  EXPECT_EQ(user->user_name, "amy");
  EXPECT_FALSE(user->user_nick()) << "a null nick is ignored";
  EXPECT_EQ(user->user_image(), "abc");
  // Nothing in the JSON names this address: setting the image id builds it from the base, the id
  // and a fixed 150 by 150 size.
  EXPECT_EQ(user->headerUrl, "https://img/abc_150_150");
  EXPECT_FALSE(user->sex) << "a text where a number belongs is ignored";
  EXPECT_EQ(user->fans_num, 3);
  EXPECT_FALSE(user->post_num);
  EXPECT_FALSE(user->user_type()) << "through the mapper a null type is absent";
  EXPECT_FALSE(user->store_address) << "not in the key map";
  EXPECT_FALSE(user->user_finance_password_status);
  EXPECT_TRUE(user->user_finance_issue_status);
  ASSERT_TRUE(user->latest_posts);
  EXPECT_EQ((*user->latest_posts)[0]["post_id"], 1);
  EXPECT_FALSE(user->city);

  // A null id leaves both the stored id and the address built from it as they were; the call with
  // size 40 below still finds "abc".
  user->setUser_image(std::nullopt);
  EXPECT_EQ(user->headerUrl, "https://img/abc_150_150");
  // Given a JSON null directly, this setter stores 0, while the mapper above left the type absent
  // for the same null.
  user->setUser_typeFromJSON(json());
  EXPECT_EQ(user->user_type(), 0);
  // The size is given in points and doubled for the address: 40 becomes 80.
  EXPECT_EQ(user->getUserImageURLWithSize(40), "https://img/abc_80_80");
  // Texts of spaces and printed nulls count as no image, so no address is built from them.
  for (const char* blank : {"   ", "(null)", "<null>"}) {
    VZUserInfoItem u;
    u.setUser_image(std::string(blank));
    EXPECT_FALSE(u.getUserImageURLWithSize(40)) << blank;
  }
}

TEST_F(ModelsTest, UserReadFromAnAnswerTakesOnlyTheNamedKeys) {
  // Unlike the mapper, fromAnswer converts between scalars: the text "12" becomes 12, the number 5
  // becomes "5" and 3.7 is cut to 3. An array such as [1] is no scalar and leaves its field empty.
  const auto user = VZUserInfoItem::fromAnswer(
      json::parse(R"({"user_id": "12", "user_nick": null, "user_image": "abc", "user_type": 3.7, "signature": 5,
                      "city": [1], "fans_num": 9})"),
      {"user_id", "user_nick", "user_image", "user_type", "signature", "city", "post_num"});
  ASSERT_TRUE(user);
  EXPECT_EQ(user->user_id, 12) << "a number in a text reads as the number";
  EXPECT_FALSE(user->user_nick()) << "a null nick is ignored";
  EXPECT_EQ(user->headerUrl, "https://img/abc_150_150") << "the avatar goes through its setter";
  EXPECT_EQ(user->user_type(), 3);
  EXPECT_EQ(user->signature, "5");
  EXPECT_FALSE(user->city) << "no scalar";
  EXPECT_FALSE(user->post_num) << "named but absent";
  EXPECT_FALSE(user->fans_num) << "present but not named";

  // Even a null answer gives a user, only with nothing in it, so the result is dereferenced here
  // without a check.
  EXPECT_FALSE(VZUserInfoItem::fromAnswer(json(), {"user_id", "user_nick"})->user_id) << "no object at all";
}

TEST_F(ModelsTest, UserArchiveRoundTrip) {
  VZUserInfoItem user;
  user.user_id = 7;
  user.setUser_image(std::string("img"));
  user.setUser_nick(std::string("nick"));
  user.store_address = "addr";
  user.user_finance_password_status = true;
  auto data = kit::Archiver::archivedData(user);
  VZUserInfoItem back;
  // Unarchiving restores the image id without building headerUrl again. Code that shows an
  // unarchived user has to set the image once more or ask for an address by size.
  ASSERT_TRUE(kit::Archiver::unarchiveInto(data, back));
  EXPECT_EQ(back.user_id, 7);
  EXPECT_EQ(back.user_image(), "img");
  EXPECT_EQ(back.user_nick(), "nick");
  EXPECT_EQ(back.store_address, "addr");
  EXPECT_FALSE(back.headerUrl) << "until the avatar is set again";
  EXPECT_FALSE(back.user_finance_password_status) << "not archived";
}

TEST_F(ModelsTest, NestedUserRecord) {
  auto u = lq::modelOfClass<VZMantleUserItem>(
      json::parse(R"({"user_id": 1, "user_name": 1234, "extinfo": {"token": "t", "stoken": null}})"));
  // Both the user and its nested record are checked first, because the lines below dereference
  // them. In this record user_name is a number, while VZUserInfoItem holds it as text.
  ASSERT_TRUE(u && u->extinfo);
  EXPECT_EQ(u->user_name, 1234);
  EXPECT_EQ(u->extinfo->token, "t");
  EXPECT_FALSE(u->extinfo->stoken);
}

TEST_F(ModelsTest, ImageReadFromAnAnswerTakesItsIdSizeAndNothingElse) {
  const auto image = VZImageItem::fromAnswer(
      json::parse(R"({"imageid": 42, "width": "640", "height": 480.9, "filename": "a.jpg", "file_id": "f"})"));
  ASSERT_TRUE(image);
  EXPECT_EQ(image->imageid(), "42") << "a numeric id reads as its digits";
  EXPECT_EQ(image->littleImageUrl, "https://img/42_300_300") << "the id goes through its setter";
  EXPECT_EQ(image->width, 640);
  EXPECT_EQ(image->height, 480);
  EXPECT_FALSE(image->filename) << "only the id and the size are read";

  // The second argument names the key the id is read from, so "f" is taken although "imageid" is
  // present too.
  EXPECT_EQ(VZImageItem::fromAnswer(json::parse(R"({"imageid": "i", "file_id": "f"})"), "file_id")->imageid(), "f");
  // A null, an object of nulls and an array all give an item with nothing set, not a null pointer.
  for (const char* blank : {"null", R"({"imageid": null, "width": null})", "[1, 2]"}) {
    const auto empty = VZImageItem::fromAnswer(json::parse(blank));
    ASSERT_TRUE(empty) << blank;
    EXPECT_FALSE(empty->imageid() || empty->width || empty->height || empty->littleImageUrl) << blank;
  }
}

TEST_F(ModelsTest, ImageAddresses) {
  auto image = lq::modelOfClass<VZImageItem>(
      json::parse(R"({"imageid": "i1", "width": 1000, "height": 800, "filename": "a.jpg", "mime": "image/jpeg"})"));
  ASSERT_TRUE(image);
  EXPECT_EQ(image->littleImageUrl, "https://img/i1_300_300");
  EXPECT_EQ(image->getDefaultImageURL(), "https://img/i1_1000_800");
  // The two arguments do not change the result. The picture is 1000 wide and is fitted to 359, so
  // the height is 800 * 359 / 1000 = 287.2, cut to 287; the next line passes other numbers and
  // gets the same address.
  EXPECT_EQ(image->getImageUrlWithImageHeight(1, 2), "https://img/i1_359_287");
  EXPECT_EQ(image->getImageCacheImageWithHeight(5, 9), "https://img/i1_359_287");
  // As with the user's avatar, a null id is ignored and the old one stays.
  image->setImageid(std::nullopt);
  EXPECT_EQ(image->imageid(), "i1");

  struct Row {
    int64_t w, h;
    std::string fitted;
  } rows[] = {
      {300, 400, "https://img/i_300_400"}, {375, 10, "https://img/i_375_10"}, {376, 376, "https://img/i_359_359"}};
  // A width up to 375 keeps its own size, whatever the height. From 376 on the picture is fitted
  // to a width of 359.
  for (const auto& row : rows) {
    VZImageItem im;
    im.setImageid(std::string("i"));
    im.width = row.w;
    im.height = row.h;
    EXPECT_EQ(im.getImageUrlWithImageHeight(0, 0), row.fitted) << row.w;
  }
  struct MRow {
    int64_t w, h;
    std::string fitted;
  } mrows[] = {
      {1000, 800, "https://img/m_620_496"}, {641, 480, "https://img/m_620_464"}, {640, 9, "https://img/m_640_9"}};
  // The other image record has its own limits: widths up to 640 stay, larger ones are fitted to
  // 620. For 641 by 480 the height is 480 * 620 / 641 = 464.3, cut to 464.
  for (const auto& row : mrows) {
    VZMantleImageItem m;
    m.imageid = "m";
    m.width = row.w;
    m.height = row.h;
    EXPECT_EQ(m.getImageUrlWithImageHeight(0, 0), row.fitted) << row.w;
  }

  VZImageItem back;
  // The archive keeps the id, size and type but not the derived small address, just as with the
  // user's headerUrl.
  ASSERT_TRUE(kit::Archiver::unarchiveInto(kit::Archiver::archivedData(*image), back));
  EXPECT_EQ(back.imageid(), "i1");
  EXPECT_EQ(back.width, 1000);
  EXPECT_EQ(back.mime, "image/jpeg");
  EXPECT_FALSE(back.littleImageUrl);
}

// Every character 10 points wide, 16 points a line, wrapping at the width.
class FixedMeasurer : public kit::TextMeasurer {
 public:
  // Makes heights independent of installed fonts. At a width of 159.5 a line holds floor(15.95) =
  // 15 characters, so 15 of them measure 150 by 16.2. At least one character fits on a line, which
  // keeps the division from being by zero.
  kit::TextMeasurement measure(const kit::AttributedString& text, const kit::Font&,
                               const kit::TextLayoutOptions& options) override {
    const double chars = static_cast<double>(kit::text::length(text.string()));
    const double perLine = std::max(1.0, std::floor(options.maxSize.width / 10));
    kit::TextMeasurement m;
    m.lineCount = static_cast<int>(std::ceil(chars / perLine));
    m.size = {std::min(chars, perLine) * 10, m.lineCount * 16.2};
    return m;
  }
};

TEST_F(ModelsTest, PostHeights) {
  // Has to be in place before the first setPost_content, which measures the title at once.
  kit::ScopedTextMeasurer measurer(std::make_shared<FixedMeasurer>());
  VZPostDetailItem post;
  post.setPost_content(std::string("甲乙$丙$丁"));
  // The content is cut at the first "$", so the later ones do not matter.
  EXPECT_EQ(post.post_content(), "甲乙");
  // One line measures 16.2 and is rounded up to 17.
  EXPECT_EQ(post.titleHeight, 17);
  post.setPost_content(std::nullopt);
  EXPECT_EQ(post.post_content(), "甲乙");
  // With "$" in front nothing remains, and an empty title takes no height. A null, in contrast,
  // left the previous content in place.
  post.setPost_content(std::string("$x"));
  EXPECT_EQ(post.post_content(), "");
  EXPECT_EQ(post.titleHeight, 0);

  // 40 characters are measured as their first 15, which fit one line of the 159.5-point cell.
  const std::string forty(40, 'a');
  EXPECT_EQ(VZPostDetailItem::heightForTitle(forty, 100), VZPostDetailItem::heightForTitle(std::string(15, 'a'), 0));
  // The second argument has no influence: 0, 100 and 300 all give the same height.
  EXPECT_EQ(VZPostDetailItem::heightForTitle(forty, 100), VZPostDetailItem::heightForTitle(forty, 300));

  post.image_info = std::make_shared<VZImageItem>();
  post.image_info->width = 300;
  post.image_info->height = 400;
  // The height follows the picture's proportions: 400 * 150 / 300 = 200.
  EXPECT_EQ(post.getimageHeight(150), 200);
  EXPECT_EQ(post.getimageHeight(300), 400);
  // The title is still empty here, so the row has no title height and a single gap of 7.5. With a
  // title, below, 17 points and a gap of 15 are added to the same 200 and 60.
  EXPECT_EQ(post.getRowHeight(150), 200 + 7.5 + 60);
  post.setPost_content(std::string("title"));
  EXPECT_EQ(post.getRowHeight(150), 200 + 17 + 15 + 60);
  post.image_info = nullptr;
  EXPECT_EQ(post.getimageHeight(150), 0);
  post.setCreate_time(std::string("2016-06-15 12:00:00"));
  post.setCreate_time(std::nullopt);
  EXPECT_EQ(post.create_time(), "2016-06-15 12:00:00");
}

TEST_F(ModelsTest, CacheSizeAndCleanUp) {
  auto cache = VZAppCache::defaultAppCache();
  EXPECT_EQ(cache, VZAppCache::defaultAppCache());
  bool result = true;
  // The block has run by the time the call returns, as the next line already reads its result.
  // Starting from true shows that the false for an empty cache really came from the block.
  cache->clearAppCache([&](bool removed) { result = removed; });
  EXPECT_FALSE(result);
  EXPECT_EQ(cache->appCache(), 0.0);
  ASSERT_TRUE(kit::fs::writeFileAtomic(kit::Sandbox::caches() + "/sub/file", std::string(1048576, 'x')));
  // The size is counted in units of 1048576 bytes, so this file makes 1; the upper bound leaves a
  // little room for anything else counted.
  EXPECT_GE(cache->appCache(), 1.0);
  EXPECT_LT(cache->appCache(), 1.01);
  cache->clearAppCache([&](bool removed) { result = removed; });
  EXPECT_TRUE(result);
  // Only the contents are removed. The caches folder itself has to stay for later writes.
  EXPECT_TRUE(kit::fs::isDirectory(kit::Sandbox::caches()));
  EXPECT_TRUE(kit::fs::list(kit::Sandbox::caches()).empty());
}

TEST_F(ModelsTest, RecordStoreAndFileCopy) {
  auto db = DBModel::sharedDBManager();
  PVSync sync;
  sync.tableName = "posts";
  sync.updateTime = 3;
  // Without a mapper the insert reports false and creates no database file, yet the folder for it
  // is already there.
  EXPECT_FALSE(db->insertToDB(sync)) << "no mapper yet";
  EXPECT_FALSE(DBModel::isExistsDB("lq.db"));
  EXPECT_TRUE(kit::fs::isDirectory(kit::Sandbox::documents() + "/db"));
  db->setDbHelper(std::make_shared<lq::SQLiteMapper>("lq.db"));
  EXPECT_TRUE(db->insertToDB(sync));
  EXPECT_TRUE(DBModel::isExistsDB("lq.db"));
  sync.updateTime = 4;
  EXPECT_TRUE(db->updateToDB(sync, {{"tableName", std::string("posts")}}));
  EXPECT_TRUE(db->deleteToDB(sync));

  fileOperate files;
  const std::string src = kit::Sandbox::tmp() + "/a.txt";
  ASSERT_TRUE(kit::fs::writeFileAtomic(src, "new"));
  ASSERT_TRUE(kit::fs::writeFileAtomic(kit::Sandbox::documents() + "/a.txt", "old"));
  // Copying without overwriting still reports success when the target exists, and leaves the old
  // content alone. Only the flag set to true replaces it.
  EXPECT_TRUE(files.coypFileToIphoneDoc(src, false));
  EXPECT_EQ(kit::fs::readFile(files.readFileFromIphoneDoc("a.txt")), "old");
  EXPECT_TRUE(files.coypFileToIphoneDoc(src, true));
  EXPECT_EQ(kit::fs::readFile(files.readFileFromIphoneDoc("a.txt")), "new");
  EXPECT_FALSE(files.coypFileToIphoneDoc(kit::Sandbox::tmp() + "/missing.txt", false));
  // The path is put together without looking whether the file exists, so callers must expect one
  // that cannot be read.
  EXPECT_EQ(files.readFileFromIphoneDoc("none"), kit::Sandbox::documents() + "/none");
}

}  // namespace

TEST(UserImageView, RoundContainerWithAnInsetImageViewLoadingTheAvatarAtItsOwnSize) {
  lqtest::LoopbackService service;
  // The picture itself is not needed, only the request for it, so a 404 is enough.
  service.on("abc_86_86", {404, "", "text/plain"});
  lqtest::useEnvironment({{"onLineImageApi", service.baseUrl()}});
  VZUserInfoItem user;
  user.setUser_image(std::string("abc"));
  auto container = user.getUserImageView(50);
  EXPECT_EQ(container->frame(), (kit::Rect{0, 0, 50, 50}));
  EXPECT_DOUBLE_EQ(container->layer()->cornerRadius(), 25);
  EXPECT_TRUE(container->clipsToBounds());
  EXPECT_DOUBLE_EQ(container->layer()->borderWidth(), 0.5);
  ASSERT_EQ(container->subviews().size(), 1u);
  auto image = container->subviews()[0];
  // The image view is inset by 3.5 on each side: 50 - 7 = 43, and half of that, 21.5, makes it
  // round.
  EXPECT_EQ(image->frame(), (kit::Rect{3.5, 3.5, 43, 43}));
  EXPECT_DOUBLE_EQ(image->layer()->cornerRadius(), 21.5);
  EXPECT_TRUE(service.waitForRequests(1));
  EXPECT_EQ(service.requests()[0].path, "/abc_86_86");  // 43 points at double density
}
