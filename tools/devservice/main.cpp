// lacquer-devservice: the application's API on 127.0.0.1, with sample content, for the
// application on the desktop and for trying requests by hand.
//
//   lacquer-devservice [--port N] [--data DIR] [--reset] [--fixed-code CODE] [--image-code]

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "devservice/Server.h"

namespace {

// The type that a signal handler may portably write while the main loop reads it; volatile makes
// the loop read it afresh each time.
volatile std::sig_atomic_t stopping = 0;

void onSignal(int) {
  // Only sets the flag: stopping the server is not something a handler may do, so main does it
  // after its loop.
  stopping = 1;
}

// Returns 2 so that a bad argument can end main in one statement; --help discards that value and
// exits with 0.
int usage(FILE* to) {
  std::fprintf(to,
               "usage: lacquer-devservice [--port N] [--data DIR] [--reset] [--fixed-code CODE] [--image-code] "
               "[--seed DIR]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  devservice::Options options;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Moves `i` past the value so the loop does not take it for an option; null when the arguments
    // have run out.
    auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    if (a == "--port") {
      const char* v = next();
      char* end = nullptr;
      long port = v ? std::strtol(v, &end, 10) : -1;
      // `*end` refuses trailing characters, as in 80x, and a missing value has become -1. Port 0
      // is accepted.
      if (!v || *end || port < 0 || port > 65535) return usage(stderr);
      options.port = static_cast<int>(port);
    } else if (a == "--data") {
      const char* v = next();
      if (!v) return usage(stderr);
      options.dataDir = v;
    } else if (a == "--seed") {
      const char* v = next();
      if (!v) return usage(stderr);
      options.seedDir = v;
    } else if (a == "--fixed-code") {
      const char* v = next();
      if (!v || !*v) return usage(stderr);
      options.fixedCode = v;
    } else if (a == "--reset") {
      options.reset = true;
    } else if (a == "--image-code") {
      options.imageCode = true;
    } else if (a == "--help" || a == "-h") {
      return usage(stdout), 0;
    } else {
      return usage(stderr);
    }
  }
  devservice::Server server;
  if (!server.start(options)) {
    std::fprintf(stderr, "lacquer-devservice: %s\n", server.error().c_str());
    return 1;
  }
  // Installed only once the server runs; until then Ctrl-C ends the process in the default way.
  std::signal(SIGINT, onSignal);
  std::signal(SIGTERM, onSignal);
  while (!stopping) pause();
  server.stop();
  return 0;
}
