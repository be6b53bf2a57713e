#pragma once

// The looks the customer-service screens give every later navigation bar and bar button of the
// application (through the platform's appearance settings).
namespace vzservicelooks {
// Back buttons on "3tagBackNromal" (normal) and "3tagBackHit" (selected).
void applyBackButtonLook();
// Bar titles in 0x333333, the application font at 17.5 points.
void applyTitleLook();
}  // namespace vzservicelooks
