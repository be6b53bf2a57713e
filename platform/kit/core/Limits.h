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
// one kept; past this many words (the engine makes one element of each word, and of each character
// of CJK text), each element counting as kPageElementCost words (the engine's elements take about
// as much more memory), the rest of the page is left out.
inline constexpr int kPageDepth = 400;
inline constexpr size_t kPageNodes = 1'000'000;
inline constexpr size_t kPageElementCost = 4;
// A web page: each table cell (td, th) counts as this many elements, its grid's place and its
// layout's measures taking about as much again (a page of 200,000 cells took 700 to 900 MB, one of
// as many divs 660 MB).
inline constexpr size_t kPageCellElements = 2;
// A web page: tables and inline blocks nested deeper than this are refused once the page is parsed,
// before it is laid out (each level multiplies the work of laying it out).
inline constexpr int kPageFittedDepth = 8;
// A web page: from the start tag whose attributes pass either count on (one element's, or the page's
// in all), the rest of the page is left out; the HTML parser's work for an element grows with the
// square of its attributes.
inline constexpr size_t kElementAttributes = 1'000;
inline constexpr size_t kPageAttributes = 200'000;
// A web page's tables: the columns and rows of one table's grid, and the cells (rows × columns) of
// all of a page's grids, past which the rest of a row or table is left out.
inline constexpr size_t kTableColumns = 1'000;
inline constexpr size_t kTableRows = 5'000;
inline constexpr size_t kPageTableCells = 500'000;
// A web page: the steps its style sheets' selectors may take to match its elements (each test of a
// selector, or of the part of one left of a combinator, against an element is a step); a page whose
// matching takes more is refused.
inline constexpr uint64_t kPageMatchingSteps = 20'000'000;
// Of those steps, each match an element keeps (for styling it again) counts as this many more: a
// sheet of 4,000 rules each matching each of 4,000 paragraphs held 16 million matches (650 MB).
inline constexpr uint64_t kPageKeptMatchSteps = 10;

// A web page's pictures are drawn from rasters of them made at the size they are drawn: each at
// most this many pixels (a picture drawn larger is rasterised coarser and drawn scaled), and a
// page's in all (past it, further pictures are rasterised coarser still).
inline constexpr int64_t kPictureRasterPixels = int64_t{2048} * 2048;
inline constexpr int64_t kPageRasterPixels = int64_t{32} * 1024 * 1024;
// A web page's pictures as it holds them, their bytes until they are drawn and then their pixels
// (decoded at the size drawn): past this many bytes in all, further pictures show as broken.
inline constexpr int64_t kPagePictureBytes = int64_t{256} * 1024 * 1024;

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
