// Texts from outside: the validators and date readers, UTF-16 lengths, cuts and ranges at any
// index (also of invalid UTF-8), URL escaping, the emoji test and the emoticon table, the time
// parser, and the data decoders. Round trips must give back what went in.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "foundation/values/NSData+NSDataExtension.h"
#include "foundation/values/NSString+NSStringEx.h"
#include "foundation/values/VZStringUtil.h"
#include "foundation/values/VZTimeParser.h"
#include "kit/text/Text.h"
#include "support/FuzzEnvironment.h"

namespace {

void roundTrips(const std::string& text) {
  using lqfuzz::require;
  // The encoder may decline a text, and then nothing is asked; once it has answered, the decoder
  // must succeed and return the same bytes.
  if (auto escaped = urlEncode(text)) {
    auto back = urlDecode(*escaped);
    require(back && *back == text, "urlDecode(urlEncode(x)) != x");
  }
  require(dataWithBase32String(base32String(text)) == text, "base32 round trip");
  require(decodeCOBS(encodeCOBS(text)) == text, "COBS round trip");
  auto z = zlibDeflate(text);
  require(z && zlibInflate(*z) == text, "zlib round trip");
  auto gz = gzipDeflate(text);
  require(gz && gzipInflate(*gz) == text, "gzip round trip");
  // The gzip reader has to accept the zlib wrapping as well. Reading *z is sound here because the
  // zlib check above has already required z.
  require(gzipInflate(*z) == text, "gzip reader on a zlib stream");
}

void cuts(const std::string& text, int64_t at, int64_t length) {
  using lqfuzz::require;
  const bool valid = kit::text::isValidUtf8(text);
  const int64_t units = kit::text::length(text);
  // Length counts UTF-16 units, which never outnumber the UTF-8 bytes: "é" is 2 bytes and 1 unit,
  // an emoji outside the basic plane 4 bytes and 2 units. The sign is tested first, as the cast
  // would make a negative length huge.
  require(units >= 0 && static_cast<uint64_t>(units) <= text.size(), "length past the bytes");
  require(kit::text::byteOffset(text, at) <= text.size(), "byteOffset past the text");
  std::string head = kit::text::prefix(text, at);
  // For invalid text or a negative index the calls only have to return; the exact rules below hold
  // for valid text.
  if (valid && at >= 0) {
    require(kit::text::isValidUtf8(head), "prefix of valid UTF-8 is not UTF-8");
    // At most, not exactly: for a single 4-byte emoji and at = 1 the cut falls inside its
    // surrogate pair, and only an empty head is both valid and short enough.
    require(kit::text::length(head) <= at, "prefix longer than asked");
    require(kit::text::toUtf8(kit::text::toUtf16(text)) == text, "UTF-16 round trip");
    require(kit::text::fromUtf32(kit::text::toUtf32(text)) == text, "UTF-32 round trip");
    // Both functions must settle on the same cut, or a character at the boundary would be lost or
    // doubled.
    require(head + kit::text::suffixFrom(text, at) == text, "prefix + suffix != text");
  }
  std::string part = kit::text::substring(text, {at, length});
  if (valid) require(kit::text::isValidUtf8(part), "substring of valid UTF-8 is not UTF-8");
  (void)kit::text::replace(text, {at, length}, head);
  (void)kit::text::find(text, head);
  (void)rangeOfNullTerminatedBytesFrom(text, static_cast<int32_t>(at));

  // Turns a signed length into a width from 0 to 65535: 20 stays 20, and -1 becomes 65535.
  const uint64_t width = static_cast<uint64_t>(length) & 0xffff;
  std::string narrow = cutByConvertInt(text, width);
  require(convertToInt(narrow) <= width, "cutByConvertInt wider than asked");
  if (valid) require(kit::text::isValidUtf8(narrow), "cutByConvertInt cut a character");
}

// No result is checked here; the readers only have to get through any text. The index for
// getPerfixNumberWithIndex is derived from the size and stays within 0 to 6.
void readers(const std::string& text) {
  auto util = VZStringUtil::shareInstance();
  (void)util->isNONil(text);
  (void)VZStringUtil::isBlankString(text);
  (void)VZStringUtil::checkIsPhoneNumber(text);
  (void)VZStringUtil::checkIsEmail(text);
  (void)VZStringUtil::validateIdentityCard(text);
  (void)VZStringUtil::backBothEndsRemoveOfSpaceNewStrWithOldStr(text);
  (void)VZStringUtil::backRemoveOfSpaceNewStrWithOldStr(text);
  (void)VZStringUtil::clearBridgeWithStr(text);
  (void)VZStringUtil::getPerfixNumberWithIndex(text.size() % 7, text);
  (void)VZStringUtil::backNewStrWithOldStr(text);
  (void)VZStringUtil::getCityNameWithOutSuffix(text);
  (void)VZStringUtil::getUserLocaStringDateWith(text);
  (void)VZStringUtil::stringToDate(text);
  (void)VZStringUtil::convertToUserDefaultTime(text);
  (void)VZStringUtil::checkIfContainNoHanzi(text);
  (void)hasEmoji(text);
  (void)isPureInt(text);
  (void)emotionMapStr(text);
  (void)md5(text);

  auto parser = VZTimeParser::shareInstance();
  (void)parser->parserTime(text);
  (void)parser->parserSubscribeTime(text);
  (void)parser->parserSubscribeButtonTime(text);
  (void)VZTimeParser::getNowDateFromatAnDate(text);
  (void)VZTimeParser::getNowStringFromatAnDate(text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  lqfuzz::Input in(data, size);
  // Two indices first (anywhere, negative too), then the text.
  int64_t at = static_cast<int16_t>(in.byte() << 8 | in.byte());
  // The cast to 16 bits gives the sign: two 0xff bytes make -1. Missing bytes read as 0, so an
  // empty input means index 0, length 0 and an empty text.
  int64_t length = static_cast<int16_t>(in.byte() << 8 | in.byte());
  std::string text = in.rest();

  // First the text serves as plain data to be encoded; further down the same bytes are taken as
  // already encoded, where any answer will do.
  roundTrips(text);
  cuts(text, at, length);
  readers(text);

  // What the decoders make of foreign bytes.
  (void)dataWithBase32String(text);
  (void)decodeCOBS(text);
  (void)zlibInflate(text);
  (void)gzipInflate(text);
  (void)urlDecode(text);
  (void)urlDecode(text, StringEncoding::ASCII);
  (void)urlEncode(text, StringEncoding::ASCII);
  return 0;
}
