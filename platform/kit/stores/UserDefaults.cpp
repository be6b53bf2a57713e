/*
 * Holds the preferences as a JSON object in memory, answers typed reads from it and writes it back
 * whole. The state is reached under a recursive mutex through loaded(), which reads the file on
 * first use or when its path has changed; find() looks in the stored values and then in the
 * registered defaults. A setter changes the memory, marks it dirty and posts flush() to the main
 * loop, so the first flush of a burst writes everything and the later ones find nothing to do.
 */
#include "kit/stores/UserDefaults.h"

#include <cstdlib>
#include <mutex>
#include <nlohmann/json.hpp>

#include "kit/core/Json.h"
#include "kit/core/Log.h"
#include "kit/core/RunLoop.h"
#include "kit/stores/Bundle.h"
#include "kit/stores/FileSystem.h"
#include "kit/stores/Sandbox.h"
#include "kit/text/Text.h"

namespace kit {
namespace {
// Far past what the application keeps there: a larger file is no store of ours.
constexpr uint64_t kFileBytes = uint64_t{8} * 1024 * 1024;

struct State {
  // Recursive, because reloadForTests() calls flush() while holding it and flush() locks it again.
  std::recursive_mutex mu;
  bool loaded = false;
  // Changes not yet written: a burst of changes is written once, on the next turn of the loop.
  bool dirty = false;
  std::string path;
  nlohmann::json values = nlohmann::json::object();
  nlohmann::json registered = nlohmann::json::object();
};
State& state() {
  static State s;
  return s;
}

std::string pathNow() {
  std::string id = Bundle::main().identifier();
  if (id.empty()) id = "lacquer";
  return fs::join(fs::join(Sandbox::library(), "Preferences"), id + ".json");
}

// Needs the mutex held. A new sandbox root or bundle identifier changes the path, and the values
// are then read anew from there; the registered defaults stay.
State& loaded() {
  auto& s = state();
  std::string path = pathNow();
  if (s.loaded && s.path == path) return s;
  s.loaded = true;
  s.dirty = false;
  s.path = path;
  s.values = nlohmann::json::object();
  std::string text;
  const auto read = fs::readStoredFile(path, kFileBytes, text);
  if (read == fs::StoredRead::Missing) return s;
  // A discarded value stands in for a file that could not be read, so damage on disk and text that
  // does not parse take the same way below.
  auto j = read == fs::StoredRead::Read ? parseJsonLimited(text) : nlohmann::json(nlohmann::json::value_t::discarded);
  if (j.is_object()) {
    s.values = std::move(j);
  } else if (auto kept = fs::setAside(path, "corrupt")) {
    logWarning("user defaults file was unreadable; kept as " + *kept + " and started empty");
  } else {
    logWarning("user defaults file was unreadable and could not be moved aside; started empty");
  }
  return s;
}

bool persist(State& s) {
  auto text = jsonText(s.values);
  // A failed write leaves the store dirty, so the next flush tries again.
  s.dirty = !(text && fs::writeStoredFile(s.path, *text, 0600));
  if (s.dirty) logWarning("could not write the user defaults");
  return !s.dirty;
}

bool flush() {
  std::lock_guard lock(state().mu);
  auto& s = state();
  // True also when there is nothing to write: not loaded, no changes, or values that belong to a
  // path no longer in use. Only past those three tests does persist() run.
  return !s.loaded || !s.dirty || s.path != pathNow() || persist(s);
}

// The pointer leads into the shared state, so it holds only while the caller keeps the mutex and
// changes nothing.
const nlohmann::json* find(const std::string& key) {
  auto& s = loaded();
  if (auto it = s.values.find(key); it != s.values.end()) return &*it;
  if (auto it = s.registered.find(key); it != s.registered.end()) return &*it;
  return nullptr;
}
}  // namespace

UserDefaults& UserDefaults::standard() {
  static UserDefaults d;
  return d;
}

bool UserDefaults::setObject(const std::string& key, const nlohmann::json& value) {
  std::lock_guard lock(state().mu);
  auto& s = loaded();
  if (value.is_null()) {
    // Removing a key that is not stored writes nothing. After a real removal a registered default
    // for the key shows through again.
    if (!s.values.contains(key)) return true;
    s.values.erase(key);
  } else {
    // The file is JSON: a key or a text in the value that is not UTF-8 cannot be written.
    if (!text::isValidUtf8(key) || !jsonText(value)) {
      logWarning("user defaults: the value for a key is not UTF-8 text; it is not stored");
      return false;
    }
    s.values[key] = value;
  }
  s.dirty = true;
  // True below means accepted in memory; the write comes later, and synchronize() tells whether it
  // worked.
  RunLoop::main().post([] { flush(); });
  return true;
}

bool UserDefaults::setBool(const std::string& key, bool v) {
  return setObject(key, v);
}
bool UserDefaults::setInteger(const std::string& key, int64_t v) {
  return setObject(key, v);
}
bool UserDefaults::setDouble(const std::string& key, double v) {
  return setObject(key, v);
}
bool UserDefaults::setString(const std::string& key, const std::string& v) {
  return setObject(key, v);
}
void UserDefaults::removeObjectForKey(const std::string& key) {
  setObject(key, nullptr);
}

bool UserDefaults::boolForKey(const std::string& key) const {
  std::lock_guard lock(state().mu);
  const auto* v = find(key);
  if (!v) return false;
  if (v->is_boolean()) return v->get<bool>();
  if (v->is_number()) return v->get<double>() != 0;
  if (v->is_string()) {
    auto s = v->get<std::string>();
    // Other texts go by their leading number: "1" is true, "0" and "no" are false.
    return s == "YES" || s == "yes" || s == "true" || std::atoll(s.c_str()) != 0;
  }
  return false;
}

int64_t UserDefaults::integerForKey(const std::string& key) const {
  std::lock_guard lock(state().mu);
  const auto* v = find(key);
  if (!v) return 0;
  if (v->is_boolean()) return v->get<bool>() ? 1 : 0;
  if (v->is_number_integer()) return v->get<int64_t>();
  // The fraction is cut off towards zero: 2.9 gives 2 and -2.9 gives -2.
  if (v->is_number()) return static_cast<int64_t>(v->get<double>());
  if (v->is_string()) return std::atoll(v->get<std::string>().c_str());
  return 0;
}

double UserDefaults::doubleForKey(const std::string& key) const {
  std::lock_guard lock(state().mu);
  const auto* v = find(key);
  if (!v) return 0;
  if (v->is_boolean()) return v->get<bool>() ? 1 : 0;
  if (v->is_number()) return v->get<double>();
  // Takes the number a text begins with: "2.5s" gives 2.5, and a text without one gives 0.
  if (v->is_string()) return std::strtod(v->get<std::string>().c_str(), nullptr);
  return 0;
}

std::optional<std::string> UserDefaults::stringForKey(const std::string& key) const {
  std::lock_guard lock(state().mu);
  const auto* v = find(key);
  if (!v) return std::nullopt;
  if (v->is_string()) return v->get<std::string>();
  // A number answers as its JSON text, 3 as "3"; a boolean, array or dictionary answers nothing.
  if (v->is_number()) return v->dump();
  return std::nullopt;
}

nlohmann::json UserDefaults::objectForKey(const std::string& key) const {
  std::lock_guard lock(state().mu);
  const auto* v = find(key);
  return v ? *v : nlohmann::json(nullptr);
}

bool UserDefaults::hasKey(const std::string& key) const {
  std::lock_guard lock(state().mu);
  return find(key) != nullptr;
}

void UserDefaults::registerDefaults(const nlohmann::json& defaults) {
  std::lock_guard lock(state().mu);
  if (!defaults.is_object()) return;
  // Adds to what was registered before: a key given again gets the new value, the others stay.
  for (auto& [k, v] : defaults.items()) state().registered[k] = v;
}

std::string UserDefaults::filePath() const {
  std::lock_guard lock(state().mu);
  return loaded().path;
}

bool UserDefaults::synchronize() {
  return flush();
}

void UserDefaults::reloadForTests() {
  std::lock_guard lock(state().mu);
  // Must come before loaded is cleared, since flush() writes nothing for a store that is not
  // loaded.
  flush();
  state().loaded = false;
  // Registered defaults go too, so they have to be registered again afterwards, as at a start.
  state().registered = nlohmann::json::object();
  state().values = nlohmann::json::object();
}

}  // namespace kit
