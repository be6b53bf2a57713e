/*
 * Searches, encodes, compresses, enciphers and hashes byte buffers held as strings. The four zlib
 * and gzip calls are thin fronts over one deflate loop and one inflate loop, which take the format
 * from the window bits and turn empty input into empty output. The base32 pair moves bits through
 * an accumulator, and the COBS pair works in length-prefixed blocks. Calls keep no state between
 * them, so their order is free.
 */
#include "foundation/values/NSData+NSDataExtension.h"

#include <openssl/evp.h>
#include <zlib.h>

#include <algorithm>
#include <memory>

namespace {

constexpr char kBase32Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ234567";

// Letters give 0 to 25 and digits 26 to 31. The padding sign '=' gives -1, so padded text is
// refused by the caller.
int base32Value(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a';
  if (c >= '2' && c <= '7') return c - '2' + 26;
  return -1;
}

std::string hex(const unsigned char* bytes, size_t n) {
  static const char* digits = "0123456789abcdef";
  std::string out(n * 2, '0');
  for (size_t i = 0; i < n; ++i) {
    out[2 * i] = digits[bytes[i] >> 4];
    out[2 * i + 1] = digits[bytes[i] & 0xF];
  }
  return out;
}

const Bytef* bytesOf(std::string_view s) {
  return reinterpret_cast<const Bytef*>(s.data());
}

// One-shot deflate; windowBits 15 writes the zlib format, 31 the gzip format.
std::optional<std::string> deflateStream(std::string_view data, int windowBits) {
  if (data.empty()) return std::string();
  constexpr size_t kStep = 16384;
  z_stream zs{};
  if (deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    return std::nullopt;
  }
  std::string out(kStep, '\0');
  zs.next_in = const_cast<Bytef*>(bytesOf(data));
  zs.avail_in = static_cast<uInt>(data.size());
  int status = Z_OK;
  do {
    if (zs.total_out >= out.size()) out.resize(out.size() + kStep);
    // Recomputed on each pass from total_out, because the resize above may have moved the buffer.
    zs.next_out = reinterpret_cast<Bytef*>(out.data()) + zs.total_out;
    zs.avail_out = static_cast<uInt>(out.size() - zs.total_out);
    // A full output buffer may mean that more is pending, so the loop calls again until deflate
    // leaves room.
    status = deflate(&zs, Z_FINISH);
  } while (zs.avail_out == 0 && status != Z_STREAM_ERROR);
  bool ok = status == Z_STREAM_END;
  out.resize(zs.total_out);
  deflateEnd(&zs);
  if (!ok) return std::nullopt;
  return out;
}

// One-shot inflate; windowBits 15 reads the zlib format, 47 detects zlib or gzip.
std::optional<std::string> inflateStream(std::string_view data, int windowBits) {
  if (data.empty()) return std::string();
  // Grows by half the operand each time; never by less than a useful step.
  const size_t step = std::max<size_t>(data.size() / 2, 1024);
  z_stream zs{};
  if (inflateInit2(&zs, windowBits) != Z_OK) return std::nullopt;
  std::string out(data.size() + data.size() / 2, '\0');
  zs.next_in = const_cast<Bytef*>(bytesOf(data));
  zs.avail_in = static_cast<uInt>(data.size());
  int status = Z_OK;
  // A stream cut short ends the loop with Z_BUF_ERROR once no progress is possible; only
  // Z_STREAM_END counts as success, so the partial output is dropped.
  while (status == Z_OK) {
    if (zs.total_out >= out.size()) out.resize(out.size() + step);
    zs.next_out = reinterpret_cast<Bytef*>(out.data()) + zs.total_out;
    zs.avail_out = static_cast<uInt>(out.size() - zs.total_out);
    status = inflate(&zs, Z_SYNC_FLUSH);
  }
  bool ok = status == Z_STREAM_END;
  out.resize(zs.total_out);
  if (inflateEnd(&zs) != Z_OK) ok = false;
  if (!ok) return std::nullopt;
  return out;
}

}  // namespace

kit::Range rangeOfNullTerminatedBytesFrom(std::string_view data, int32_t start) {
  // The sign is tested before the cast, which would turn a negative start into a huge offset. For
  // the bytes a, b, 0, c and start 0 the result is location 0, length 2.
  if (start >= 0 && static_cast<size_t>(start) < data.size()) {
    size_t zero = data.find('\0', static_cast<size_t>(start));
    if (zero != std::string_view::npos) {
      return {start, static_cast<int64_t>(zero) - start};
    }
  }
  return {kit::kNotFound, 0};
}

std::optional<std::string> dataWithBase32String(std::string_view text) {
  size_t n = text.size();
  for (unsigned char c : text) {
    if (c > 127) return std::nullopt;
  }
  // One to five bytes take 2, 4, 5, 7 or 8 characters, so these remainders cannot come from whole
  // bytes.
  if (n % 8 == 1 || n % 8 == 3 || n % 8 == 6) return std::nullopt;
  std::string out;
  out.reserve(n * 5 / 8);
  uint64_t buffer = 0;
  int bits = 0;
  for (unsigned char c : text) {
    int v = base32Value(c);
    if (v < 0) return std::nullopt;
    buffer = (buffer << 5) | static_cast<uint64_t>(v);
    bits += 5;
    // "MY" is 12 and 24, the ten bits 0110011000: the top eight give 0x66, 'f', and two zero bits
    // stay. "MZ" would leave 01 and be refused below.
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<char>((buffer >> bits) & 0xFF));
    }
  }
  // The bits left over in the last character must be zero.
  if (bits > 0 && (buffer & ((uint64_t{1} << bits) - 1)) != 0) return std::nullopt;
  return out;
}

std::string base32String(std::string_view data) {
  std::string out((data.size() * 8 + 4) / 5, '\0');
  size_t o = 0;
  uint32_t buffer = 0;
  int bits = 0;
  for (unsigned char c : data) {
    buffer = (buffer << 8) | c;
    bits += 8;
    while (bits >= 5) {
      bits -= 5;
      out[o++] = kBase32Alphabet[(buffer >> bits) & 0x1F];
    }
  }
  // The last 1 to 4 bits are moved to the top of a five-bit group: 'f' gives M and leaves 110,
  // which becomes 11000, Y.
  if (bits > 0) out[o++] = kBase32Alphabet[(buffer << (5 - bits)) & 0x1F];
  return out;
}

std::string encodeCOBS(std::string_view data) {
  if (data.empty()) return std::string();
  std::string out;
  out.reserve(data.size() + data.size() / 254 + 2);
  size_t codeAt = 0;
  out.push_back('\0');  // code byte of the first block
  unsigned char code = 1;
  auto closeBlock = [&] {
    // The code byte was reserved before the block's length was known and is filled in here with
    // one plus the number of data bytes. The bytes 11 22 00 33 become 03 11 22 02 33 00.
    out[codeAt] = static_cast<char>(code);
    codeAt = out.size();
    out.push_back('\0');
    code = 1;
  };
  for (unsigned char c : data) {
    if (c == 0) {
      closeBlock();
    } else {
      out.push_back(static_cast<char>(c));
      // 254 non-zero bytes make the longest block; code 255 ends it without standing for a zero,
      // which is why decodeCOBS adds none after it.
      if (++code == 255) closeBlock();
    }
  }
  out[codeAt] = static_cast<char>(code);
  out.push_back('\0');
  return out;
}

std::string decodeCOBS(std::string_view data) {
  if (data.empty()) return std::string();
  std::string out;
  out.reserve(data.size());
  size_t i = 0;
  const size_t n = data.size();
  while (i < n) {
    unsigned char code = static_cast<unsigned char>(data[i]);
    if (code == 0) break;  // the frame's delimiter
    ++i;
    // The code counts itself. From 03 11 22 02 33 00 the first block yields 11 22, then a zero
    // because 02 follows; the second yields 33 and no zero, because the delimiter follows.
    size_t want = code - 1u;
    if (want > n - i) {
      out.append(data.substr(i));  // cut short: the bytes that remain, no zero after them
      break;
    }
    out.append(data.substr(i, want));
    i += want;
    // A block shorter than the longest ends in a zero, except the frame's last block.
    if (code != 255 && i < n && data[i] != '\0') out.push_back('\0');
  }
  return out;
}

std::optional<std::string> zlibDeflate(std::string_view data) {
  return deflateStream(data, MAX_WBITS);
}
std::optional<std::string> zlibInflate(std::string_view data) {
  return inflateStream(data, MAX_WBITS);
}
std::optional<std::string> gzipDeflate(std::string_view data) {
  return deflateStream(data, MAX_WBITS + 16);
}
std::optional<std::string> gzipInflate(std::string_view data) {
  return inflateStream(data, MAX_WBITS + 32);
}

uint32_t crc32(std::string_view data) {
  uLong crc = ::crc32(0L, Z_NULL, 0);
  // zlib takes lengths as uInt: feed large buffers in pieces.
  const char* p = data.data();
  size_t left = data.size();
  while (left > 0) {
    uInt chunk = static_cast<uInt>(std::min<size_t>(left, 1u << 30));
    crc = ::crc32(crc, reinterpret_cast<const Bytef*>(p), chunk);
    p += chunk;
    left -= chunk;
  }
  return static_cast<uint32_t>(crc);
}

std::optional<std::string> AES128EncryptWithKey(std::string_view data, std::string_view key) {
  if (key.size() > 16) return std::nullopt;
  unsigned char keyBytes[16] = {};
  std::copy(key.begin(), key.end(), keyBytes);
  const unsigned char iv[16] = {};
  std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
  if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, keyBytes, iv) != 1) return std::nullopt;
  // Padding adds 1 to 16 bytes, so a whole block is added when the data already fill theirs: 15
  // bytes give 16, 16 give 32 and none give 16.
  std::string out(16 * (data.size() / 16 + 1), '\0');
  int written = 0, last = 0;
  auto* o = reinterpret_cast<unsigned char*>(out.data());
  if (EVP_EncryptUpdate(ctx.get(), o, &written, reinterpret_cast<const unsigned char*>(data.data()),
                        static_cast<int>(data.size())) != 1) {
    return std::nullopt;
  }
  if (EVP_EncryptFinal_ex(ctx.get(), o + written, &last) != 1) return std::nullopt;
  out.resize(static_cast<size_t>(written + last));
  return out;
}

std::string base64Encode(std::string_view data) {
  if (data.empty()) return std::string();
  // The extra byte holds the terminating zero that EVP_EncodeBlock writes but does not count; the
  // resize drops it. One byte of data needs 5 here and returns 4.
  std::string out(4 * ((data.size() + 2) / 3) + 1, '\0');
  int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                          reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size()));
  out.resize(static_cast<size_t>(n));
  return out;
}

std::string dataMd5(std::string_view data) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  EVP_Digest(data.data(), data.size(), digest, &len, EVP_md5(), nullptr);
  return hex(digest, len);
}
