// The page's bytes decoded to UTF-8 (encoding sniffing and iconv).
#include <iconv.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "kit/web/PageMarkup.h"

namespace kit {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

std::string lower(std::string_view s) {
  std::string out(s);
  for (auto& ch : out) ch = char(std::tolower(static_cast<unsigned char>(ch)));
  return out;
}

std::string_view trimmed(std::string_view s) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

// The length of the valid UTF-8 sequence at `p` (0 when it is not one).
size_t utf8Sequence(const unsigned char* p, size_t n) {
  const unsigned char c = p[0];
  if (c < 0x80) return 1;
  size_t len = c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
  if (len == 0 || len > n) return 0;
  for (size_t i = 1; i < len; ++i)
    if ((p[i] & 0xC0) != 0x80) return 0;
  if (c == 0xE0 && p[1] < 0xA0) return 0;   // overlong
  if (c == 0xED && p[1] >= 0xA0) return 0;  // surrogates
  if (c == 0xF0 && p[1] < 0x90) return 0;   // overlong
  if (c == 0xF4 && p[1] >= 0x90) return 0;  // past U+10FFFF
  return len;
}

// UTF-8 with every invalid sequence and NUL made U+FFFD.
std::string validUTF8(std::string_view in) {
  std::string out;
  out.reserve(in.size());
  auto* p = reinterpret_cast<const unsigned char*>(in.data());
  size_t kept = 0;  // where the valid bytes not yet copied start
  for (size_t i = 0, n = in.size(); i < n;) {
    if (p[i] >= 0x01 && p[i] < 0x80) {
      ++i;
      continue;
    }
    const size_t len = p[i] == 0 ? 0 : utf8Sequence(p + i, n - i);
    if (len == 0) {
      out.append(in.data() + kept, i - kept);
      out += kReplacement;
      kept = ++i;
    } else {
      i += len;
    }
  }
  out.append(in.data() + kept, in.size() - kept);
  return out;
}

// The characters of a single-byte encoding's bytes in UTF-8, each as iconv converts it alone
// (U+FFFD for NUL and for a byte that does not decode), and whether its bytes 1 to 127 are ASCII.
struct ByteTable {
  std::array<std::string, 256> characters;
  bool ascii = true;
};

// The table of a single-byte encoding iconv knows (windows-1252, ISO-8859-N, windows-125N, KOI8),
// made once a thread; nothing for other encodings, whose characters take more bytes or a state.
const ByteTable* byteTable(const std::string& encoding) {
  const bool singleByte = encoding == "CP1252" || encoding == "KOI8-R" || encoding == "KOI8-U" ||
                          encoding.rfind("ISO-8859-", 0) == 0 || encoding.rfind("WINDOWS-125", 0) == 0;
  if (!singleByte) return nullptr;
  thread_local std::map<std::string, std::optional<ByteTable>> tables;
  auto [it, added] = tables.try_emplace(encoding);
  if (!added) return it->second ? &*it->second : nullptr;
  iconv_t cd = iconv_open("UTF-8", encoding.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) return nullptr;
  ByteTable table;
  for (int b = 0; b < 256; ++b) {
    char byte = char(b), buffer[8];
    char* src = &byte;
    char* dst = buffer;
    size_t left = 1, room = sizeof buffer;
    const size_t r = iconv(cd, &src, &left, &dst, &room);
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    auto& c = table.characters[size_t(b)];
    if (r == size_t(-1) || left != 0 || b == 0)
      c = kReplacement;
    else
      c.assign(buffer, size_t(dst - buffer));
    if (b > 0 && b < 0x80 && c != std::string(1, char(b))) table.ascii = false;
  }
  iconv_close(cd);
  it->second = std::move(table);
  return &*it->second;
}

// The bytes converted through iconv; a sequence that does not decode becomes U+FFFD and the
// conversion goes on after it. Nothing when iconv does not know the encoding. A single-byte
// encoding's bytes are read through its table (iconv takes tens of instructions a byte).
std::optional<std::string> converted(std::string_view in, const std::string& encoding) {
  if (const ByteTable* table = byteTable(encoding)) {
    std::string out;
    out.reserve(in.size() + in.size() / 8);
    for (size_t i = 0, n = in.size(); i < n;) {
      const auto b = static_cast<unsigned char>(in[i]);
      if (table->ascii && b > 0 && b < 0x80) {
        size_t end = i + 1;
        while (end<n&& static_cast<unsigned char>(in[end])> 0 && static_cast<unsigned char>(in[end]) < 0x80) ++end;
        out.append(in.substr(i, end - i));
        i = end;
        continue;
      }
      out += table->characters[b];
      ++i;
    }
    return out;
  }
  iconv_t cd = iconv_open("UTF-8", encoding.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  const size_t unit = encoding.rfind("UTF-16", 0) == 0 ? 2 : 1;
  std::string out;
  out.reserve(in.size() * 2);
  char buffer[16384];
  char* src = const_cast<char*>(in.data());
  size_t left = in.size();
  while (left > 0) {
    char* dst = buffer;
    size_t room = sizeof buffer;
    size_t r = iconv(cd, &src, &left, &dst, &room);
    out.append(buffer, size_t(dst - buffer));
    if (r != size_t(-1)) continue;
    if (errno == E2BIG) continue;
    // An invalid or cut sequence: one unit is replaced and the conversion starts over after it.
    out += kReplacement;
    const size_t skip = std::min(left, unit);
    src += skip;
    left -= skip;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  iconv_close(cd);
  return validUTF8(out);
}

// The value of `charset=` in a Content-Type's parameters, as the HTML standard extracts it.
std::string charsetParameter(std::string_view content) {
  std::string text = lower(content);
  size_t at = 0;
  while ((at = text.find("charset", at)) != std::string::npos) {
    at += 7;
    size_t i = at;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    if (i >= text.size() || text[i] != '=') continue;
    ++i;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    if (i >= text.size()) return {};
    if (text[i] == '"' || text[i] == '\'') {
      size_t end = text.find(text[i], i + 1);
      if (end == std::string::npos) return {};
      return text.substr(i + 1, end - i - 1);
    }
    size_t end = i;
    while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end])) && text[end] != ';') ++end;
    return text.substr(i, end - i);
  }
  return {};
}

// The charset a <meta> in the first 1024 bytes declares ("" when none does): a simplified form of
// the HTML standard's prescan (comments skipped; attributes read with their quotes).
std::string metaCharset(std::string_view bytes) {
  std::string_view head = bytes.substr(0, 1024);
  size_t at = 0;
  while ((at = head.find('<', at)) != std::string_view::npos) {
    if (head.substr(at, 4) == "<!--") {
      size_t end = head.find("-->", at + 4);
      if (end == std::string_view::npos) return {};
      at = end + 3;
      continue;
    }
    ++at;
    if (lower(head.substr(at, 4)) != "meta" || at + 4 >= head.size() ||
        !(std::isspace(static_cast<unsigned char>(head[at + 4])) || head[at + 4] == '/'))
      continue;
    at += 4;
    std::string charset, content;
    bool httpEquiv = false;
    // The attributes up to the end of the tag.
    for (;;) {
      while (at < head.size() && (std::isspace(static_cast<unsigned char>(head[at])) || head[at] == '/')) ++at;
      if (at >= head.size() || head[at] == '>') break;
      size_t nameStart = at;
      while (at < head.size() && head[at] != '=' && head[at] != '>' && head[at] != '/' &&
             !std::isspace(static_cast<unsigned char>(head[at])))
        ++at;
      std::string name = lower(head.substr(nameStart, at - nameStart));
      std::string value;
      while (at < head.size() && std::isspace(static_cast<unsigned char>(head[at]))) ++at;
      if (at < head.size() && head[at] == '=') {
        ++at;
        while (at < head.size() && std::isspace(static_cast<unsigned char>(head[at]))) ++at;
        if (at < head.size() && (head[at] == '"' || head[at] == '\'')) {
          size_t end = head.find(head[at], at + 1);
          if (end == std::string_view::npos) return {};
          value = head.substr(at + 1, end - at - 1);
          at = end + 1;
        } else {
          size_t start = at;
          while (at < head.size() && head[at] != '>' && !std::isspace(static_cast<unsigned char>(head[at]))) ++at;
          value = head.substr(start, at - start);
        }
      }
      if (name == "charset" && charset.empty()) charset = std::string(trimmed(value));
      if (name == "content" && content.empty()) content = value;
      if (name == "http-equiv" && lower(trimmed(value)) == "content-type") httpEquiv = true;
    }
    if (!charset.empty()) return lower(charset);
    if (httpEquiv && !content.empty()) {
      std::string c = charsetParameter(content);
      if (!c.empty()) return c;
    }
  }
  return {};
}

}  // namespace

std::string pageEncodingForLabel(std::string_view label) {
  const std::string l = lower(trimmed(label));
  if (l.empty()) return {};
  static const std::pair<const char*, const char*> kLabels[] = {
      {"utf-8", "UTF-8"},
      {"utf8", "UTF-8"},
      {"unicode-1-1-utf-8", "UTF-8"},
      // GBK and GB2312 pages are read with GB18030, which holds them both.
      {"gbk", "GB18030"},
      {"gb2312", "GB18030"},
      {"gb_2312", "GB18030"},
      {"gb_2312-80", "GB18030"},
      {"chinese", "GB18030"},
      {"csgb2312", "GB18030"},
      {"iso-ir-58", "GB18030"},
      {"x-gbk", "GB18030"},
      {"gb18030", "GB18030"},
      {"big5", "BIG5-HKSCS"},
      {"big5-hkscs", "BIG5-HKSCS"},
      {"cn-big5", "BIG5-HKSCS"},
      {"csbig5", "BIG5-HKSCS"},
      {"x-x-big5", "BIG5-HKSCS"},
      {"utf-16", "UTF-16LE"},
      {"utf-16le", "UTF-16LE"},
      {"unicode", "UTF-16LE"},
      {"ucs-2", "UTF-16LE"},
      {"utf-16be", "UTF-16BE"},
      // Latin-1 and ASCII labels mean windows-1252.
      {"iso-8859-1", "CP1252"},
      {"iso8859-1", "CP1252"},
      {"iso_8859-1", "CP1252"},
      {"latin1", "CP1252"},
      {"l1", "CP1252"},
      {"ascii", "CP1252"},
      {"us-ascii", "CP1252"},
      {"windows-1252", "CP1252"},
      {"cp1252", "CP1252"},
      {"x-cp1252", "CP1252"},
      {"shift_jis", "SHIFT_JIS"},
      {"sjis", "SHIFT_JIS"},
      {"euc-jp", "EUC-JP"},
      {"euc-kr", "EUC-KR"},
      {"iso-2022-jp", "ISO-2022-JP"},
      {"koi8-r", "KOI8-R"},
      {"koi8-u", "KOI8-U"},
  };
  for (const auto& [name, encoding] : kLabels)
    if (l == name) return encoding;
  // Other single-byte families iconv knows by the same names.
  for (const char* prefix : {"iso-8859-", "windows-125"})
    if (l.rfind(prefix, 0) == 0 && l.size() <= std::strlen(prefix) + 2 &&
        std::all_of(l.begin() + long(std::strlen(prefix)), l.end(), [](char c) { return std::isdigit(c); })) {
      std::string e = l;
      for (auto& ch : e) ch = char(std::toupper(static_cast<unsigned char>(ch)));
      return e;
    }
  return {};
}

namespace {

// The encoding a byte-order mark names, and the mark's length ("", 0 without one).
std::pair<std::string, size_t> byteOrderMark(std::string_view bytes) {
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") return {"UTF-8", 3};
  if (bytes.substr(0, 2) == "\xFE\xFF") return {"UTF-16BE", 2};
  if (bytes.substr(0, 2) == "\xFF\xFE") return {"UTF-16LE", 2};
  return {"", 0};
}

std::string decoded(std::string_view bytes, const std::string& encoding) {
  if (encoding.empty() || encoding == "UTF-8") return validUTF8(bytes);
  if (auto text = converted(bytes, encoding)) return *text;
  return validUTF8(bytes);
}

// The label of an @charset rule that opens a style sheet ("" when none does), as CSS reads it:
// exactly `@charset "`, the label, then `";`.
std::string charsetRule(std::string_view bytes) {
  constexpr std::string_view kOpen = "@charset \"";
  if (bytes.substr(0, kOpen.size()) != kOpen) return {};
  const size_t end = bytes.find("\";", kOpen.size());
  if (end == std::string_view::npos || end - kOpen.size() > 64) return {};
  return std::string(bytes.substr(kOpen.size(), end - kOpen.size()));
}

}  // namespace

std::string pageTextEncoding(std::string_view bytes, const std::string& answerCharset) {
  auto [encoding, mark] = byteOrderMark(bytes);
  if (encoding.empty()) encoding = pageEncodingForLabel(answerCharset);
  if (encoding.empty()) {
    encoding = pageEncodingForLabel(metaCharset(bytes));
    // A page in ASCII-compatible bytes cannot declare UTF-16 in them: it is UTF-8.
    if (encoding.rfind("UTF-16", 0) == 0) encoding = "UTF-8";
  }
  return encoding.empty() ? "UTF-8" : encoding;
}

std::string pageText(std::string_view bytes, const std::string& answerCharset) {
  const std::string encoding = pageTextEncoding(bytes, answerCharset);
  bytes.remove_prefix(byteOrderMark(bytes).second);
  return decoded(bytes, encoding);
}

std::string styleSheetText(std::string_view bytes, const std::string& answerCharset, const std::string& pageEncoding) {
  auto [encoding, mark] = byteOrderMark(bytes);
  bytes.remove_prefix(mark);
  if (encoding.empty()) encoding = pageEncodingForLabel(answerCharset);
  if (encoding.empty()) {
    encoding = pageEncodingForLabel(charsetRule(bytes));
    // A sheet that can say "@charset" in ASCII is not in UTF-16.
    if (encoding.rfind("UTF-16", 0) == 0) encoding = "UTF-8";
  }
  if (encoding.empty()) encoding = pageEncodingForLabel(pageEncoding);
  return decoded(bytes, encoding);
}

}  // namespace kit
