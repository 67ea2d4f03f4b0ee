// @file The game screen: its load handler, tick, keys, placement, step and end of the game.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/module1.h"
#include "game/pause.h"
#include "game/placement.h"
#include "platform/form.h"
#include "platform/runtime.h"
#include "screens/catalogue.h"

namespace game {

// Random draws a placement tries before it searches the field systematically.
inline constexpr int kRandomDraws = 10000;

class GameScreen {
 public:
  GameScreen(platform::Runtime& runtime, Module1& state);

  platform::Form& form() { return form_; }
  // The menu screen, as the program connects it: shown again when the player leaves the game.
  std::function<void()> showMenu;

  // Handlers and procedures, in the order the game runs them.
  void Form_Load();
  void Timer1_Timer();
  void Picture1_KeyDown(int keyCode, int shift);
  void Picture1_KeyUp(int keyCode, int shift);
  void NewBattery();
  void NewZone();
  void Advance(std::int32_t x, std::int32_t y);
  void EndGame();
  void imgend_Click();

  // Whether the player has paused the game (beyond the design: see game/pause.h).
  bool paused() const { return pause_ && pause_->paused(); }

  // How far the game screen draws (the field, its title and frame out to the outermost ring),
  // in twips: what a screen needs to show it whole.
  static double outerWidth();
  static double outerHeight();

  // The length as the status panel shows it ("003", "042", " 100 "; nothing from 1000 on).
  static std::string lengthText(std::int32_t length);
  // "Získané napětí: 3,6 V", with the regional decimal separator.
  static std::string voltageText(double volts);
  // The end summary line.
  static std::string summaryText(std::int32_t length, double volts);
  // A battery's volts from its tag, written with a decimal comma whatever the locale.
  static std::optional<double> tagVolts(const std::string& tag);

 private:
  void bindControls();
  // The two halves of Form_Load, in its order.
  void layOutScreen();
  void startGame();

  // The steps of Advance, in its order; the draw steps repaint the field from scratch.
  bool leavesField(std::int32_t x, std::int32_t y) const;
  bool hitsPanel(std::int32_t x, std::int32_t y) const;
  bool entersZone(std::int32_t x, std::int32_t y) const;
  void drawFieldAndHead(std::int32_t x, std::int32_t y);
  void layOutBody(std::int32_t x, std::int32_t y);
  void shiftBody();
  void placeFirstSegment(std::int32_t x, std::int32_t y);
  void drawZones();
  void pulseRings();
  void drawBattery();
  void drawStatus();
  void testTail();
  void drawSegment(int k);
  // Entries of the body and zone tables in play, never past their capacity.
  int segmentsInPlay() const;
  int zonesInPlay() const;

  std::vector<Obstacle> batteryObstacles(bool withZones) const;
  std::vector<Obstacle> zoneObstacles(bool withBody) const;
  // A position no obstacle rejects, or nothing on a full field; lastDraw gets the last random
  // draw either way.
  std::optional<Position> place(const std::vector<Obstacle>& obstacles, const Position& limits,
                                Position& lastDraw);
  // A place in the placement range clear of all obstacles, else of the fewer that must be kept
  // even on a crowded field, else nothing.
  std::optional<Position> placeClearOf(const std::vector<Obstacle>& all,
                                       const std::vector<Obstacle>& fewer, Position& lastDraw);
  void printAt(const platform::Label& style, std::string_view text, bool copyFontName);
  void showPause();

  platform::Runtime& rt_;
  Module1& m_;
  platform::Form form_;
  // A turn key pressed since the last tick; a tap released before the tick still turns once.
  int tappedTurn_ = kNoTurn;
  std::unique_ptr<Pause> pause_;  // of the loaded screen

  // Controls of the loaded screen, by their design names. The hidden ones are never shown: the
  // game paints their pictures and prints in their fonts, colours and places.
  platform::Timer* Timer1 = nullptr;         // the game's tick
  platform::PictureBox* Picture1 = nullptr;  // the playing field; holds the keys
  platform::Image* imgBum = nullptr;         // hidden: the burst painted where the game ends
  platform::Shape* Shape2 = nullptr;         // hidden: its border colour is the zone rings'
  platform::Image* imgMinus = nullptr;       // hidden: a negative zone's picture
  platform::Label* Label5 = nullptr;         // the title, above the field's top-left corner
  // hidden: the battery pictures, each with its volts in its Tag
  std::array<platform::Image*, screens::kBatteryPictures> imgb{};
  platform::Image* Image2 = nullptr;      // hidden: a body segment's picture
  platform::Image* Image1 = nullptr;      // hidden: the head's picture
  std::array<platform::Shape*, 9> shp{};  // 1..8: the frame's rings, fading outward
  platform::Shape* Shape1 = nullptr;      // the frame's inner band around the field
  platform::Label* Label1 = nullptr;      // hidden template: the length, front print
  platform::Label* Label2 = nullptr;      // hidden template: the length's raised copy
  platform::Label* Label3 = nullptr;      // hidden template: the word "Délka:"
  platform::Label* Label4 = nullptr;      // hidden template: the voltage
  platform::Label* Label6 = nullptr;      // hidden template: the end heading
  platform::Label* Label7 = nullptr;      // hidden template: the end summary
  platform::Label* Label8 = nullptr;      // hidden template: "press Enter" at the end
  platform::Image* imgend = nullptr;      // the end button: the field's red cross, no picture
};

}  // namespace game
