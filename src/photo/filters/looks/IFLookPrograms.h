#pragma once

#include "photo/filters/IFImageFilter.h"

// The programs of the eighteen looks, built from a few blocks: curves read from a map along x,
// two-dimensional lookups, the vignette lookup, texture maps laid over the picture.
namespace iflooks {

void normal(std::array<float, 3>& c, float tx, float ty, const Sampler& m);
// Overlay lookup by map 2 over map 1, then the three-row curve by map 3 (Amaro, Rise, Hudson,
// Sierra).
void rise(std::array<float, 3>& c, float tx, float ty, const Sampler& m);
void xproII(std::array<float, 3>& c, float tx, float ty, const Sampler& m);
void lomofi(std::array<float, 3>& c, float tx, float ty, const Sampler& m);
void earlybird(std::array<float, 3>& c, float tx, float ty, const Sampler& m);
void sutro(std::array<float, 3>& c, float tx, float ty, const Sampler& m);
void toaster(std::array<float, 3>& c, float tx, float ty, const Sampler& m);
void brannan(std::array<float, 3>& c, float tx, float ty, const Sampler& m);
void inkwell(std::array<float, 3>& c, float tx, float ty, const Sampler& m);
void walden(std::array<float, 3>& c, float tx, float ty, const Sampler& m);
void hefe(std::array<float, 3>& c, float tx, float ty, const Sampler& m);
void valencia(std::array<float, 3>& c, float tx, float ty, const Sampler& m);
void nashville(std::array<float, 3>& c, float tx, float ty, const Sampler& m);
void seventySeven(std::array<float, 3>& c, float tx, float ty, const Sampler& m);
void lordKelvin(std::array<float, 3>& c, float tx, float ty, const Sampler& m);

}  // namespace iflooks
