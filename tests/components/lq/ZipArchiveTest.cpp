/*
 * Builds zip files in the sandbox's temporary folder, unpacks them and checks what was written or,
 * for a refused archive, that nothing was left behind. The usual path is createZipFile,
 * unzipOpenFile, unzipFileTo and then a look at the output folder. Two tests also patch the
 * finished archive's bytes so that its headers or data no longer agree. File and folder names are
 * fixed and shared between tests, so leftovers are removed where they would falsify a result.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "kit/stores/FileSystem.h"
#include "kit/stores/Sandbox.h"
#include "lq/ZipArchive.h"

namespace {

// Returns a path without creating the file. The folder is created on each call, because any test
// may be the first to need it.
std::string tmp(const std::string& name) {
  kit::fs::createDirectory(kit::Sandbox::tmp());
  return kit::fs::join(kit::Sandbox::tmp(), name);
}

TEST(ZipArchive, ExtractsEveryEntryBelowTheFolder) {
  std::string zip = tmp("design.zip");
  // The list mixes a folder entry, a plain file, a name with a backslash and a file in "12/deep",
  // a folder that has no entry of its own and must be created on the way.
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
  // The archive was closed above, so it is opened again; one object can be used for several
  // rounds.
  ASSERT_TRUE(archive.unzipOpenFile(zip));
  ASSERT_TRUE(archive.unzipFileTo(out, false));
  EXPECT_EQ(kit::fs::readFile(kit::fs::join(out, "12/a.png")), "mine");
}

TEST(ZipArchive, RefusesArchivesThatReachOutsideTheFolder) {
  // Parent steps at the start and in the middle, absolute paths and a drive letter, with both
  // kinds of separator. "12/../../x" enters one folder and leaves two, so it ends above the
  // output.
  const char* unsafe[] = {"../x", "12/../../x", "/etc/x", "\\x", "..\\x", "C:/x"};
  for (const char* name : unsafe) {
    SCOPED_TRACE(name);
    EXPECT_EQ(lq::ZipArchive::safeRelativePath(name), "");
    std::string zip = tmp("bad.zip");
    kit::fs::remove(zip);
    // The harmless entry comes first, so unpacking that judged names one by one would already have
    // written it when it met the bad one.
    ASSERT_TRUE(lq::ZipArchive::createZipFile(zip, {{"12/ok.png", "ok"}, {name, "evil"}}));
    std::string out = tmp("Nails");
    kit::fs::remove(out);
    lq::ZipArchive archive;
    ASSERT_TRUE(archive.unzipOpenFile(zip));
    EXPECT_FALSE(archive.unzipFileTo(out, true));
    EXPECT_FALSE(kit::fs::exists(kit::fs::join(out, "12/ok.png"))) << "nothing of a refused archive is written";
    // Where "../x" would land: the output is tmp/Nails, so one step up is tmp/x.
    EXPECT_FALSE(kit::fs::exists(tmp("x")));
    EXPECT_FALSE(kit::fs::exists(kit::fs::join(kit::Sandbox::home(), "x")));
  }
  EXPECT_EQ(lq::ZipArchive::safeRelativePath("./12//a.png"), "12/a.png");
}

TEST(ZipArchive, TwoEntriesOfOnePathWriteNothing) {
  // The three spellings reduce to the same "12/a.png", so duplicates must be compared after the
  // names are normalised, not as stored.
  for (const char* second : {"12/a.png", "./12/a.png", "12//a.png"}) {
    SCOPED_TRACE(second);
    std::string zip = tmp("twice.zip");
    kit::fs::remove(zip);
    ASSERT_TRUE(lq::ZipArchive::createZipFile(zip, {{"12/a.png", "first"}, {"12/b.png", "B"}, {second, "second"}}));
    std::string out = tmp("TwiceNails");
    kit::fs::remove(out);
    lq::ZipArchive archive;
    ASSERT_TRUE(archive.unzipOpenFile(zip));
    EXPECT_FALSE(archive.unzipFileTo(out, true));
    EXPECT_FALSE(kit::fs::exists(kit::fs::join(out, "12/a.png")));
    EXPECT_FALSE(kit::fs::exists(kit::fs::join(out, "12/b.png")));
  }
}

TEST(ZipArchive, DotSlashEntriesAreHarmless) {
  // An empty result means refused, so the output folder itself needs a result of its own, "./".
  EXPECT_EQ(lq::ZipArchive::safeRelativePath("./"), "./");
  EXPECT_EQ(lq::ZipArchive::safeRelativePath("."), "./");
  EXPECT_EQ(lq::ZipArchive::safeRelativePath("./../x"), "") << "\"..\" stays refused";
  EXPECT_EQ(lq::ZipArchive::safeRelativePath("/./x"), "") << "absolute stays refused";
  std::string zip = tmp("dot.zip");
  kit::fs::remove(zip);
  ASSERT_TRUE(lq::ZipArchive::createZipFile(zip, {{"./", ""}, {"./12/a.png", "A"}, {"12/./b.png", "B"}}));
  std::string out = tmp("DotNails");
  lq::ZipArchive archive;
  ASSERT_TRUE(archive.unzipOpenFile(zip));
  EXPECT_TRUE(archive.unzipFileTo(out, true));
  EXPECT_EQ(kit::fs::readFile(kit::fs::join(out, "12/a.png")), "A");
  EXPECT_EQ(kit::fs::readFile(kit::fs::join(out, "12/b.png")), "B");
}

TEST(ZipArchive, OnlyTheNamedFolderIsUnpacked) {
  std::string zip = tmp("theme.zip");
  kit::fs::remove(zip);
  ASSERT_TRUE(
      lq::ZipArchive::createZipFile(zip, {{"theme/a.json", "{}"}, {"Preferences/p.json", "evil"}, {"db", "x"}}));
  std::string out = tmp("Only");
  lq::ZipArchive archive;
  ASSERT_TRUE(archive.unzipOpenFile(zip));
  // Entries outside the given prefix are skipped and do not count as a failure, so the call still
  // returns true.
  EXPECT_TRUE(archive.unzipFileTo(out, true, "theme/"));
  EXPECT_EQ(kit::fs::readFile(kit::fs::join(out, "theme/a.json")), "{}");
  EXPECT_FALSE(kit::fs::exists(kit::fs::join(out, "Preferences")));
  EXPECT_FALSE(kit::fs::exists(kit::fs::join(out, "db")));
}

// Sets the unpacked size that the local and central headers of a one-entry archive declare.
void declareSize(const std::string& zip, uint32_t size) {
  std::string bytes = *kit::fs::readFile(zip);
  // Writes the size as four bytes, lowest first, as zip headers store numbers: 1000 becomes E8 03
  // 00 00.
  auto put = [&](size_t at) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = char(size >> (8 * i));
  };
  // A failed ASSERT here leaves this helper only; the calling test is marked as failed but runs
  // on.
  ASSERT_EQ(bytes.compare(0, 4, "PK\x03\x04"), 0);
  // The unpacked size sits 22 bytes into a local header and 24 bytes into a central one. Both are
  // changed, so the two headers agree with each other and just the data contradicts them.
  put(22);
  const size_t central = bytes.find("PK\x01\x02");
  ASSERT_NE(central, std::string::npos);
  put(central + 24);
  ASSERT_TRUE(kit::fs::writeFileAtomic(zip, bytes));
}

// Archives that unpack to far more than they weigh: refused from the sizes in their headers, and
// an entry whose header lies stops at the limit while it streams. Nothing of them is written.
TEST(ZipArchive, ArchivesPastTheSizeLimitsAreRefused) {
  const lq::ZipLimits limits{1 << 20, 3 << 19};  // 1 MiB an entry, 1.5 MiB in all
  // Runs of zero bytes shrink to almost nothing, which keeps the zip files below the 64 KiB
  // asserted further down.
  const std::string twoMiB(2 << 20, '\0'), sixHundredKiB(600 << 10, '\0');
  // In the second case each entry of 600 KiB is below the 1024 KiB entry limit, and two make 1200,
  // but three make 1800 KiB, past the total of 1536. The third case declares 1000 bytes, so its
  // headers pass and the limit has to act on the data itself.
  struct Row {
    const char* name;
    std::vector<std::pair<std::string, std::string>> entries;
    std::optional<uint32_t> declared;
  } rows[] = {
      {"one entry past the entry limit", {{"12/ok.png", "ok"}, {"12/big.png", twoMiB}}, std::nullopt},
      {"entries past the archive limit",
       {{"12/a.png", sixHundredKiB}, {"12/b.png", sixHundredKiB}, {"12/c.png", sixHundredKiB}},
       std::nullopt},
      {"a header that lies about the size", {{"12/big.png", twoMiB}}, 1000u},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    std::string zip = tmp("bomb.zip");
    kit::fs::remove(zip);
    ASSERT_TRUE(lq::ZipArchive::createZipFile(zip, row.entries));
    ASSERT_LT(kit::fs::readFile(zip)->size(), 64u << 10);
    if (row.declared) declareSize(zip, *row.declared);
    std::string out = tmp("BombNails");
    kit::fs::remove(out);
    lq::ZipArchive archive;
    ASSERT_TRUE(archive.unzipOpenFile(zip));
    EXPECT_FALSE(archive.unzipFileTo(out, true, {}, limits));
    EXPECT_FALSE(kit::fs::exists(kit::fs::join(out, "12/big.png")));
    // The name of a partly written file, which must not stay behind when an entry is stopped in
    // mid-stream.
    EXPECT_FALSE(kit::fs::exists(kit::fs::join(out, "12/big.png.unzip")));
    EXPECT_FALSE(kit::fs::exists(kit::fs::join(out, "12/a.png")));
    if (!row.declared) {
      EXPECT_FALSE(kit::fs::exists(kit::fs::join(out, "12/ok.png"))) << "judged before writing";
    }
  }
  // Within the limits the same archive unpacks.
  std::string zip = tmp("fine.zip");
  kit::fs::remove(zip);
  ASSERT_TRUE(lq::ZipArchive::createZipFile(zip, {{"12/a.png", sixHundredKiB}}));
  lq::ZipArchive archive;
  ASSERT_TRUE(archive.unzipOpenFile(zip));
  EXPECT_TRUE(archive.unzipFileTo(tmp("FineNails"), true, {}, limits));
  EXPECT_EQ(kit::fs::readFile(kit::fs::join(tmp("FineNails"), "12/a.png"))->size(), size_t{600} << 10);
}

TEST(ZipArchive, ARefusalPartWayLeavesNothingAndADisagreeingCountIsRefused) {
  std::string good(3000, 'b');
  // Replaces the run of one letter with varied bytes. A plain run would compress to a few bytes,
  // and the damage below, 100 bytes into the data, would miss it.
  for (size_t i = 0; i < good.size(); ++i) good[i] = static_cast<char>((i * 7919) >> 3);
  struct Row {
    const char* name;
    std::function<void(std::string&)> damage;
  } rows[] = {
      {"the second entry's data damaged",
       [](std::string& bytes) {
         // The search starts at 4 to step over the first entry's signature at 0.
         size_t second = bytes.find("PK\x03\x04", 4);
         ASSERT_NE(second, std::string::npos);
         bytes[second + 30 + 8 + 100] ^= 0x5a;  // inside the data, past the header and the name "12/b.png"
       }},
      {"a central directory counting one entry more",
       [](std::string& bytes) {
         // Searched from the back, since the end record is the last one in the file and the same
         // bytes might occur earlier in the data.
         size_t end = bytes.rfind("PK\x05\x06");
         ASSERT_NE(end, std::string::npos);
         // Both counts go from 3 to 4, so they agree with each other and differ only from the
         // entries really present.
         bytes[end + 8] += 1;   // entries on this disk
         bytes[end + 10] += 1;  // entries in all
       }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    std::string zip = tmp("damaged.zip");
    kit::fs::remove(zip);
    // The intact a.png comes before the damaged b.png, so the failure is met after good data has
    // already been unpacked.
    ASSERT_TRUE(lq::ZipArchive::createZipFile(zip, {{"12/a.png", "AAAA"}, {"12/b.png", good}, {"12/c/", ""}}));
    std::string bytes = *kit::fs::readFile(zip);
    row.damage(bytes);
    ASSERT_TRUE(kit::fs::writeFileAtomic(zip, bytes));
    std::string out = tmp("DamagedNails");
    kit::fs::remove(out);
    lq::ZipArchive archive;
    // Opening still succeeds in both cases; the refusal is expected from unzipFileTo.
    ASSERT_TRUE(archive.unzipOpenFile(zip));
    EXPECT_FALSE(archive.unzipFileTo(out, true));
    EXPECT_TRUE(kit::fs::list(out).empty()) << "nothing of a refused archive is written";
    // A working folder next to the output must be cleared away as well after a refusal.
    EXPECT_FALSE(kit::fs::exists(out + ".unzipping"));
  }
}

TEST(ZipArchive, NotAnArchiveDoesNotOpen) {
  std::string path = tmp("not.zip");
  ASSERT_TRUE(kit::fs::writeFileAtomic(path, "<html>404</html>"));
  lq::ZipArchive archive;
  EXPECT_FALSE(archive.unzipOpenFile(path));
  EXPECT_FALSE(archive.unzipOpenFile(tmp("missing.zip")));
  // After the failed opens there is no archive to work on, so unpacking and closing both report
  // false.
  EXPECT_FALSE(archive.unzipFileTo(tmp("out"), true));
  EXPECT_FALSE(archive.unzipCloseFile());
}

}  // namespace
