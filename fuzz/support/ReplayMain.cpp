// Runs a fuzz target over stored inputs (its corpus and its findings) in the ordinary test build:
// every file below the folders given is one input. A crash, leak or sanitizer report fails the run.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "kit/stores/FileSystem.h"
#include "support/FuzzEnvironment.h"

namespace {

std::vector<std::string>& folders() {
  static std::vector<std::string> f;
  return f;
}

TEST(FuzzReplay, StoredInputsRunClean) {
  std::vector<std::string> files;
  for (const auto& folder : folders()) {
    std::error_code ec;
    for (std::filesystem::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
      if (it->is_regular_file()) files.push_back(it->path().string());
    }
  }
  std::sort(files.begin(), files.end());
  ASSERT_FALSE(files.empty()) << "no stored inputs";
  for (const auto& file : files) {
    SCOPED_TRACE(file);
    auto bytes = kit::fs::readFile(file);
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(0, LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()));
  }
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  LLVMFuzzerInitialize(&argc, &argv);
  for (int i = 1; i < argc; ++i) folders().push_back(argv[i]);
  return RUN_ALL_TESTS();
}
