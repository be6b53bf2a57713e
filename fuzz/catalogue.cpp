// The nail catalogues: the XML catalogue read by readxml, and the JSON catalogue saved by the nail
// manager, loaded back at its next start and listed. Nothing outside the Documents folder's
// catalogue file and nails folder changes.
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "kit/core/Json.h"
#include "kit/stores/Sandbox.h"
#include "support/FuzzEnvironment.h"
#include "tryon/designs/VZNailManager.h"
#include "tryon/designs/readxml.h"

namespace {

class Lists : public backModel {
 public:
  bool backModelArray2D(List& designs2D, List& designs3D) override {
    count += designs2D.size() + designs3D.size();
    return true;
  }
  size_t count = 0;
};

void xmlCatalogue(const std::string& bytes) {
  auto reader = kit::make<readxml>();
  reader->init();
  auto lists = std::make_shared<Lists>();
  reader->setDelegate(lists);
  reader->parseData(bytes);
  for (const auto& record : reader->getNailData()) lqfuzz::require(record != nullptr, "an empty design record");
}

void jsonCatalogue(const std::string& bytes, int64_t count) {
  nlohmann::json catalogue = kit::parseJsonLimited(bytes);
  if (!catalogue.is_object()) return;
  auto before = lqfuzz::snapshot(lqfuzz::sandboxRoot());
  {
    auto manager = kit::make<VZNailManager>();
    manager->init();
    manager->writeNailInfoWith(catalogue);
  }
  // The next start reads the saved catalogue back and lists it.
  auto manager = kit::make<VZNailManager>();
  manager->init();
  manager->checkNailInfo();
  manager->setNailsDictionary(catalogue);
  nlohmann::json categories = manager->getAllCategory();
  for (const auto& [key, name] : categories.items()) {
    (void)manager->getNailsArrayWithCount(count, key);
    (void)manager->getNailsArrayWithCount(count, key, 0);
    (void)manager->getNailsArrayWithCount(count, key, 1);
  }
  manager->clearNouseDataInDocuments();
  lqfuzz::reset();  // ends the requests the listing started
  auto after = lqfuzz::snapshot(lqfuzz::sandboxRoot());
  lqfuzz::requireUnchanged(before, after, {"Documents/Nails", "Documents/nailInfo_debug.json"},
                           "the catalogue changed files outside the nails folder");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  lqfuzz::reset();
  lqfuzz::Input in(data, size);
  const uint8_t kind = in.byte();
  if (kind & 1) {
    jsonCatalogue(in.rest(), kind >> 1);
  } else {
    xmlCatalogue(in.rest());
  }
  return 0;
}
