#pragma once

#include <functional>
#include <memory>
#include <string>

namespace devservice {

// How a service starts.
struct Options {
  int port = 0;            // 0: a free port
  std::string dataDir;     // empty: devservice/ under the sandbox root
  bool reset = false;      // start afresh: the data folder is emptied first
  std::string fixedCode;   // SMS and voice codes are this text instead of random digits (scripts)
  bool imageCode = false;  // code requests need an image code
  std::string seedDir;     // the sample data; empty: the one beside the program or in the source tree
  // Where the console lines go (the listening line, one line per request, sent codes); empty: stdout.
  std::function<void(const std::string&)> log;
  // Called on the request's thread once a purchase reward's order has been checked and before its
  // packet is written, so that a test can put another request between the two.
  std::function<void()> rewardCheckedForTests;
};

// The development service: a local HTTP service on 127.0.0.1 that speaks the application's API
// and keeps what the application changes in one SQLite file and a pictures folder.
//
//   devservice::Server server;
//   if (!server.start(devservice::Options{0, dir})) std::cerr << server.error();
//   ... point the URL table at server.baseUrl() ...
//   server.stop();  // also done by the destructor
//
// The signing key is read through kit::Settings ("signing_key"); without one, start fails and
// error() says why. Requests are served on the server's own threads.
class Server {
 public:
  Server();
  ~Server();
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  // Opens (or makes and fills) the data folder, binds 127.0.0.1 and starts serving. False, with
  // error() set, when anything is missing; a started server is left running.
  bool start(const Options& options);
  void stop();
  bool running() const;
  const std::string& error() const;

  int port() const;
  // "http://127.0.0.1:PORT/"
  std::string baseUrl() const;
  // The URL table environment (a JSON object of the 21 keys) that points every base and web page
  // at this service: what the application's settings take as an environment to use it.
  std::string environmentJson() const;
  // The data folder in use.
  std::string dataDir() const;
  // The sample account the service prints at start.
  static constexpr const char* kSampleAccount = "13800138000";
  static constexpr const char* kSamplePassword = "lacquer123";

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace devservice
