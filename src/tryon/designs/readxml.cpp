/*
 * Turns an XML catalogue into nail records and then into two lists of ready file names for the
 * delegate. An opening tag stores its "data" value as pending, the matching closing tag copies it
 * into the nail being built, and the closing "nail" appends that record. Closing "lacquer" builds
 * and delivers the lists while the parser is still running, so the delegate is called from inside
 * parseData.
 */
#include "tryon/designs/readxml.h"

#include <expat.h>

#include <algorithm>
#include <cstdint>

#include "kit/stores/Bundle.h"
#include "lq/Convert.h"

void readxml::init() {
  elementNames_ = {"id", "flag", "modelName", "textureName", "styleName", "nail", "lacquer"};
  records_.clear();
}

void readxml::startParser() {
  auto bytes = kit::Bundle::main().readResource("lacquers", "xml");
  records_.clear();
  current_.reset();
  if (!bytes) return;
  parseData(*bytes);
}

namespace {

void XMLCALL onStart(void* user, const XML_Char* name, const XML_Char** attributes) {
  std::optional<std::string> data;
  // Expat passes attributes as name, value, name, value, ended by a null name, hence the step of
  // two. An element without "data" yields no value, which stays distinct from an empty one.
  for (int i = 0; attributes && attributes[i]; i += 2)
    if (std::string(attributes[i]) == "data") data = attributes[i + 1];
  static_cast<readxml*>(user)->didStartElement(name, data);
}

void XMLCALL onEnd(void* user, const XML_Char* name) {
  static_cast<readxml*>(user)->didEndElement(name);
}

}  // namespace

void readxml::parseData(const std::string& bytes) {
  records_.clear();
  current_.reset();
  XML_Parser parser = XML_ParserCreate(nullptr);
  if (!parser) return;
  XML_SetUserData(parser, this);
  XML_SetElementHandler(parser, onStart, onEnd);
  // A document that is not well formed stops at its first fault; what came before stands.
  XML_Parse(parser, bytes.data(), static_cast<int>(bytes.size()), XML_TRUE);
  XML_ParserFree(parser);
}

void readxml::didStartElement(const std::string& name, const std::optional<std::string>& data) {
  if (name == "nail") {
    current_ = std::make_shared<naildata>();
  } else if (name == "id") {
    // Assigned even when there is no value, so an element without "data" clears what the previous
    // nail left behind.
    pendingId_ = data;
  } else if (name == "flag") {
    pendingFlag_ = data;
  } else if (name == "modelName") {
    pendingModel_ = data;
  } else if (name == "textureName") {
    pendingTexture_ = data;
  } else if (name == "styleName") {
    pendingStyle_ = data;
  }
}

void readxml::didEndElement(const std::string& name) {
  if (name == "nail") {
    if (current_) records_.push_back(current_);
    current_.reset();
    return;
  }
  if (name == "lacquer") {
    buildLists();
    return;
  }
  if (!current_) return;
  if (name == "id") {
    current_->nailid = intValue(pendingId_);
  } else if (name == "flag") {
    current_->nailflag = intValue(pendingFlag_);
  } else if (name == "modelName") {
    current_->nailModelName = pendingModel_;
  } else if (name == "textureName") {
    current_->nailTextureName = pendingTexture_;
  } else if (name == "styleName") {
    current_->nailStyleName = pendingStyle_;
  }
}

void readxml::buildLists() {
  backModel::List list2D, list3D;
  // For texture "rose" and kind "_2D_" the thumbnail is rose.png and the five textures are
  // rose_2D_0.png to rose_2D_4.png.
  auto make = [](const naildata& record, const char* kind) {
    auto d = std::make_shared<NailDataWillSend>();
    const std::string texture = record.nailTextureName.value_or("");
    d->nailThumbnailsName = texture + ".png";
    d->nailModelName = record.nailModelName.value_or("");
    d->nailStyleName = record.nailStyleName.value_or("");
    for (int i = 0; i < 5; ++i) d->nailTextureNameArray.push_back(texture + kind + std::to_string(i) + ".png");
    return d;
  };
  for (const auto& record : records_) {
    // Flag 1 puts a design in both lists, 2 in the 2D list only and 3 in the 3D list only; another
    // value, such as the 0 read from a missing number, puts it in neither.
    const bool has2D = record->nailflag == 1 || record->nailflag == 2;
    const bool has3D = record->nailflag == 1 || record->nailflag == 3;
    if (has2D) {
      a2D_ = make(*record, "_2D_");
      list2D.push_back(a2D_);
    }
    if (has3D) {
      a3D_ = make(*record, "_3D_");
      list3D.push_back(a3D_);
    }
  }
  if (auto d = delegate()) d->backModelArray2D(list2D, list3D);
}

int32_t readxml::intValue(const std::optional<std::string>& text) {
  if (!text) return 0;
  // Clamped while still 64 bits wide, since narrowing first would lose the high bits: 3000000000
  // gives 2147483647.
  return static_cast<int32_t>(std::clamp<int64_t>(lq::convert::integerValue(*text), INT32_MIN, INT32_MAX));
}
