// Web pages at the phone's width (375 points): the user agreement as the development service
// serves it and a page of 200 rows, parsed with their styles, laid out and drawn whole at scale 2;
// the layouts of pages of floats and of nested tables. With LACQUER_WEB_PAGES naming a folder
// (tools/web-compare writes out/web-compare/pages), its .html pages are parsed and laid out too,
// by name.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "devservice/Service.h"
#include "kit/graphics/GraphicsContext.h"
#include "kit/web/WebDocument.h"

namespace {

std::string rowsPage() {
  std::string html =
      "<html><head><title>订单</title><style>.row{padding:10px 16px;border-bottom:1px solid #eee}"
      ".price{color:#e0457b;float:right}</style></head><body>";
  for (int i = 0; i < 200; ++i)
    html += "<div class=\"row\"><a href=\"js-jumptostore://" + std::to_string(i) + "\">第" + std::to_string(i + 1) +
            "家 甲漆坊 Nail Studio</a><span class=\"price\">¥" + std::to_string(88 + i) + ".00</span></div>";
  return html + "</body></html>";
}

// 10,000 floats, left and right in turn, each clearing the floats of its side.
std::string floatsPage() {
  std::string html = "<body>";
  for (int i = 0; i < 10000; ++i) {
    const char* side = i % 2 == 0 ? "left" : "right";
    html += std::string("<div style=\"float:") + side + ";clear:" + side + ";width:" + std::to_string(40 + i % 50) +
            "px;height:12px\">f" + std::to_string(i) + "</div>";
  }
  return html + "<p>后面</p></body>";
}

// Tables 8 deep, each of 30 × 30 cells, the next in its first cell.
std::string nestedTable(int level) {
  std::string html = "<table>";
  for (int r = 0; r < 30; ++r) {
    html += "<tr>";
    for (int c = 0; c < 30; ++c)
      html += "<td>" + (r + c == 0 && level < 8 ? nestedTable(level + 1) : std::to_string(r * 30 + c)) + "</td>";
    html += "</tr>";
  }
  return html + "</table>";
}

// A table of two cells with a table in each, 8 deep.
std::string tableTree(int level) {
  if (level > 8) return "叶";
  return "<table><tr><td>" + tableTree(level + 1) + "</td><td>" + tableTree(level + 1) + "</td></tr></table>";
}

const std::string& page(int which) {
  static const std::string agreement = devservice::agreementPage(), rows = rowsPage(), floats = floatsPage(),
                           tables = "<body>" + nestedTable(1) + "</body>", tree = "<body>" + tableTree(1) + "</body>";
  const std::string* pages[] = {&agreement, &rows, &floats, &tables, &tree};
  return *pages[which];
}

void WebPageParse(benchmark::State& state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(kit::WebDocument::parse(page(state.range(0)), "http://b.test/", nullptr));
}

void WebPageLayout(benchmark::State& state) {
  auto doc = kit::WebDocument::parse(page(state.range(0)), "http://b.test/", nullptr);
  for (auto _ : state) benchmark::DoNotOptimize(doc->layout(375));
  state.counters["height"] = doc->height();
}

void WebPageDraw(benchmark::State& state) {
  auto doc = kit::WebDocument::parse(page(state.range(0)), "http://b.test/", nullptr);
  doc->layout(375);
  kit::GraphicsContext canvas({375, doc->height()}, true, 2);
  for (auto _ : state) doc->draw(canvas, {0, 0, 375, doc->height()});
}

// The pages of the folder LACQUER_WEB_PAGES names, each parsed and laid out by its file's name.
const bool kFolderPages = [] {
  const char* folder = std::getenv("LACQUER_WEB_PAGES");
  if (!folder || !std::filesystem::is_directory(folder)) return false;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().extension() == ".html") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  for (const auto& file : files) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    auto html = std::make_shared<std::string>(bytes.str());
    const std::string name = file.stem().string(), base = "file://" + file.string();
    // Parsing with styles; freeing the page is not timed.
    benchmark::RegisterBenchmark(("WebPageParse/" + name).c_str(), [html, base](benchmark::State& state) {
      for (auto _ : state) {
        auto doc = kit::WebDocument::parse(*html, base, nullptr);
        benchmark::DoNotOptimize(doc.get());
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
      }
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("WebPageLayout/" + name).c_str(), [html, base](benchmark::State& state) {
      auto doc = kit::WebDocument::parse(*html, base, nullptr);
      if (!doc) return state.SkipWithError("the page is refused");
      for (auto _ : state) benchmark::DoNotOptimize(doc->layout(375));
      state.counters["height"] = doc->height();
    })->Unit(benchmark::kMillisecond);
  }
  return true;
}();

// Argument 0: the agreement; 1: the 200-row page; 2: the floats; 3: the tables 8 deep; 4: the tree
// of tables.
BENCHMARK(WebPageParse)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(WebPageLayout)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);
BENCHMARK(WebPageDraw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
