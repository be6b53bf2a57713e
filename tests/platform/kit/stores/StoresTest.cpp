/*
 * Exercises the stores that outlive a launch: user defaults, keychain, plain files, sandbox
 * folders and layered settings. Most tests follow one path: change a value, drop the memory with
 * reloadForTests(), then read again so that the answer has to come from disk. The damage tests put
 * bad content in place of a file between those steps, and expect an empty store, a copy kept aside
 * and a store that can be written again. The stores are shared objects, so a test works on the
 * same instance and the same file paths throughout.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "kit/core/Log.h"
#include "kit/core/RunLoop.h"
#include "kit/media/PhotoLibrary.h"
#include "kit/stores/FileSystem.h"
#include "kit/stores/Keychain.h"
#include "kit/stores/Sandbox.h"
#include "kit/stores/Settings.h"
#include "kit/stores/UserDefaults.h"
#include "kit/system/Application.h"
#include "support/TestEnvironment.h"

namespace {

// The mask drops the file type bits, so a regular file with mode 0100600 gives 0600 and can be
// compared directly.
unsigned modeOf(const std::string& path) {
  struct stat st {};
  ::stat(path.c_str(), &st);
  return st.st_mode & 0777;
}

TEST(UserDefaults, ValuesSurviveARestart) {
  auto& d = kit::UserDefaults::standard();
  d.setBool("flag", true);
  d.setInteger("unReadChatCount", 7);
  d.setDouble("lat", 31.2304);
  d.setString("userId", "1001");
  d.setObject("user_selected_city", nlohmann::json{{"name", "上海"}, {"geoID", 310100}});
  d.setObject("list", nlohmann::json::array({1, 2, 3}));
  d.setString("gone", "x");
  d.removeObjectForKey("gone");

  // No synchronize() comes before this, so the test also expects changes that are still pending to
  // survive the reload.
  d.reloadForTests();  // as a restart does
  EXPECT_TRUE(d.boolForKey("flag"));
  EXPECT_EQ(d.integerForKey("unReadChatCount"), 7);
  EXPECT_DOUBLE_EQ(d.doubleForKey("lat"), 31.2304);
  EXPECT_EQ(d.stringForKey("userId"), "1001");
  EXPECT_EQ(d.objectForKey("user_selected_city")["name"], "上海");
  EXPECT_EQ(d.objectForKey("list").size(), 3u);
  EXPECT_FALSE(d.hasKey("gone"));
  EXPECT_FALSE(d.stringForKey("missing").has_value());
  // A missing integer reads as 0, which by itself cannot be told from a stored 0; a missing string
  // is nullopt instead.
  EXPECT_EQ(d.integerForKey("missing"), 0);
}

TEST(UserDefaults, RegisteredDefaultsAnswerButAreNotStored) {
  auto& d = kit::UserDefaults::standard();
  d.registerDefaults({{"sound", true}});
  EXPECT_TRUE(d.boolForKey("sound"));
  // An ordinary value gives the store something to write, so the file exists and its text can be
  // searched for the registered key.
  d.setInteger("other", 1);
  ASSERT_TRUE(d.synchronize());
  auto text = kit::fs::readFile(d.filePath());
  ASSERT_TRUE(text);
  EXPECT_EQ(text->find("sound"), std::string::npos);
}

TEST(UserDefaults, CorruptFileYieldsEmptyStoreAndAKeptCopy) {
  auto& d = kit::UserDefaults::standard();
  d.setString("userId", "1001");
  // Writes at once, so that no pending change is left to be written over the damaged text that
  // follows.
  ASSERT_TRUE(d.synchronize());
  std::string path = d.filePath();
  ASSERT_TRUE(kit::fs::writeFileAtomic(path, "{ not json"));
  d.reloadForTests();
  // The capture starts after the reload, so the message is expected from the first lookup below:
  // that is when the damaged file is noticed.
  kit::ConsoleCaptureForTests console;
  EXPECT_FALSE(d.stringForKey("userId").has_value());
  EXPECT_TRUE(console.contains("user defaults"));
  auto folder = kit::fs::deletingLastPathComponent(path);
  bool kept = false;
  for (const auto& name : kit::fs::list(folder)) {
    // The rest of the copy's name is not fixed here, so the copy is found by this marker and then
    // compared with the damaged text in full.
    if (name.find(".corrupt-") != std::string::npos)
      kept = kit::fs::readFile(kit::fs::join(folder, name)) == std::string("{ not json");
  }
  EXPECT_TRUE(kept);
  // The damaged file must not block later writes: this value has to reach a fresh file and come
  // back after another reload.
  d.setString("after", "ok");  // the store goes on working
  d.reloadForTests();
  EXPECT_EQ(d.stringForKey("after"), "ok");
}

// The names of the folder's entries that start with the prefix.
std::vector<std::string> keptAs(const std::string& folder, const std::string& prefix) {
  std::vector<std::string> names;
  // rfind with position 0 can match only at the very start, so this is a prefix test that does not
  // search the rest of the name.
  for (const auto& name : kit::fs::list(folder))
    if (name.rfind(prefix, 0) == 0) names.push_back(name);
  return names;
}

TEST(UserDefaults, ADamagedFileIsKeptAsideAndTheOtherStoresStay) {
  auto& d = kit::UserDefaults::standard();
  const std::string path = d.filePath();
  const std::string folder = kit::fs::deletingLastPathComponent(path);
  // The text is 34 characters long, so the half written row keeps the first 17, which end just
  // after the comma that follows "1001". The userId pair is complete in that half, yet the row
  // still expects no userId: a broken file is dropped as a whole, not read as far as it goes.
  const std::string whole = R"({"userId":"1001","tagVersion":"5"})";
  struct Row {
    const char* why;
    // Puts one kind of damage at path, using the locals by reference. In the row of random bytes
    // the explicit length 5 keeps the closing zero byte, which a plain C string would lose. In the
    // folder row, creating path/inside turns path itself into a directory.
    std::function<void()> damage;
  } rows[] = {
      {"zero bytes", [&] { ASSERT_TRUE(kit::fs::writeFileAtomic(path, "")); }},
      {"half written", [&] { ASSERT_TRUE(kit::fs::writeFileAtomic(path, whole.substr(0, whole.size() / 2))); }},
      {"random bytes", [&] { ASSERT_TRUE(kit::fs::writeFileAtomic(path, std::string("\x93\x01\xfe{\x00", 5))); }},
      {"a folder", [&] { ASSERT_TRUE(kit::fs::createDirectory(kit::fs::join(path, "inside"))); }},
      {"the wrong shape", [&] { ASSERT_TRUE(kit::fs::writeFileAtomic(path, R"(["userId","1001"])")); }},
      {"oversized",
       [&] {
         // The pad is 8,388,608 characters and the JSON around it adds 26, so the file is just
         // over 8 MiB. The text is well formed and has the right shape, which leaves its size as
         // the reason to turn it down.
         const std::string pad(8 * 1024 * 1024, 'x');
         ASSERT_TRUE(kit::fs::writeFileAtomic(path, R"({"userId":"1001","pad":")" + pad + R"("})"));
       }},
  };
  // Stored once before the loop and looked up in every row, to show that neither the removed
  // folder nor the damaged defaults touch the keychain.
  ASSERT_TRUE(kit::Keychain::shared().set("session", "1001", std::string("secret")));
  for (const Row& row : rows) {
    SCOPED_TRACE(row.why);
    // Takes away the copies kept by the row before as well, which is why each row can expect
    // exactly one. The damage then starts from a missing folder, and the write or the directory
    // creation has to make it again.
    ASSERT_TRUE(kit::fs::remove(folder));
    row.damage();
    d.reloadForTests();
    // The keychain must forget its memory too, or the check below would pass without its file
    // being read.
    kit::Keychain::shared().reloadForTests();
    EXPECT_FALSE(d.hasKey("userId"));
    EXPECT_EQ(kit::Keychain::shared().get("session", "1001"), "secret") << "the keychain is kept";
    EXPECT_EQ(keptAs(folder, kit::fs::lastPathComponent(path) + ".corrupt-").size(), 1u);
    EXPECT_TRUE(d.setString("userId", "1002"));
    // The write has to succeed even where path was a directory a moment ago, so the damaged entry
    // must be out of the way by now.
    ASSERT_TRUE(d.synchronize()) << "the store is written again";
    d.reloadForTests();
    EXPECT_EQ(d.stringForKey("userId"), "1002");
  }
}

TEST(UserDefaults, ABurstOfChangesIsWrittenOnceOnTheNextTurnOfTheLoop) {
  auto& d = kit::UserDefaults::standard();
  d.setString("userId", "1001");
  ASSERT_TRUE(d.synchronize());
  // Taken after synchronize(), so the snapshot holds userId and any difference later on comes from
  // the burst alone.
  const auto before = kit::fs::readFile(d.filePath());
  for (int i = 0; i < 200; ++i) d.setInteger("unReadChatCount", i);
  EXPECT_EQ(kit::fs::readFile(d.filePath()), before) << "nothing is written while the burst goes on";
  kit::RunLoop::main().runPending();
  // The last value of the loop, 199, is the one that must be in the file. The search text has no
  // space after the colon, so it depends on the file being written as compact JSON.
  EXPECT_NE(kit::fs::readFile(d.filePath())->find(R"("unReadChatCount":199)"), std::string::npos);
  // Going to the background writes what is pending at once.
  d.setString("userId", "1003");
  // The loop is not run between the change and this call, so the write has to come from the
  // background event itself.
  kit::Application::sharedApplication().injectDidEnterBackground();
  EXPECT_NE(kit::fs::readFile(d.filePath())->find(R"("userId":"1003")"), std::string::npos);
}

// Under a limit on the size of files, a write that passes it fails as any failed write does,
// instead of the process being ended.
TEST(UserDefaults, AWritePastTheFileSizeLimitFailsAndKeepsTheValues) {
  auto& d = kit::UserDefaults::standard();
  rlimit old{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  rlimit limited = old;
  // Lowers only the soft limit. The hard limit stays as it was, so the process may raise the soft
  // one again without special rights.
  limited.rlim_cur = 1024;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
  // The 4096 characters of the value alone are past the 1024 byte limit, so the file cannot fit
  // whatever else is in it. Such a write raises SIGXFSZ, whose default action ends the process, so
  // a plain failure needs that signal to be ignored or handled.
  d.setString("note", std::string(4096, 'n'));
  // The result is kept and checked later, because the limit applies to the whole process and
  // should be lifted before anything else writes a file.
  const bool written = d.synchronize();
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &old), 0);
  EXPECT_FALSE(written);
  // A failed write must not cost the value in memory, which is what lets the next synchronize()
  // succeed without the value being set again.
  EXPECT_EQ(d.stringForKey("note")->size(), 4096u);
  EXPECT_TRUE(d.synchronize()) << "written once the limit is lifted";
  d.reloadForTests();
  EXPECT_EQ(d.stringForKey("note")->size(), 4096u);
}

TEST(Keychain, ItemsSurviveARestartAndWritingNothingDeletes) {
  auto& k = kit::Keychain::shared();
  EXPECT_FALSE(k.get("lacquer", "session").has_value());
  EXPECT_TRUE(k.set("lacquer", "session", std::string("s3cr3t-session")));
  EXPECT_TRUE(k.set("lacquer", "password", std::string("密码-p@ss")));
  // Both items are read back from the file from here on, including the one with text outside
  // ASCII.
  k.reloadForTests();
  EXPECT_EQ(k.get("lacquer", "session"), "s3cr3t-session");
  EXPECT_EQ(k.get("lacquer", "password"), "密码-p@ss");
  // nullopt in place of a value deletes the item. The deletion has to reach the file too, so it is
  // checked after another reload.
  EXPECT_TRUE(k.set("lacquer", "session", std::nullopt));
  k.reloadForTests();
  EXPECT_FALSE(k.get("lacquer", "session").has_value());
  // The listing covers one service, and the deleted account must no longer appear in it.
  EXPECT_EQ(k.accounts("lacquer"), std::vector<std::string>{"password"});
}

TEST(Keychain, FileIs0600AndHoldsNoneOfTheStoredTexts) {
  auto& k = kit::Keychain::shared();
  k.set("lacquer", "session", std::string("plain-session-value"));
  auto file = kit::fs::readFile(k.filePath());
  ASSERT_TRUE(file);
  EXPECT_EQ(file->find("plain-session-value"), std::string::npos);
  EXPECT_EQ(file->find("session"), std::string::npos);  // account names are inside the ciphertext too
  EXPECT_EQ(modeOf(k.filePath()), 0600u);
  EXPECT_EQ(modeOf(k.keyPath()), 0600u);
  // Never in the user defaults.
  auto defaults = kit::fs::readFile(kit::UserDefaults::standard().filePath());
  // This test stores no defaults, so the defaults file may be absent, and that passes as well.
  EXPECT_TRUE(!defaults || defaults->find("plain-session-value") == std::string::npos);
}

TEST(Keychain, TamperedFileReadsAsNoItemsAndIsReported) {
  auto& k = kit::Keychain::shared();
  k.set("lacquer", "session", std::string("value"));
  auto file = *kit::fs::readFile(k.filePath());
  // Flips the lowest bit of the middle byte. The length stays the same, so the change can be
  // noticed only from the content.
  file[file.size() / 2] ^= 0x01;
  // Written with mode 0600 again, so that the flipped bit is the only thing that differs from a
  // file the keychain wrote.
  ASSERT_TRUE(kit::fs::writeFileAtomic(k.filePath(), file, 0600));
  k.reloadForTests();
  kit::ConsoleCaptureForTests console;
  // One changed bit empties the lookup altogether: no altered value is handed out. The capture
  // began after the reload, so the report is expected while this lookup runs.
  EXPECT_FALSE(k.get("lacquer", "session").has_value());
  EXPECT_TRUE(console.contains("keychain"));
}

// Texts that are not UTF-8 cannot be written as JSON: the one call is refused, the store goes on.
TEST(UserDefaults, TextThatIsNotUtf8IsRefusedAndTheStoreGoesOn) {
  auto& d = kit::UserDefaults::standard();
  ASSERT_TRUE(d.setString("userId", "1001"));
  kit::ConsoleCaptureForTests console;
  // The key already holds a good value, so this shows that a refused change neither replaces nor
  // clears what was there.
  EXPECT_FALSE(d.setString("userId", "bad \xff\xfe"));
  // Keys end up in the JSON text just as values do, so a bad key is refused in the same way.
  EXPECT_FALSE(d.setString("bad-\xc3", "value"));
  // One bad element is enough to refuse the whole array: the good "ok" beside it is not stored on
  // its own.
  EXPECT_FALSE(d.setObject("list", nlohmann::json::array({"ok", "\xed\xa0\x80"})));
  EXPECT_TRUE(console.contains("user defaults"));
  EXPECT_EQ(d.stringForKey("userId"), "1001") << "the stored value stays";
  EXPECT_FALSE(d.hasKey("list"));
  EXPECT_TRUE(d.setString("city", "上海")) << "later writes go on";
  // Shows that the refused texts left nothing behind that would stop the file from being written
  // or read.
  d.reloadForTests();
  EXPECT_EQ(d.stringForKey("userId"), "1001");
  EXPECT_EQ(d.stringForKey("city"), "上海");
}

TEST(Keychain, ItemNamesThatAreNotUtf8AreRefusedAndTheKeychainGoesOn) {
  auto& k = kit::Keychain::shared();
  ASSERT_TRUE(k.set("lacquer", "session", std::string("s1")));
  // The service and the account are both checked: this call has a bad account, the next one a bad
  // service.
  EXPECT_FALSE(k.set("lacquer", "acc\xff", std::string("x")));
  EXPECT_FALSE(k.set("svc\xc0\x80", "session", std::string("x")));
  // The length counts the two leading bytes, the space and the nine characters of "any bytes", 12
  // in all. Without it the string would stop at the zero byte and hold a single byte.
  const std::string bytes("\xff\x00 any bytes", 12);
  EXPECT_TRUE(k.set("lacquer", "password", bytes));  // values are bytes
  k.reloadForTests();
  EXPECT_EQ(k.get("lacquer", "session"), "s1");
  EXPECT_EQ(k.get("lacquer", "password"), bytes);
}

TEST(Keychain, DamagedKeyFileIsSetAsideAndANewKeyIsMade) {
  auto& k = kit::Keychain::shared();
  ASSERT_TRUE(k.set("lacquer", "session", std::string("old")));
  // Five bytes stand where a key of 32 is expected, as the size check further down shows. The
  // items file is left as it was, sealed with the key that is now lost.
  ASSERT_TRUE(kit::fs::writeFileAtomic(k.keyPath(), "short", 0600));
  k.reloadForTests();
  kit::ConsoleCaptureForTests console;
  EXPECT_FALSE(k.get("lacquer", "session").has_value()) << "sealed with the old key: empty";
  // Writing has to work straight after the failed lookup, which means that a new key is in use by
  // then and the items are sealed with it.
  EXPECT_TRUE(k.set("lacquer", "session", std::string("new")));
  EXPECT_TRUE(console.contains("keychain key file"));
  // This reload proves that the new key itself was stored: a key held only in memory could not
  // open the items again.
  k.reloadForTests();
  EXPECT_EQ(k.get("lacquer", "session"), "new") << "the keychain works for good again";
  EXPECT_EQ(kit::fs::readFile(k.keyPath())->size(), 32u);
  EXPECT_EQ(modeOf(k.keyPath()), 0600u);
  const auto folder = kit::fs::deletingLastPathComponent(k.keyPath());
  bool kept = false;
  for (const auto& name : kit::fs::list(folder))
    if (name.find("key.damaged-") == 0) kept = kit::fs::readFile(kit::fs::join(folder, name)) == std::string("short");
  EXPECT_TRUE(kept);
}

TEST(Keychain, AFolderInPlaceOfTheItemsFileIsSetAsideAndANewFileMade) {
  auto& k = kit::Keychain::shared();
  ASSERT_TRUE(k.set("lacquer", "session", std::string("old")));
  ASSERT_TRUE(kit::fs::remove(k.filePath()));
  // Creating the inner folder also creates its parent, so the path of the items file becomes a
  // directory. The inner folder is the mark looked for later in the copy kept aside.
  ASSERT_TRUE(kit::fs::createDirectory(kit::fs::join(k.filePath(), "inside")));
  k.reloadForTests();
  kit::ConsoleCaptureForTests console;
  EXPECT_FALSE(k.get("lacquer", "session").has_value());
  EXPECT_TRUE(k.set("lacquer", "session", std::string("new")));
  EXPECT_TRUE(console.contains("keychain items file"));
  // Reads from disk again, so the new value must be in a real file at the path where the folder
  // stood.
  k.reloadForTests();
  EXPECT_EQ(k.get("lacquer", "session"), "new") << "the keychain works for good again";
  EXPECT_EQ(modeOf(k.filePath()), 0600u);
  const auto folder = kit::fs::deletingLastPathComponent(k.filePath());
  bool kept = false;
  for (const auto& name : kit::fs::list(folder))
    if (name.find("items.bin.damaged-") == 0)
      kept = kit::fs::isDirectory(kit::fs::join(kit::fs::join(folder, name), "inside"));
  EXPECT_TRUE(kept) << "the folder is kept aside, with what it holds";
}

TEST(FileSystem, CopyRemoveListAndRecursiveSize) {
  std::string root = kit::Sandbox::documents();
  std::string a = kit::fs::join(root, "a/b/c.txt");
  // Neither a nor a/b exists yet, so the write has to create the folders on the way, as the next
  // check confirms.
  ASSERT_TRUE(kit::fs::writeFileAtomic(a, "12345"));
  EXPECT_TRUE(kit::fs::isDirectory(kit::fs::join(root, "a/b")));
  EXPECT_TRUE(kit::fs::copy(kit::fs::join(root, "a"), kit::fs::join(root, "copy")));
  EXPECT_FALSE(kit::fs::copy(kit::fs::join(root, "a"), kit::fs::join(root, "copy")));  // exists
  // The third argument allows the existing target to be replaced; without it the same copy is
  // refused just above.
  EXPECT_TRUE(kit::fs::copy(kit::fs::join(root, "a"), kit::fs::join(root, "copy"), true));
  EXPECT_EQ(kit::fs::readFile(kit::fs::join(root, "copy/b/c.txt")), "12345");
  // The listing gives bare names of direct children only: b and c.txt further down do not appear.
  EXPECT_EQ(kit::fs::list(root), (std::vector<std::string>{"a", "copy"}));
  // Folders count their own entry size on top of their files.
  EXPECT_GT(kit::fs::recursiveSize(kit::fs::join(root, "a")), 5u);
  EXPECT_EQ(kit::fs::recursiveSize(a), 5u);
  EXPECT_TRUE(kit::fs::remove(kit::fs::join(root, "a")));
  // The file lay two folders below the removed one, so this shows that remove takes the whole
  // tree.
  EXPECT_FALSE(kit::fs::exists(a));
}

TEST(Sandbox, FoldersLieUnderTheTestsOwnRoot) {
  const auto& root = lqtest::sandboxRoot();
  // Compared with the tests' own root, so a test that writes to the caches cannot land in a real
  // user's folder.
  EXPECT_EQ(kit::Sandbox::caches(), kit::fs::join(root, "Library/Caches"));
  EXPECT_TRUE(kit::fs::isDirectory(kit::Sandbox::tmp()));
}

// A write killed before its rename leaves its temporary file beside the file it was writing; the
// next launch removes those of the application's folders, and nothing else.
TEST(Sandbox, WritesKilledPartWayAreSweptAtLaunch) {
  auto& defaults = kit::UserDefaults::standard();
  defaults.setString("userId", "1001");
  ASSERT_TRUE(kit::Keychain::shared().set("session", "1001", std::string("secret")));
  const std::string cached = kit::fs::join(kit::Sandbox::caches(), "lq.data/5f2b");
  ASSERT_TRUE(kit::fs::writeFileAtomic(cached, "cached"));
  const std::string photo = kit::fs::join(kit::PhotoLibrary::folder(), "IMG_0001.png");
  // The name has the form of a leftover, but it lies in a folder that is not one of the
  // application's, so the sweep must pass it by.
  const std::string other = kit::fs::join(lqtest::sandboxRoot(), "devservice/devservice.sqlite.tmp7");
  // Each of these is a file name followed by .tmp and digits, from one digit up to nine, spread
  // over the keychain, caches, preferences, tmp and photo folders.
  const std::string left[] = {kit::Keychain::shared().filePath() + ".tmp123456789", cached + ".tmp0",
                              kit::fs::join(kit::Sandbox::library(), "Preferences/lacquer.json.tmp42"),
                              kit::fs::join(kit::Sandbox::tmp(), "lq-image-1.tmp5"), photo + ".tmp31"};
  // Each name misses the pattern in one way: notes.tmpl has a letter after .tmp, a.tmp has no
  // digits, .tmp12 has no file name in front, and a.tmp12x does not end in a digit. The last one
  // differs only by its folder.
  const std::string kept[] = {
      kit::fs::join(kit::Sandbox::documents(), "notes.tmpl"), kit::fs::join(kit::Sandbox::documents(), "a.tmp"),
      kit::fs::join(kit::Sandbox::documents(), ".tmp12"), kit::fs::join(kit::Sandbox::documents(), "a.tmp12x"), other};
  for (const auto& path : left) ASSERT_TRUE(kit::fs::writeFileAtomic(path, "part of a write")) << path;
  for (const auto& path : kept) ASSERT_TRUE(kit::fs::writeFileAtomic(path, "a file of its own")) << path;

  // The sweep is expected to happen inside the launch, since nothing else runs before the files
  // are looked for.
  ASSERT_TRUE(kit::Application::sharedApplication().injectLaunch(nlohmann::json::object()));
  for (const auto& path : left) EXPECT_FALSE(kit::fs::exists(path)) << path;
  for (const auto& path : kept) EXPECT_TRUE(kit::fs::exists(path)) << path;
  // Reloading both stores makes the checks read the real files, which lay right beside the
  // leftovers that were removed.
  defaults.reloadForTests();
  kit::Keychain::shared().reloadForTests();
  EXPECT_EQ(defaults.stringForKey("userId"), "1001");
  EXPECT_EQ(kit::Keychain::shared().get("session", "1001"), "secret");
  EXPECT_EQ(kit::fs::readFile(cached), "cached");
}

TEST(Settings, SandboxFileAndEnvironmentOverrideTheResource) {
  // With no file in the sandbox and no variable set, the value 20 comes from the resource; the 0
  // passed here is only the fallback for a missing key.
  EXPECT_DOUBLE_EQ(kit::Settings::shared().number("request_timeout", 0), 20);
  kit::fs::writeFileAtomic(kit::fs::join(kit::Sandbox::home(), "settings.json"), R"({"request_timeout": 5})");
  // Settings are read again only on request, so each change of a source is followed by a reload
  // before its effect is checked.
  kit::Settings::shared().reload();
  EXPECT_DOUBLE_EQ(kit::Settings::shared().number("request_timeout", 0), 5);
  ::setenv("LACQUER_REQUEST_TIMEOUT", "0.5", 1);
  kit::Settings::shared().reload();
  // The file still says 5, so 0.5 shows that the environment wins over it. The variable's name is
  // the key in capitals behind LACQUER_, and its text is read as a number.
  EXPECT_DOUBLE_EQ(kit::Settings::shared().number("request_timeout", 0), 0.5);
  ::unsetenv("LACQUER_REQUEST_TIMEOUT");
  // Takes effect without a reload, unlike the file and the environment.
  kit::Settings::shared().setForTests("signing_key", "k");
  EXPECT_EQ(kit::Settings::shared().string("signing_key"), "k");
  // A name with slashes is a path into nested values: here entry 0 under environments.
  EXPECT_TRUE(kit::Settings::shared().value("/environments/0").is_object());
}

}  // namespace
