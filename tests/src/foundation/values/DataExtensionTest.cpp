/*
 * Checks byte-level conversions against fixed vectors and by round trips: Base32, COBS framing,
 * zlib and gzip, checksums, Base64, AES and the search for zero-terminated runs. Strings serve as
 * byte buffers here, so literals holding a zero byte carry the s suffix, without which they would
 * end at that zero. Operations that can refuse their input return an optional, and the tests tell
 * that refusal apart from an empty result.
 */
#include <gtest/gtest.h>

#include <zlib.h>
#include <nlohmann/json.hpp>
#include <string>

#include "foundation/values/NSData+NSDataExtension.h"

namespace {

using namespace std::string_literals;

// Takes two digits per byte, so "1f8b" becomes the bytes 1F and 8B. A lone last digit is dropped
// by the i + 1 bound, and a pair such as "zz" makes std::stoi throw.
std::string unhex(std::string_view h) {
  std::string out;
  for (size_t i = 0; i + 1 < h.size(); i += 2)
    out.push_back(static_cast<char>(std::stoi(std::string(h.substr(i, 2)), nullptr, 16)));
  return out;
}

std::string toHex(std::string_view s) {
  static const char* d = "0123456789abcdef";
  std::string out;
  // Reading each byte as unsigned char keeps values from 0x80 up positive; where char is signed,
  // they would otherwise index before the start of the digit table.
  for (unsigned char c : s) out += {d[c >> 4], d[c & 15]};
  return out;
}

TEST(DataBase32, MatchesRfc4648VectorsWithoutPadding) {
  struct Row {
    std::string data, text;
  } rows[] = {
      {"", ""},
      {"f", "MY"},
      {"fo", "MZXQ"},
      {"foo", "MZXW6"},
      {"foob", "MZXW6YQ"},
      {"fooba", "MZXW6YTB"},
      {"foobar", "MZXW6YTBOI"},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(base32String(r.data), r.text) << r.data;
    EXPECT_EQ(dataWithBase32String(r.text), r.data) << r.text;
    std::string lower = r.text;
    for (char& c : lower) c = static_cast<char>(std::tolower(c));
    // Decoding accepts lower case, although encoding writes upper case only.
    EXPECT_EQ(dataWithBase32String(lower), r.data) << lower;
  }
}

TEST(DataBase32, RefusesTextThatIsNotBase32) {
  // Each row breaks one rule. One, three or six characters cannot end on a whole byte, "=" padding
  // is refused, and 1 and ! are outside the alphabet. "MZ" has a valid length but holds 10 bits
  // for one byte, and its two spare bits are 01 instead of 00; "MZXW6YR" fails the same way with
  // three spare bits.
  const char* bad[] = {"M", "MZX", "MZXW6Y", "MY======", "MZ", "MZXW6YR", "M1", "MZXW6YT!", "美甲"};
  for (const char* text : bad) EXPECT_FALSE(dataWithBase32String(text).has_value()) << text;
  // A round trip over every byte value.
  std::string all;
  for (int i = 0; i < 256; ++i) all.push_back(static_cast<char>(i));
  EXPECT_EQ(dataWithBase32String(base32String(all)), all);
}

TEST(DataCobs, EncodesBlocksAsStuffedAndRoundTrips) {
  EXPECT_EQ(encodeCOBS("\0"s), "\x01\x01\0"s);
  // A code byte is the distance to the next zero: 03 covers 11 22 and stands for the zero after
  // them, then 02 covers 33. The final zero is the frame's delimiter.
  EXPECT_EQ(encodeCOBS("\x11\x22\0\x33"s), "\x03\x11\x22\x02\x33\0"s);
  std::string run254(254, 'x');
  std::string encoded = encodeCOBS(run254);
  // A full block takes the code 255 and its 254 bytes, and a further empty block 01 follows even
  // at the end of the data: 1 + 254 + 1 + 1 = 257.
  ASSERT_EQ(encoded.size(), 257u);
  EXPECT_EQ(static_cast<unsigned char>(encoded[0]), 255);
  EXPECT_EQ(encoded.substr(1, 254), run254);
  EXPECT_EQ(encoded.substr(255), "\x01\0"s);

  std::string mixed;
  for (int i = 0; i < 1000; ++i) mixed.push_back(static_cast<char>(i % 7 == 0 ? 0 : i % 251));
  const std::string samples[] = {
      "", "\0"s, "\0\0"s, "a", run254, run254 + "\0"s, std::string(255, 'y'), std::string(600, 'z'), mixed};
  for (const auto& s : samples) {
    std::string e = encodeCOBS(s);
    // The overhead is one code byte per full 254 bytes, plus a last code and the delimiter. The
    // run of 254 meets the limit exactly: 254 + 1 + 2 = 257.
    EXPECT_LE(e.size(), s.size() + s.size() / 254 + 2);
    if (!s.empty()) {
      EXPECT_EQ(e.find('\0'), e.size() - 1) << "only the delimiter is zero";
    }
    EXPECT_EQ(decodeCOBS(e), s) << "length " << s.size();
  }
}

TEST(DataCobs, CutFrameDecodesAsFarAsItGoes) {
  // The code 05 announces four bytes but only two follow; those two are returned instead of a
  // failure.
  EXPECT_EQ(decodeCOBS("\x05\x11\x22"s), "\x11\x22"s);
  EXPECT_EQ(decodeCOBS(""), "");
}

TEST(DataCompression, ZlibAndGzipRoundTripAndRefuseDamage) {
  std::string text;
  for (int i = 0; i < 5000; ++i) text += "美甲 lacquer " + std::to_string(i % 37) + "\n";
  auto z = zlibDeflate(text);
  auto g = gzipDeflate(text);
  ASSERT_TRUE(z && g);
  EXPECT_LT(z->size(), text.size());
  EXPECT_EQ(static_cast<unsigned char>((*z)[0]), 0x78);
  EXPECT_EQ(g->substr(0, 2), "\x1f\x8b");
  EXPECT_EQ(zlibInflate(*z), text);
  EXPECT_EQ(gzipInflate(*g), text);
  EXPECT_EQ(gzipInflate(*z), text) << "gzipInflate also reads the zlib format";
  EXPECT_FALSE(zlibInflate(*g).has_value()) << "zlibInflate reads the zlib format only";

  // Half a stream never reaches its end marker, so the partial output is not handed out.
  EXPECT_FALSE(zlibInflate(z->substr(0, z->size() / 2)).has_value());
  // The last four bytes of a gzip stream hold the length of the data, so this cut leaves the
  // compressed data whole and damages only the trailer.
  EXPECT_FALSE(gzipInflate(g->substr(0, g->size() - 4)).has_value());
  EXPECT_FALSE(zlibInflate("plain text, not a stream").has_value());
  EXPECT_EQ(zlibInflate(*z + "trailing"), text) << "bytes after the stream's end are ignored";

  // A stream from the gzip program itself.
  EXPECT_EQ(gzipInflate(unhex("1f8b0800000000000003333432363105001c3af5cb05000000")), "12345");
  // A tiny operand must still inflate (its output grows beyond one step).
  auto tiny = zlibDeflate("a");
  ASSERT_TRUE(tiny);
  EXPECT_EQ(zlibInflate(*tiny), "a");
  // All four operations map empty input to empty output, so an empty text gets no header and
  // inflating nothing is not an error.
  for (auto op : {zlibDeflate, zlibInflate, gzipDeflate, gzipInflate}) EXPECT_EQ(op(""), "");
}

TEST(DataChecksumsAndDigests, MatchPublicVectors) {
  EXPECT_EQ(crc32("123456789"), 0xCBF43926u);
  EXPECT_EQ(crc32(""), 0u);
  std::string bytes;
  for (int i = 0; i < 3000; ++i) bytes.push_back(static_cast<char>(i * 31));
  // The leading :: and the three arguments pick zlib's own function as the reference. Steps of 31
  // pass through all 256 byte values.
  EXPECT_EQ(crc32(bytes), ::crc32(0L, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));

  EXPECT_EQ(dataMd5(""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(dataMd5("abc"), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(dataMd5("a\0b"s), "70350f6027bce3713f6b76473084309b") << "a buffer is digested whole";
}

TEST(DataBase64, PadsToFourCharacters) {
  struct Row {
    std::string data, text;
  } rows[] = {{"", ""},
              {"f", "Zg=="},
              {"fo", "Zm8="},
              {"foo", "Zm9v"},
              {"foob", "Zm9vYg=="},
              {"fooba", "Zm9vYmE="},
              {"foobar", "Zm9vYmFy"},
              {"\xfb\xff"s, "+/8="}};
  for (const auto& r : rows) EXPECT_EQ(base64Encode(r.data), r.text) << r.data;
  // 100 bytes give 136 characters, long enough to show that no line breaks are inserted.
  EXPECT_EQ(base64Encode(std::string(100, 'x')).find('\n'), std::string::npos);
}

TEST(DataAes, MatchesOpensslCommandLine) {
  // openssl enc -aes-128-cbc -K <key text padded with zeros> -iv 0
  struct Row {
    std::string data, key, cipherHex;
  } rows[] = {
      {"hello lacquer!", "lacquer-key", "87f236ab1d35baf5976a46691e4c5823"},
      {"0123456789abcdef", "lacquer-key", "e44717edd4662c8c14202849d502225b9bc856c0d93d33002d6a6c4ffe8acf76"},
      {"", "lacquer-key", "1ed1102977be1bd67f8526102abb9a04"},
      {"美甲", "密钥", "348456e33249ef04087983500e66f77f"},
  };
  for (const auto& r : rows) {
    auto c = AES128EncryptWithKey(r.data, r.key);
    ASSERT_TRUE(c) << r.data;
    EXPECT_EQ(toHex(*c), r.cipherHex) << r.data;
    // Padding is added even when the data fills its last block: 14 bytes give 16, but 16 bytes
    // give 32 and empty data gives 16.
    EXPECT_EQ(c->size(), 16 * (r.data.size() / 16 + 1));
  }
  // A key that is too long is refused, not cut to sixteen bytes.
  EXPECT_FALSE(AES128EncryptWithKey("x", "a key of more than sixteen bytes").has_value());
}

TEST(DataNullTerminated, FindsTheRunUpToTheZero) {
  std::string d = "ab\0cd\0"s;
  EXPECT_EQ(rangeOfNullTerminatedBytesFrom(d, 0), (kit::Range{0, 2}));
  // Starting on a zero gives an empty run at that place, which differs from not found.
  EXPECT_EQ(rangeOfNullTerminatedBytesFrom(d, 2), (kit::Range{2, 0}));
  EXPECT_EQ(rangeOfNullTerminatedBytesFrom(d, 3), (kit::Range{3, 2}));
  // The text has six bytes, so 6 is already past the end.
  EXPECT_EQ(rangeOfNullTerminatedBytesFrom(d, 6).location, kit::kNotFound);
  EXPECT_EQ(rangeOfNullTerminatedBytesFrom(d, 60).location, kit::kNotFound);
  // A run counts only if a zero closes it; "abc" has none.
  EXPECT_EQ(rangeOfNullTerminatedBytesFrom("abc", 0), (kit::Range{kit::kNotFound, 0}));
}

}  // namespace
