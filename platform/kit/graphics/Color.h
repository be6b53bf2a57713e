/*
 * Holds a colour as four doubles and converts it from packed hex and to bytes. The factories store
 * components as given; clamping happens only on the way to bytes.
 */
#pragma once

#include <cstdint>

namespace kit {

// A colour with straight alpha, each component in [0, 1].
struct Color {
  double red = 0, green = 0, blue = 0, alpha = 1;
  // Compares the doubles exactly: hex(0x808080) has 128/255, about 0.502, and so differs from
  // grayColor() at 0.5, though both give the byte 128.
  bool operator==(const Color&) const = default;

  static Color rgb(double r, double g, double b, double a = 1) { return {r, g, b, a}; }
  static Color white(double w, double a = 1) { return {w, w, w, a}; }
  // From 0xRRGGBB.
  static Color hex(uint32_t rgb, double a = 1) {
    // Bits above the low 24 are masked off. 0xFF8000 gives red 1, green 128/255 and blue 0.
    return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, a};
  }
  // The platform's named colours.
  static Color clearColor() { return {0, 0, 0, 0}; }
  static Color blackColor() { return {0, 0, 0, 1}; }
  static Color whiteColor() { return {1, 1, 1, 1}; }
  static Color redColor() { return {1, 0, 0, 1}; }
  static Color greenColor() { return {0, 1, 0, 1}; }
  static Color blueColor() { return {0, 0, 1, 1}; }
  static Color grayColor() { return {0.5, 0.5, 0.5, 1}; }
  static Color lightGrayColor() { return {2.0 / 3, 2.0 / 3, 2.0 / 3, 1}; }
  static Color darkGrayColor() { return {1.0 / 3, 1.0 / 3, 1.0 / 3, 1}; }

  Color withAlpha(double a) const { return {red, green, blue, a}; }
  // Components as bytes, rounded.
  uint8_t r8() const { return byte(red); }
  uint8_t g8() const { return byte(green); }
  uint8_t b8() const { return byte(blue); }
  uint8_t a8() const { return byte(alpha); }

 private:
  static uint8_t byte(double v) {
    v = v < 0 ? 0 : (v > 1 ? 1 : v);
    // Adding 0.5 makes the truncating cast round: 0.5 becomes 127.5 + 0.5, so 128.
    return static_cast<uint8_t>(v * 255.0 + 0.5);
  }
};

}  // namespace kit
