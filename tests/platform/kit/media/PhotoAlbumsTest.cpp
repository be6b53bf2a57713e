/*
 * Fills the shared photo library with small files written to the sandbox's tmp folder, then reads
 * them back as albums, assets and pictures. A file added without a folder name joins the saved
 * photos, and one added with a name goes into the album of that name. Assets are also found again
 * through their URLs, including the one handed back after saving raw image bytes. Denying access
 * comes last in the tests that do it, since it makes the library refuse the calls that follow.
 */
#include <gtest/gtest.h>

#include <opencv2/core.hpp>

#include "kit/graphics/ImageCV.h"
#include "kit/media/PhotoLibrary.h"
#include "kit/stores/FileSystem.h"
#include "kit/stores/Sandbox.h"
#include "support/TestEnvironment.h"

namespace {

// A picture file of one colour (blue, green, red) and size, in the sandbox's tmp.
std::string pictureFile(const std::string& name, int w, int h, cv::Scalar colour) {
  const std::string path = kit::fs::join(kit::Sandbox::tmp(), name);
  // cv::Mat takes rows before columns, so the height comes first. A failed write marks the test as
  // failed, but the path is still returned.
  EXPECT_TRUE(kit::writePNG(*kit::imageFromMat(cv::Mat(h, w, CV_8UC4, colour)), path));
  return path;
}

// Writes raw bytes under any name, for videos and for files whose extension promises a picture
// they do not hold.
std::string otherFile(const std::string& name, const std::string& bytes) {
  const std::string path = kit::fs::join(kit::Sandbox::tmp(), name);
  EXPECT_TRUE(kit::fs::writeFileAtomic(path, bytes));
  return path;
}

// The fourth component is alpha, so both colours are opaque.
const cv::Scalar kRed(0, 0, 255, 255), kGreen(0, 255, 0, 255);

}  // namespace

// The saved photos receive two pictures, a video and a broken PNG. The broken one is dropped when
// listing, which leaves 3 assets, of which 2 are photos.
TEST(PhotoAlbums, SavedPhotosThenSubFoldersWithPhotoCountsAndPosters) {
  auto& library = kit::PhotoLibrary::shared();
  library.addFileForTests(pictureFile("a.png", 40, 20, kRed));
  library.addFileForTests(pictureFile("b.png", 300, 200, kGreen));
  library.addFileForTests(otherFile("clip.mov", "not a picture"));
  library.addFileForTests(otherFile("broken.png", "not a picture either"));
  library.addFileForTests(otherFile("trip.mov", "video"), "只有视频的相册");
  library.addFileForTests(pictureFile("c.png", 10, 10, kRed), "美甲作品");

  kit::Error error;
  auto albums = library.albums(&error);
  ASSERT_TRUE(albums);
  ASSERT_EQ(albums->size(), 3u);
  const kit::PhotoAlbum& saved = (*albums)[0];
  EXPECT_TRUE(saved.isSavedPhotos);
  EXPECT_EQ(saved.name, kit::PhotoLibrary::kSavedPhotosName);
  ASSERT_EQ(saved.assets.size(), 3u) << "the unreadable file is skipped; the video is listed";
  EXPECT_TRUE(saved.assets[0].isVideo) << "newest first";
  EXPECT_EQ(saved.numberOfPhotos(), 2);
  // The poster is a 150 × 150 square although its photo is 300 × 200. The newest asset is the
  // video, so the poster is taken from the newest photo, the green one.
  auto poster = saved.posterImage();
  ASSERT_TRUE(poster);
  EXPECT_EQ(poster->pixelWidth(), 150);
  EXPECT_EQ(poster->pixelHeight(), 150);
  EXPECT_EQ(kit::matOf(*poster).at<cv::Vec4b>(75, 75), cv::Vec4b(0, 255, 0, 255)) << "the newest photo (green)";

  EXPECT_EQ((*albums)[1].name, "只有视频的相册");
  EXPECT_EQ((*albums)[1].assets.size(), 1u);
  // An album holding only a video is still listed, with 1 asset, but it counts no photos and so
  // has no poster.
  EXPECT_EQ((*albums)[1].numberOfPhotos(), 0);
  EXPECT_FALSE((*albums)[1].posterImage());
  EXPECT_EQ((*albums)[2].name, "美甲作品");
  EXPECT_EQ((*albums)[2].numberOfPhotos(), 1);

  // Without access there is no list at all, which differs from an empty one, and the reason is put
  // in the error argument.
  library.setAuthorizationStatusForTests(kit::PhotoAuthorizationStatus::Denied);
  EXPECT_FALSE(library.albums(&error));
  EXPECT_EQ(error.code, kit::kAssetsLibraryAccessUserDeniedError);
}

TEST(PhotoAlbums, AssetPicturesAndLookupByURL) {
  auto& library = kit::PhotoLibrary::shared();
  library.addFileForTests(pictureFile("big.png", 2000, 1000, kRed), "大图");
  library.addFileForTests(pictureFile("small.png", 30, 60, kGreen));
  auto albums = library.albums();
  ASSERT_TRUE(albums);
  // Copies, so the assets stay valid on their own. The saved photos come first, which puts the
  // small picture in album 0 and the one from the named folder in album 1.
  const kit::PhotoAsset small = (*albums)[0].assets[0], big = (*albums)[1].assets[0];

  // The full-screen picture fits the screen's pixels (375 × 667 at scale 2) and is never enlarged.
  auto screen = big.fullScreenImage();
  ASSERT_TRUE(screen);
  // The width is the tighter limit: 750 / 2000 = 0.375, and 1000 × 0.375 = 375. The 30 × 60
  // picture already fits and keeps its size.
  EXPECT_EQ(screen->pixelWidth(), 750);
  EXPECT_EQ(screen->pixelHeight(), 375);
  EXPECT_EQ(small.fullScreenImage()->pixelWidth(), 30);
  EXPECT_EQ(big.fullResolutionImage()->pixelWidth(), 2000);

  for (const auto* asset : {&small, &big}) {
    auto found = library.assetForURL(asset->url());
    ASSERT_TRUE(found) << asset->url();
    EXPECT_EQ(found->path, asset->path);
  }
  EXPECT_EQ(small.url().rfind("assets-library://asset/asset.PNG?id=", 0), 0u) << small.url();
  // Ids that climb with "..", start at the root, nest two folders deep or name no stored file find
  // no asset, and neither does an address of another scheme.
  for (const std::string& bad :
       {std::string("assets-library://asset/asset.PNG?id=../secret.png&ext=PNG"),
        std::string("assets-library://asset/asset.PNG?id=/etc/passwd&ext=PNG"),
        std::string("assets-library://asset/asset.PNG?id=a/b/c.png&ext=PNG"),
        std::string("assets-library://asset/asset.PNG?id=none.png&ext=PNG"), std::string("http://example.com/a.png")}) {
    EXPECT_FALSE(library.assetForURL(bad)) << bad;
  }
}

TEST(PhotoAlbums, SavingGIFBytesGivesTheNewAssetsURLOrTheError) {
  auto& library = kit::PhotoLibrary::shared();
  // A 1 × 1 GIF.
  const std::string gif = std::string("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\x00\x00\x00\x00\x00", 19) +
                          std::string(",\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;", 16);
  struct Outcome {
    bool done = false;
    std::optional<std::string> url;
    std::optional<kit::Error> error;
  };
  auto save = [&](const std::string& bytes) {
    // Shared with the callback, so an answer that comes after the wait has given up still writes
    // to a live object.
    auto outcome = std::make_shared<Outcome>();
    library.writeImageDataToSavedPhotosAlbum(bytes, "gif", [outcome](auto url, auto error) {
      *outcome = {true, url, error};
    });
    EXPECT_TRUE(lqtest::runUntil([&] { return outcome->done; }));
    return *outcome;
  };
  Outcome saved = save(gif);
  ASSERT_TRUE(saved.url);
  EXPECT_FALSE(saved.error);
  auto asset = library.assetForURL(*saved.url);
  ASSERT_TRUE(asset);
  // The file holds exactly the bytes passed in; a re-encoded picture would fail this.
  EXPECT_EQ(kit::fs::readFile(asset->path), gif) << "the bytes as given";
  EXPECT_EQ(library.albums()->at(0).numberOfPhotos(), 1);

  Outcome junk = save("junk");
  EXPECT_FALSE(junk.url);
  ASSERT_TRUE(junk.error);
  EXPECT_EQ(junk.error->code, kit::kAssetsLibraryWriteFailedError);

  library.setAuthorizationStatusForTests(kit::PhotoAuthorizationStatus::Denied);
  // The very bytes that were accepted above are now refused, so the error comes from the denied
  // access and not from the data.
  Outcome refused = save(gif);
  ASSERT_TRUE(refused.error);
  EXPECT_EQ(refused.error->code, kit::kAssetsLibraryAccessUserDeniedError);
}
