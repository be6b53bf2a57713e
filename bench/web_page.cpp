// Web pages at the phone's width (375 points): the user agreement as the development service
// serves it and a page of 200 rows. Parsing with its styles, layout, and drawing the whole page
// at scale 2, each per page.
#include <benchmark/benchmark.h>

#include <string>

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

const std::string& page(int which) {
  static const std::string agreement = devservice::agreementPage(), rows = rowsPage();
  return which == 0 ? agreement : rows;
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

// Argument 0: the agreement; 1: the 200-row page.
BENCHMARK(WebPageParse)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(WebPageLayout)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(WebPageDraw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
