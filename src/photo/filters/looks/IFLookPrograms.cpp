/*
 * Computes the looks' colours one point at a time: a program receives the colour, changes it in
 * place, and reads the maps through the sampler, using the point's coordinate (tx, ty) where
 * position matters. The programs chain the small blocks at the top, and order matters because each
 * step reads the colour the previous one left. Nothing is kept between calls.
 */
#include "photo/filters/looks/IFLookPrograms.h"

#include <algorithm>
#include <cmath>

namespace iflooks {

namespace {

using Colour = std::array<float, 3>;

// The middles of three equal rows, 1/6, 3/6 and 5/6: the red curve lies in the first row, green in
// the second, blue in the third.
constexpr float kRows[3] = {0.16666f, 0.5f, 0.83333f};

void threeRowCurve(Colour& c, const Sampler& m, int k, const float (&rows)[3] = kRows) {
  for (int ch = 0; ch < 3; ++ch) c[ch] = m.map(k, c[ch], rows[ch])[ch];
}

// For maps whose three curves share a row: each channel takes its own component of the value found
// there.
void midRowCurve(Colour& c, const Sampler& m, int k) {
  for (int ch = 0; ch < 3; ++ch) c[ch] = m.map(k, c[ch], 0.5f)[ch];
}

// Squared distance of the coordinate from the centre, 0 there and 2 in the corners.
float vignetteDistance(float tx, float ty) {
  const float x = 2 * tx - 1, y = 2 * ty - 1;
  return x * x + y * y;
}

// The distance is the x of the lookup and passes 1 towards the corners: (0.9, 0.9) gives 0.64 +
// 0.64 = 1.28, so the result there depends on how the sampler treats coordinates beyond the map.
void vignetteLookup(Colour& c, const Sampler& m, int k, float tx, float ty) {
  const float d = vignetteDistance(tx, ty);
  for (int ch = 0; ch < 3; ++ch) c[ch] = m.map(k, d, c[ch])[ch];
}

// Each channel v becomes map k at (texture j's value there, v).
void overlayLookup(Colour& c, const Sampler& m, int k, const Colour& texture) {
  for (int ch = 0; ch < 3; ++ch) c[ch] = m.map(k, texture[ch], c[ch])[ch];
}

float luma(const Colour& c) {
  return 0.3f * c[0] + 0.59f * c[1] + 0.11f * c[2];
}

Colour mix(const Colour& a, const Colour& b, float w) {
  return {a[0] * (1 - w) + b[0] * w, a[1] * (1 - w) + b[1] * w, a[2] * (1 - w) + b[2] * w};
}

float smoothstep(float e0, float e1, float x) {
  // Needs e0 and e1 to differ, as their difference is the divisor.
  const float u = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return u * u * (3 - 2 * u);
}

// Rows of a 3 × 3 colour matrix applied to the colour.
Colour transform(const Colour& c, const float (&s)[3][3]) {
  Colour out{};
  // Each row needs all three old channels, so the result is gathered apart from c.
  for (int r = 0; r < 3; ++r) out[r] = s[r][0] * c[0] + s[r][1] * c[1] + s[r][2] * c[2];
  return out;
}

}  // namespace

void normal(Colour&, float, float, const Sampler&) {}

void rise(Colour& c, float tx, float ty, const Sampler& m) {
  overlayLookup(c, m, 2, m.map(1, tx, ty));
  threeRowCurve(c, m, 3);
}

void xproII(Colour& c, float tx, float ty, const Sampler& m) {
  vignetteLookup(c, m, 2, tx, ty);
  threeRowCurve(c, m, 1);
}

void lomofi(Colour& c, float tx, float ty, const Sampler& m) {
  threeRowCurve(c, m, 1);
  vignetteLookup(c, m, 2, tx, ty);
}

void earlybird(Colour& c, float tx, float ty, const Sampler& m) {
  midRowCurve(c, m, 1);
  const Colour o = m.map(2, luma(c), 0.5f);
  // The rows add up to about 1, so a grey stays nearly grey while the negative entries push
  // differing channels further apart.
  static constexpr float kS[3][3] = {
      {1.2103f, -0.1761f, -0.0342f}, {-0.0897f, 1.1239f, -0.0342f}, {-0.091f, -0.1774f, 1.2658f}};
  c = transform(mix(c, o, 0.5f), kS);
  const float beta = c[2];  // the blue before the vignette, for the two lookups below
  vignetteLookup(c, m, 3, tx, ty);
  const float d = vignetteDistance(tx, ty);
  // The weight is 0 in the centre, where map 4 counts fully, and 1 in the corners (2^1.35 / 1.65
  // is about 1.54, over 1.25), where the colour skips map 4.
  const float w = smoothstep(0, 1.25f, std::pow(d, 1.35f) / 1.65f);
  Colour s{};
  for (int ch = 0; ch < 3; ++ch) s[ch] = m.map(4, c[ch], beta)[ch];
  c = mix(s, c, w);
  for (int ch = 0; ch < 3; ++ch) c[ch] = m.map(5, c[ch], beta)[ch];
}

void sutro(Colour& c, float tx, float ty, const Sampler& m) {
  vignetteLookup(c, m, 1, tx, ty);
  // The subtraction makes up for the red added next: 0.3 × 0.1019 is about 0.0306, so the tint has
  // the same luma as the colour.
  const float l = luma(c) - 0.03058f;
  c = mix(c, Colour{0.1019f + l, l, l}, 0.32f);
  overlayLookup(c, m, 3, m.map(2, tx, ty));
  const Colour burn = m.map(4, tx, ty);
  for (int ch = 0; ch < 3; ++ch) c[ch] *= burn[ch];
  threeRowCurve(c, m, 5);
}

void toaster(Colour& c, float, float, const Sampler& m) {
  static constexpr float kToasterRows[3] = {0.16666f, 0.5f, 0.833333f};
  threeRowCurve(c, m, 3, kToasterRows);
  threeRowCurve(c, m, 5, kToasterRows);
}

void brannan(Colour& c, float tx, float ty, const Sampler& m) {
  midRowCurve(c, m, 1);
  static constexpr float kS[3][3] = {
      {1.10515f, -0.08805f, -0.0171f}, {-0.04485f, 1.06195f, -0.0171f}, {-0.046f, -0.0892f, 1.1329f}};
  c = transform(c, kS);
  // The copy gets map 2's curve and wins in the centre; from distance 1 outwards the colour
  // without it remains.
  Colour s = c;
  midRowCurve(s, m, 2);
  c = mix(s, c, smoothstep(0, 1, vignetteDistance(tx, ty)));
  midRowCurve(c, m, 3);
  c = mix(m.map(4, luma(c), 0.5f), c, 0.5f);
  midRowCurve(c, m, 5);
}

void inkwell(Colour& c, float, float, const Sampler& m) {
  // These weights differ from luma's, so the two are not interchangeable.
  const float l = 0.3f * c[0] + 0.6f * c[1] + 0.1f * c[2];
  const float grey = m.map(1, l, 0.16666f)[0];
  c = {grey, grey, grey};
}

void walden(Colour& c, float tx, float ty, const Sampler& m) {
  threeRowCurve(c, m, 1);
  vignetteLookup(c, m, 2, tx, ty);
}

void hefe(Colour& c, float tx, float ty, const Sampler& m) {
  const Colour burn = m.map(1, tx, ty);
  for (int ch = 0; ch < 3; ++ch) c[ch] *= burn[ch];
  threeRowCurve(c, m, 2);
  overlayLookup(c, m, 4, m.map(5, tx, ty));
}

void valencia(Colour& c, float, float, const Sampler& m) {
  static constexpr float kValenciaRows[3] = {0.1666666f, 0.5f, 0.8333333f};
  threeRowCurve(c, m, 1, kValenciaRows);
  static constexpr float kS[3][3] = {
      {1.1402f, -0.1174f, -0.0228f}, {-0.0598f, 1.0826f, -0.0228f}, {-0.061f, -0.1186f, 1.1772f}};
  c = transform(c, kS);
  // Taken before the loop, since the loop overwrites the channels it is computed from.
  const float l = luma(c);
  for (int ch = 0; ch < 3; ++ch) c[ch] = m.map(2, l, c[ch])[ch];
}

void nashville(Colour& c, float, float, const Sampler& m) {
  threeRowCurve(c, m, 1);
}

void seventySeven(Colour& c, float, float, const Sampler& m) {
  threeRowCurve(c, m, 1);
}

void lordKelvin(Colour& c, float, float, const Sampler& m) {
  midRowCurve(c, m, 1);
}

}  // namespace iflooks
