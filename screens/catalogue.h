// @file The picture catalogue: every picture of both screens, built into the program.
#pragma once

#include <array>

#include "platform/canvas.h"

namespace screens {

extern const platform::Picture picAppIcon;          // 32 × 32, window icon (with alpha)
extern const platform::Picture picMenuBackground;   // 800 × 600
extern const platform::Picture picEntryNewGame;     // 242 × 46
extern const platform::Picture picEntrySettings;    // 242 × 42
extern const platform::Picture picEntryHelp;        // 242 × 46
extern const platform::Picture picEntryEnd;         // 242 × 42
extern const platform::Picture picOkHighlight;      // 99 × 59
extern const platform::Picture picPagePanel;        // 800 × 397
extern const platform::Picture picFieldBackground;  // 800 × 600
extern const platform::Picture picHead;             // 41 × 41, black background
extern const platform::Picture picSegment;          // 20 × 20, black background
extern const platform::Picture picZone;             // 41 × 41, black background
extern const platform::Picture picBurst;            // 41 × 41, near-black (9, 9, 9) background

inline constexpr int kBatteryPictures = 17;
// picBattery00 to picBattery16, 50 × 50 each, black background.
extern const std::array<const platform::Picture*, kBatteryPictures> picBattery;

// Every picture, for tests that check them all.
extern const std::array<const platform::Picture*, 13 + kBatteryPictures> allPictures;

}  // namespace screens
