#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

// One call made on an outside SDK stand-in: the SDK's class, the operation and its arguments
// printed as text, in the order given.
struct SDKCall {
  std::string sdk;
  std::string operation;
  std::vector<std::string> arguments;

  // "Class.operation", the form tests compare sequences in.
  std::string name() const { return sdk + "." + operation; }
};

// The record of every call made on the SDK stand-ins of the process, in the order made,
// across all SDKs (so a test can check the order of a start-up sequence). Thread-safe; a fresh
// record for every test (it is a resettable singleton).
class SDKCallLog {
 public:
  static SDKCallLog& shared();

  void record(std::string sdk, std::string operation, std::vector<std::string> arguments = {});
  std::vector<SDKCall> calls() const;
  // The calls of one SDK class only.
  std::vector<SDKCall> callsOf(const std::string& sdk) const;
  // "Class.operation" of every call, in order.
  std::vector<std::string> names() const;
  void clear();
  // Called with every call as it is recorded, on the caller's thread, so that a test can look
  // at what else had happened by then (null: nobody is told).
  void setObserverForTests(std::function<void(const SDKCall&)> observer);

 private:
  mutable std::mutex mu_;
  std::vector<SDKCall> calls_;
  std::function<void(const SDKCall&)> observer_;
};

// Small helpers for printing arguments the same way everywhere.
namespace sdkarg {
inline std::string of(bool v) {
  return v ? "YES" : "NO";
}
inline std::string of(const std::string& v) {
  return v;
}
inline std::string of(const char* v) {
  return v ? std::string(v) : std::string("(null)");
}
inline std::string of(long long v) {
  return std::to_string(v);
}
inline std::string of(long v) {
  return std::to_string(v);
}
inline std::string of(int v) {
  return std::to_string(v);
}
inline std::string of(double v) {
  return std::to_string(v);
}
}  // namespace sdkarg
