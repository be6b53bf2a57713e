#pragma once

#include <map>
#include <string>
#include <vector>

class ZBarReaderViewController;

// The key under which the reader hands over what it read.
inline constexpr const char* kZBarReaderControllerResults = "ZBarReaderControllerResults";

// A code the reader found: ZBar's symbology number and the decoded text.
struct ZBarSymbol {
  int type = 0;
  std::string data;
};

// What the reader hands its delegate: the symbols of one frame, in ZBar's order, under
// kZBarReaderControllerResults.
using ZBarReaderInfo = std::map<std::string, std::vector<ZBarSymbol>>;

// The reader's delegate, in the role of the image picker's: a read arrives as a picked result.
class ZBarReaderDelegate {
 public:
  virtual ~ZBarReaderDelegate() = default;
  virtual void didFinishPickingMediaWithInfo(ZBarReaderViewController& reader, const ZBarReaderInfo& info) {
    (void)reader, (void)info;
  }
};
