#include <gtest/gtest.h>

#include "kit/stores/FileSystem.h"
#include "kit/stores/Sandbox.h"
#include "lq/ZipArchive.h"

namespace {

std::string tmp(const std::string& name) {
  kit::fs::createDirectory(kit::Sandbox::tmp());
  return kit::fs::join(kit::Sandbox::tmp(), name);
}

TEST(ZipArchive, ExtractsEveryEntryBelowTheFolder) {
  std::string zip = tmp("design.zip");
  ASSERT_TRUE(lq::ZipArchive::createZipFile(
      zip, {{"12/", ""}, {"12/a.png", "AAAA"}, {"12\\b.png", "BB"}, {"12/deep/c.png", std::string(100000, 'c')}}));
  std::string out = tmp("Nails");
  kit::fs::createDirectory(out);
  ASSERT_TRUE(kit::fs::writeFileAtomic(kit::fs::join(out, "12/a.png"), "old"));

  lq::ZipArchive archive;
  ASSERT_TRUE(archive.unzipOpenFile(zip));
  EXPECT_EQ(archive.entryNames().size(), 4u);
  ASSERT_TRUE(archive.unzipFileTo(out, true));
  EXPECT_TRUE(archive.unzipCloseFile());
  EXPECT_EQ(kit::fs::readFile(kit::fs::join(out, "12/a.png")), "AAAA") << "overwritten";
  EXPECT_EQ(kit::fs::readFile(kit::fs::join(out, "12/b.png")), "BB") << "a backslash is a folder separator";
  EXPECT_EQ(kit::fs::readFile(kit::fs::join(out, "12/deep/c.png"))->size(), 100000u);

  // Without overwriting, existing files keep their bytes.
  ASSERT_TRUE(kit::fs::writeFileAtomic(kit::fs::join(out, "12/a.png"), "mine"));
  ASSERT_TRUE(archive.unzipOpenFile(zip));
  ASSERT_TRUE(archive.unzipFileTo(out, false));
  EXPECT_EQ(kit::fs::readFile(kit::fs::join(out, "12/a.png")), "mine");
}

TEST(ZipArchive, RefusesArchivesThatReachOutsideTheFolder) {
  const char* unsafe[] = {"../x", "12/../../x", "/etc/x", "\\x", "..\\x", "C:/x"};
  for (const char* name : unsafe) {
    SCOPED_TRACE(name);
    EXPECT_EQ(lq::ZipArchive::safeRelativePath(name), "");
    std::string zip = tmp("bad.zip");
    kit::fs::remove(zip);
    ASSERT_TRUE(lq::ZipArchive::createZipFile(zip, {{"12/ok.png", "ok"}, {name, "evil"}}));
    std::string out = tmp("Nails");
    kit::fs::remove(out);
    lq::ZipArchive archive;
    ASSERT_TRUE(archive.unzipOpenFile(zip));
    EXPECT_FALSE(archive.unzipFileTo(out, true));
    EXPECT_FALSE(kit::fs::exists(kit::fs::join(out, "12/ok.png"))) << "nothing of a refused archive is written";
    EXPECT_FALSE(kit::fs::exists(tmp("x")));
    EXPECT_FALSE(kit::fs::exists(kit::fs::join(kit::Sandbox::home(), "x")));
  }
  EXPECT_EQ(lq::ZipArchive::safeRelativePath("./12//a.png"), "12/a.png");
}

TEST(ZipArchive, NotAnArchiveDoesNotOpen) {
  std::string path = tmp("not.zip");
  ASSERT_TRUE(kit::fs::writeFileAtomic(path, "<html>404</html>"));
  lq::ZipArchive archive;
  EXPECT_FALSE(archive.unzipOpenFile(path));
  EXPECT_FALSE(archive.unzipOpenFile(tmp("missing.zip")));
  EXPECT_FALSE(archive.unzipFileTo(tmp("out"), true));
  EXPECT_FALSE(archive.unzipCloseFile());
}

}  // namespace
