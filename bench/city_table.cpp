// The city table's lookups, which the request road runs on the main thread for every request that
// carries "geoID", and the city choice screen's letter groups over the whole table.
#include <benchmark/benchmark.h>

#include <string>

#include "location/VZSelectCityViewController.h"
#include "service/parsing/VZCityParse.h"
#include "service/records/VZHotCityItem.h"

namespace {

// The table read from the checked-in city files, its list built.
std::shared_ptr<VZCityParse> table() {
  auto t = VZCityParse::sharedInstance();
  t->citys();
  return t;
}

void BM_ItemWithNameOfTheLastCity(benchmark::State& state) {
  auto t = table();
  const std::optional<std::string> name = t->citys().back()->cityName;
  for (auto _ : state) benchmark::DoNotOptimize(t->getItemWithCityName(name));
}
BENCHMARK(BM_ItemWithNameOfTheLastCity);

void BM_ItemWithAnUnknownChineseName(benchmark::State& state) {
  auto t = table();
  const std::optional<std::string> name = std::string("不存在的县");
  for (auto _ : state) benchmark::DoNotOptimize(t->getItemWithCityName(name));
}
BENCHMARK(BM_ItemWithAnUnknownChineseName);

void BM_ItemWithAPinyinPrefix(benchmark::State& state) {
  auto t = table();
  const std::optional<std::string> name = std::string("wu lu mu");
  for (auto _ : state) benchmark::DoNotOptimize(t->getItemWithCityName(name));
}
BENCHMARK(BM_ItemWithAPinyinPrefix);

void BM_LetterGroupsOfTheWholeTable(benchmark::State& state) {
  auto t = table();
  for (auto _ : state) benchmark::DoNotOptimize(VZSelectCityViewController::groupByInitial(t->citys()));
}
BENCHMARK(BM_LetterGroupsOfTheWholeTable);

}  // namespace
