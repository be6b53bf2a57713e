/*
 * Converts between UTF-8, UTF-16 and UTF-32 and cuts UTF-8 text at UTF-16 positions. Reading UTF-8
 * goes through decode, which moves on by at least one byte, so the loops end on malformed input
 * too. The cutting functions turn their positions into byte offsets with byteOffset, which scans
 * from the start of the text, so its cost grows with the index.
 */
#include "kit/text/Text.h"

#include <algorithm>

namespace kit::text {
namespace {

// Decodes one code point at s[i]; returns its byte length (1 for a malformed byte, decoded as U+FFFD).
size_t decode(std::string_view s, size_t i, char32_t& cp) {
  // Plain char may be signed, and bytes from 0x80 up would then compare as negative.
  auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char c = b(i);
  size_t n = 0;
  if (c < 0x80) {
    cp = c;
    return 1;
  } else if ((c & 0xE0) == 0xC0) {
    n = 2, cp = c & 0x1F;
  } else if ((c & 0xF0) == 0xE0) {
    n = 3, cp = c & 0x0F;
  } else if ((c & 0xF8) == 0xF0) {
    n = 4, cp = c & 0x07;
  } else {
    cp = 0xFFFD;
    return 1;
  }
  // Tested before the continuation bytes are read, so a sequence cut short by the end of the text
  // is not read past it.
  if (i + n > s.size()) {
    cp = 0xFFFD;
    return 1;
  }
  for (size_t k = 1; k < n; ++k) {
    if ((b(i + k) & 0xC0) != 0x80) {
      cp = 0xFFFD;
      // One byte is consumed, so decoding resumes at the next byte, which may start a valid
      // character.
      return 1;
    }
    // Each continuation byte adds six bits: E4 B8 AD goes 0x4, 0x138, 0x4E2D.
    cp = (cp << 6) | (b(i + k) & 0x3F);
  }
  // The smallest code point that needs n bytes, indexed by n. C0 80 decodes to 0, below 0x80, so
  // this overlong form is rejected.
  static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kMin[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    cp = 0xFFFD;
    return 1;
  }
  return n;
}

int units(char32_t cp) {
  return cp >= 0x10000 ? 2 : 1;
}

void append(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace

int64_t length(std::string_view s) {
  int64_t n = 0;
  for (size_t i = 0; i < s.size();) {
    char32_t cp;
    i += decode(s, i, cp);
    n += units(cp);
  }
  return n;
}

bool isValidUtf8(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    char32_t cp;
    size_t n = decode(s, i, cp);
    // A genuine U+FFFD in the text takes three bytes, so a length of 1 marks the malformed case.
    if (cp == 0xFFFD && n == 1 && static_cast<unsigned char>(s[i]) >= 0x80) return false;
    i += n;
  }
  return true;
}

std::u32string toUtf32(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    char32_t cp;
    i += decode(s, i, cp);
    out += cp;
  }
  return out;
}

std::string fromUtf32(std::u32string_view s) {
  std::string out;
  out.reserve(s.size());
  for (char32_t cp : s) {
    // Replaced before encoding, since append does not check its code point.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    append(out, cp);
  }
  return out;
}

std::u16string toUtf16(std::string_view s) {
  std::u16string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    char32_t cp;
    i += decode(s, i, cp);
    if (cp >= 0x10000) {
      // U+1F600 leaves 0xF600, whose upper bits give D83D and whose lower ten bits give DE00.
      cp -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (cp >> 10));
      out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
  }
  return out;
}

std::string toUtf8(std::u16string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    char32_t c = s[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;  // a lone half of a pair
    }
    append(out, c);
  }
  return out;
}

size_t byteOffset(std::string_view s, int64_t index) {
  if (index <= 0) return 0;
  int64_t n = 0;
  size_t i = 0;
  while (i < s.size()) {
    char32_t cp;
    size_t len = decode(s, i, cp);
    // Stops before a character that would pass the index: index 1 in a text that starts with a
    // surrogate pair gives byte 0.
    if (n + units(cp) > index) break;
    n += units(cp);
    i += len;
  }
  return i;
}

std::string substring(std::string_view s, Range r) {
  if (r.location < 0) {
    // The part before the text is taken off the length: {-2, 5} becomes {0, 3}.
    r.length += r.location;
    r.location = 0;
  }
  if (r.length <= 0) return {};
  size_t from = byteOffset(s, r.location);
  // The end saturates rather than overflows, so a huge length means "to the end of the text".
  size_t to = byteOffset(s, r.location > INT64_MAX - r.length ? INT64_MAX : r.location + r.length);
  return std::string(s.substr(from, to - std::min(from, to)));
}

std::string prefix(std::string_view s, int64_t n) {
  return std::string(s.substr(0, byteOffset(s, n)));
}

std::string suffixFrom(std::string_view s, int64_t index) {
  return std::string(s.substr(byteOffset(s, index)));
}

std::string replace(std::string_view s, Range r, std::string_view with) {
  int64_t loc = std::max<int64_t>(0, r.location);
  // A negative length counts as zero, which makes the call an insertion at the location.
  int64_t end = std::max(loc, r.location + std::max<int64_t>(0, r.length));
  size_t from = byteOffset(s, loc);
  size_t to = std::max(from, byteOffset(s, end));
  std::string out(s.substr(0, from));
  out += with;
  out += s.substr(to);
  return out;
}

Range find(std::string_view s, std::string_view what) {
  size_t at = s.find(what);
  if (at == std::string_view::npos) return {kNotFound, 0};
  // The byte position is turned into units by measuring the text before it; an empty `what` is
  // found at the start and gives {0, 0}.
  return {length(s.substr(0, at)), length(what)};
}

}  // namespace kit::text
