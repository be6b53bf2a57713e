#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "kit/text/Text.h"

// Operations on byte buffers (the receiver is the first argument; buffers are byte strings).
// None changes its operand or keeps state; failures give nothing.

// From start to the first zero byte at or after it (the zero not included); location kNotFound
// and length 0 when start is outside the buffer or no zero byte follows.
kit::Range rangeOfNullTerminatedBytesFrom(std::string_view data, int32_t start);

// RFC 4648 base32 without padding, in both directions (lower case read as upper case).
std::optional<std::string> dataWithBase32String(std::string_view text);
std::string base32String(std::string_view data);

// Consistent Overhead Byte Stuffing. The encoded frame ends with one zero byte; decoding reads up
// to that delimiter, so decodeCOBS(encodeCOBS(x)) == x. A frame cut short decodes as far as it goes.
std::string encodeCOBS(std::string_view data);
std::string decodeCOBS(std::string_view data);

// zlib (RFC 1950) and gzip (RFC 1952) streams at the default level. zlibInflate reads the zlib
// format only; gzipInflate reads both. A damaged, cut or foreign stream gives nothing.
std::optional<std::string> zlibDeflate(std::string_view data);
std::optional<std::string> zlibInflate(std::string_view data);
std::optional<std::string> gzipDeflate(std::string_view data);
std::optional<std::string> gzipInflate(std::string_view data);

// CRC-32 (ISO-HDLC, as zlib and PNG compute it).
uint32_t crc32(std::string_view data);

// AES-128-CBC with PKCS#7 padding and a zero IV; the key is the text's UTF-8 bytes padded with
// zeros to 16. A key longer than 16 bytes or a cipher error gives nothing.
std::optional<std::string> AES128EncryptWithKey(std::string_view data, std::string_view key);

// RFC 4648 base64 with padding and no line breaks.
std::string base64Encode(std::string_view data);

// MD5 of the bytes, 32 lower-case hexadecimal digits.
std::string dataMd5(std::string_view data);
