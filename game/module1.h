// @file The shared game state: plain variables that live for the whole run.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace game {

// Capacities of the body and zone tables.
inline constexpr int kSegmentEntries = 1000;  // entries 0..999; entry 0 is never used
inline constexpr int kMaxSegments = kSegmentEntries - 1;
inline constexpr int kZoneEntries = 101;  // entries 0..100

// The turn a held key asks for (turnKey).
inline constexpr std::int32_t kNoTurn = 0;
inline constexpr std::int32_t kTurnCounterClockwise = 1;  // Left or Up
inline constexpr std::int32_t kTurnClockwise = 2;         // Right or Down

// Every number and entry starts at 0, both flags False and both settings empty; each game start
// gives the scalars their starting values again, and nothing ever clears the four tables.
struct Module1 {
  std::int32_t snakeLength = 0;
  std::int32_t headX = 0, headY = 0;
  std::array<std::int32_t, kSegmentEntries> segX{}, segY{};
  std::int16_t heading = 0;  // degrees counter-clockwise, 0 and 360 both to the right
  std::int32_t stepLength = 0;
  std::int32_t headSize = 0;
  double piValue = 0;
  std::int32_t turnStep = 0;
  std::int32_t turnKey = 0;  // kNoTurn, kTurnCounterClockwise or kTurnClockwise
  bool firstStep = false;
  std::int32_t batteryX = 0, batteryY = 0;
  std::int32_t batterySize = 0;
  std::int16_t batteryKinds = 0;
  std::int16_t batteryKind = 0;
  double voltage = 0;
  bool gameOver = false;
  std::array<std::int16_t, kZoneEntries> zoneX{}, zoneY{};
  std::int16_t zoneCount = 0;
  std::int16_t zoneRadius = 0;
  // The two settings: the menu writes them, the game reads them.
  std::string difficulty;
  std::string soundMode;
};

}  // namespace game
