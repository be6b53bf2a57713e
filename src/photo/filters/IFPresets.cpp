/*
 * Holds the table that ties a look's number to its filter and maps, and loads those maps. A caller
 * goes from an index through at() to a Preset, calls its make for a fresh filter, then passes the
 * same index and each name in maps to loadMap. The position of a name decides the input it feeds:
 * element 0 goes to input 1, element 1 to input 2, and so on.
 */
#include "photo/filters/IFPresets.h"

#include "foundation/images/UIImage+Extend.h"
#include "photo/filters/looks/IF1977Filter.h"
#include "photo/filters/looks/IFAmaroFilter.h"
#include "photo/filters/looks/IFBrannanFilter.h"
#include "photo/filters/looks/IFEarlybirdFilter.h"
#include "photo/filters/looks/IFHefeFilter.h"
#include "photo/filters/looks/IFHudsonFilter.h"
#include "photo/filters/looks/IFInkwellFilter.h"
#include "photo/filters/looks/IFLomofiFilter.h"
#include "photo/filters/looks/IFLordKelvinFilter.h"
#include "photo/filters/looks/IFNashvilleFilter.h"
#include "photo/filters/looks/IFNormalFilter.h"
#include "photo/filters/looks/IFRiseFilter.h"
#include "photo/filters/looks/IFSierraFilter.h"
#include "photo/filters/looks/IFSutroFilter.h"
#include "photo/filters/looks/IFToasterFilter.h"
#include "photo/filters/looks/IFValenciaFilter.h"
#include "photo/filters/looks/IFWaldenFilter.h"
#include "photo/filters/looks/IFXproIIFilter.h"

namespace ifpresets {

// The table is a function-local static, built on the first call. C++ makes that first construction
// thread-safe, which matters because looks are prepared on a queue while setUpChain reads entry 0
// directly. The vector is const and lives until the program ends, so references and pointers into
// it stay valid.
const std::vector<Preset>& all() {
  // An entry's index must equal its position, since at() looks up by position and does not search.
  // A new look therefore goes at the end, together with a raised kCount. An entry may name at most
  // five maps, the number of slots the filter chains hold. The lambdas capture nothing, so they
  // convert to the plain function pointer in make; each wraps its result in a shared_ptr to the
  // base because the pointer's return type must match exactly.
  static const std::vector<Preset> presets{
      {0,
       "IFNormalFilter",
       "原图",
       {},
       [] { return std::shared_ptr<IFImageFilter>(std::make_shared<IFNormalFilter>()); }},
      {1,
       "IFAmaroFilter",
       "夏日风",
       {"blackboard1024", "overlayMap", "amaroMap"},
       [] { return std::shared_ptr<IFImageFilter>(std::make_shared<IFAmaroFilter>()); }},
      {2,
       "IFRiseFilter",
       "魔幻阳光",
       {"blackboard1024", "overlayMap", "riseMap"},
       [] { return std::shared_ptr<IFImageFilter>(std::make_shared<IFRiseFilter>()); }},
      {3,
       "IFHudsonFilter",
       "华丽重彩",
       {"hudsonBackground", "overlayMap", "hudsonMap"},
       [] { return std::shared_ptr<IFImageFilter>(std::make_shared<IFHudsonFilter>()); }},
      {4,
       "IFXproIIFilter",
       "胶片",
       {"xproMap", "vignetteMap"},
       [] { return std::shared_ptr<IFImageFilter>(std::make_shared<IFXproIIFilter>()); }},
      {5,
       "IFSierraFilter",
       "文艺",
       {"sierraVignette", "overlayMap", "sierraMap"},
       [] { return std::shared_ptr<IFImageFilter>(std::make_shared<IFSierraFilter>()); }},
      {6,
       "IFLomofiFilter",
       "颜色鲜艳",
       {"lomoMap", "vignetteMap"},
       [] { return std::shared_ptr<IFImageFilter>(std::make_shared<IFLomofiFilter>()); }},
      {7,
       "IFEarlybirdFilter",
       "古典黄",
       {"earlyBirdCurves", "earlybirdOverlayMap", "vignetteMap", "earlybirdBlowout", "earlybirdMap"},
       [] { return std::shared_ptr<IFImageFilter>(std::make_shared<IFEarlybirdFilter>()); }},
      {8,
       "IFSutroFilter",
       "暗角媚蓝",
       {"vignetteMap", "sutroMetal", "softLight", "sutroEdgeBurn", "sutroCurves"},
       [] { return std::shared_ptr<IFImageFilter>(std::make_shared<IFSutroFilter>()); }},
      {9,
       "IFToasterFilter",
       "夕阳",
       {"toasterMetal", "toasterSoftLight", "toasterCurves", "toasterOverlayMapWarm", "toasterColorShift"},
       [] { return std::shared_ptr<IFImageFilter>(std::make_shared<IFToasterFilter>()); }},
      {10,
       "IFBrannanFilter",
       "朴素",
       {"brannanProcess", "brannanBlowout", "brannanContrast", "brannanLuma", "brannanScreen"},
       [] { return std::shared_ptr<IFImageFilter>(std::make_shared<IFBrannanFilter>()); }},
      {11,
       "IFInkwellFilter",
       "黑白",
       {"inkwellMap.png", "vignetteMap.png"},
       [] { return std::shared_ptr<IFImageFilter>(std::make_shared<IFInkwellFilter>()); }},
      {12,
       "IFWaldenFilter",
       "清新",
       {"waldenMap", "vignetteMap"},
       [] { return std::shared_ptr<IFImageFilter>(std::make_shared<IFWaldenFilter>()); }},
      {13,
       "IFHefeFilter",
       "老照片",
       {"edgeBurn", "hefeMap", "hefeGradientMap", "hefeSoftLight", "hefeMetal"},
       [] { return std::shared_ptr<IFImageFilter>(std::make_shared<IFHefeFilter>()); }},
      {14,
       "IFValenciaFilter",
       "哑光绿",
       {"valenciaMap", "valenciaGradientMap"},
       [] { return std::shared_ptr<IFImageFilter>(std::make_shared<IFValenciaFilter>()); }},
      {15,
       "IFNashvilleFilter",
       "梦里花开",
       {"nashvilleMap"},
       [] { return std::shared_ptr<IFImageFilter>(std::make_shared<IFNashvilleFilter>()); }},
      {16,
       "IF1977Filter",
       "粉红世界",
       {"1977map", "1977blowout"},
       [] { return std::shared_ptr<IFImageFilter>(std::make_shared<IF1977Filter>()); }},
      {17,
       "IFLordKelvinFilter",
       "阿宝色",
       {"kelvinMap"},
       [] { return std::shared_ptr<IFImageFilter>(std::make_shared<IFLordKelvinFilter>()); }},
  };
  return presets;
}

// The range test runs on the signed value: cast first, -1 would become a huge size_t. 17 gives the
// last entry and 18 gives nullptr. The test relies on kCount and not on the vector's size, so the
// two must agree.
const Preset* at(int index) {
  if (index < 0 || index >= kCount) return nullptr;
  return &all()[static_cast<size_t>(index)];
}

kit::ImagePtr loadMap(int index, const std::string& name) {
  // The position of IFInkwellFilter in the table. Its map names already carry ".png", while the
  // other looks name theirs without it and have the type passed separately. If that entry moves,
  // this number must move with it, or the names and the loader no longer fit together.
  constexpr int kNamedMapsLook = 11;
  if (index == kNamedMapsLook) return kit::Image::imageNamed(name);
  return resourceImage(name, "png");
}

}  // namespace ifpresets
