#pragma once

#include <cstddef>
#include <cstdint>

// The limits on input from outside (service answers, pages, packages, pictures), in one place.
// Input past a limit is refused with a clear error before it is decoded or copied.
namespace kit::limits {

// JSON from outside (bridge payloads, service answers, stored cache entries, catalogues):
// arrays and objects nested deeper than this are refused.
inline constexpr int kJsonDepth = 256;

// A web page: elements the HTML parser nests deeper than this are drawn flattened into the deepest
// one kept; past this many elements and words (the engine makes one element of each word), the
// rest of the page is left out.
inline constexpr int kPageDepth = 400;
inline constexpr size_t kPageNodes = 1'000'000;
// A web page: tables and inline blocks nested deeper than this are refused once the page is parsed,
// before it is laid out (each level multiplies the work of laying it out).
inline constexpr int kPageFittedDepth = 8;

// A picture: width × height at most this many pixels, read from its header before decoding.
inline constexpr int64_t kImagePixels = int64_t{8192} * 8192;
// An animated GIF: frame count × canvas pixels at most this (each frame is kept as a picture).
inline constexpr int64_t kAnimationPixels = int64_t{64} * 1024 * 1024;

// A zip package: bytes one entry unpacks to, and all entries together.
inline constexpr uint64_t kZipEntryBytes = uint64_t{256} * 1024 * 1024;
inline constexpr uint64_t kZipArchiveBytes = uint64_t{1024} * 1024 * 1024;

// The decoded body of an HTTP answer held in memory, and of a download streamed to a file
// (design and theme packages). Settings of these names override the defaults.
inline constexpr const char* kAnswerBytesSetting = "http_max_answer_bytes";
inline constexpr int64_t kAnswerBytes = int64_t{32} * 1024 * 1024;
inline constexpr const char* kDownloadBytesSetting = "http_max_download_bytes";
inline constexpr int64_t kDownloadBytes = int64_t{1024} * 1024 * 1024;

}  // namespace kit::limits
