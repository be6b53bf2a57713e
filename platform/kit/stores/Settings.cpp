/*
 * Merges the settings files and the environment into one JSON object on first access and answers
 * typed look-ups from it until reload(). The typed getters go through value(), which takes the
 * mutex, has load() do the reading when needed and looks at the test overrides before the merged
 * object. Overrides are kept apart, so they never mix with what was read.
 */
#include "kit/stores/Settings.h"

#include <cctype>
#include <cstdlib>
#include <mutex>
#include <nlohmann/json.hpp>

#include "kit/core/Json.h"
#include "kit/core/Log.h"
#include "kit/stores/Bundle.h"
#include "kit/stores/FileSystem.h"
#include "kit/stores/Sandbox.h"

extern char** environ;

namespace kit {
namespace {
struct State {
  std::mutex mu;
  bool loaded = false;
  nlohmann::json merged = nlohmann::json::object();
  nlohmann::json overrides = nlohmann::json::object();
  std::optional<std::string> problem;
};
State& state() {
  static State s;
  return s;
}

void mergeFile(State& s, const std::string& path) {
  auto text = fs::readFile(path);
  // A settings file is optional: nothing at the path is passed over in silence, while one that
  // exists but cannot be read is reported below.
  if (!text && !fs::exists(path)) return;
  std::string why = "it cannot be read";
  auto j = text ? parseJsonLimited(*text, limits::kJsonDepth, &why) : nlohmann::json();
  if (text && !j.is_discarded() && !j.is_object()) why = "it holds no JSON object";
  if (!j.is_object()) {
    const std::string problem = "the settings file " + path + " is ignored: " + why;
    logWarning(problem);
    // The first problem is the one kept for problem(); a later one is only logged.
    if (!s.problem) s.problem = problem;
    return;
  }
  // The merge is by top-level key: {"a":{"x":1}} replaces an earlier "a" whole, including members
  // other than "x".
  for (auto& [k, v] : j.items()) s.merged[k] = v;
}

// The caller must hold the state's mutex.
const nlohmann::json& load(State& s) {
  if (!s.loaded) {
    s.merged = nlohmann::json::object();
    s.problem.reset();
    if (auto p = Bundle::main().pathForResource("settings", "json")) mergeFile(s, *p);
    mergeFile(s, fs::join(Sandbox::home(), "settings.json"));
    for (char** e = environ; e && *e; ++e) {
      std::string kv = *e;
      static const std::string prefix = "LACQUER_";
      auto eq = kv.find('=');
      if (kv.rfind(prefix, 0) != 0 || eq == std::string::npos) continue;
      std::string key = kv.substr(prefix.size(), eq - prefix.size());
      // LACQUER_HOME names the sandbox root (see Sandbox), so it is no setting; the other two
      // names are kept out likewise.
      if (key == "HOME" || key == "RESOURCES" || key == "SOURCE_DIR") continue;
      for (auto& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      std::string raw = kv.substr(eq + 1);
      auto parsed = parseJsonLimited(raw);
      // LACQUER_RETRIES=30 becomes the number 30 under "retries"; a bare word is not JSON and
      // stays a text.
      s.merged[key] = parsed.is_discarded() || parsed.is_string() ? nlohmann::json(raw) : parsed;
    }
    s.loaded = true;
  }
  return s.merged;
}
}  // namespace

Settings& Settings::shared() {
  static Settings s;
  return s;
}

nlohmann::json Settings::value(const std::string& key) const {
  auto& s = state();
  std::lock_guard lock(s.mu);
  const auto& merged = load(s);
  if (!key.empty() && key[0] == '/') {
    nlohmann::json::json_pointer ptr;
    try {
      ptr = nlohmann::json::json_pointer(key);
    } catch (const nlohmann::json::exception&) {
      return nullptr;
    }
    // A top-level override replaces the whole subtree it names.
    std::string top = key.substr(1, key.find('/', 1) == std::string::npos ? std::string::npos : key.find('/', 1) - 1);
    // For "/environments/0/onLineApi" the second slash is at 13, so top is the 12 characters
    // "environments". When that key is overridden the pointer is followed there alone, without
    // falling back to the merged value.
    const auto& base = s.overrides.contains(top) ? s.overrides : merged;
    return base.contains(ptr) ? base.at(ptr) : nlohmann::json(nullptr);
  }
  if (auto it = s.overrides.find(key); it != s.overrides.end()) return *it;
  if (auto it = merged.find(key); it != merged.end()) return *it;
  return nullptr;
}

std::optional<std::string> Settings::string(const std::string& key) const {
  auto v = value(key);
  if (v.is_string()) return v.get<std::string>();
  if (v.is_number()) return v.dump();
  return std::nullopt;
}

double Settings::number(const std::string& key, double fallback) const {
  auto v = value(key);
  if (v.is_number()) return v.get<double>();
  if (v.is_string()) {
    char* end = nullptr;
    std::string str = v.get<std::string>();
    double d = std::strtod(str.c_str(), &end);
    // The whole text must be a number: "2.5" gives 2.5, while "2.5s" gives the fallback. An empty
    // text also ends at its NUL, hence the separate test.
    if (end && *end == 0 && !str.empty()) return d;
  }
  return fallback;
}

bool Settings::boolean(const std::string& key, bool fallback) const {
  auto v = value(key);
  if (v.is_boolean()) return v.get<bool>();
  if (v.is_number()) return v.get<double>() != 0;
  // A text other than these three is false, not the fallback.
  if (v.is_string()) return v == "1" || v == "true" || v == "yes";
  return fallback;
}

std::optional<std::string> Settings::problem() const {
  auto& s = state();
  std::lock_guard lock(s.mu);
  load(s);
  return s.problem;
}

void Settings::setForTests(const std::string& key, const nlohmann::json& v) {
  auto& s = state();
  std::lock_guard lock(s.mu);
  s.overrides[key] = v;
}

void Settings::reload() {
  auto& s = state();
  std::lock_guard lock(s.mu);
  s.loaded = false;
  s.overrides = nlohmann::json::object();
}

}  // namespace kit
