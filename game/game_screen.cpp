// @file The game screen's behaviour: start, tick and steering, placement, step, drawing, end.
#include "game/game_screen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/convert.h"
#include "platform/keys.h"
#include "platform/units.h"
#include "screens/designs.h"
#include "screens/texts.h"

namespace game {

using platform::toInt16;
using platform::toInt32;
namespace key = platform::key;

namespace {

// The game timer's interval for each difficulty, compared exactly in this order; any other
// difficulty text keeps the timer's design interval, 100 ms.
struct DifficultyInterval {
  std::string_view difficulty;
  int intervalMs;
};
constexpr DifficultyInterval kTickIntervals[] = {
    {texts::settings::kEasiest, 300},
    {texts::settings::kEasy, 200},
    {texts::settings::kNormal, 100},
    {texts::settings::kHard, 70},
};

// The field and the ranges a battery's or a zone's corner is drawn from, which keep it off the
// right edge and the status panels at the bottom of the field.
constexpr double kFieldWidth = screens::kAreaWidth;
constexpr double kFieldHeight = screens::kAreaHeight;
constexpr int kPlacementRight = 11250;
constexpr int kPlacementBottom = 6750;

// The status panels in the field's lower corners, as the step tests them on the head's corner:
// each is a wall of two steps along the panel's slanting inner edge, the lower step reaching
// further in. The numbers are the design's own.
constexpr int kPanelTop = 7720;  // the upper step: left of 3000, right of 9000
constexpr int kPanelLeftEnd = 3000;
constexpr int kPanelRightStart = 9000;
constexpr int kPanelLowerTop = 8320;  // the lower step: left of 3340, right of 8540
constexpr int kPanelLowerLeftEnd = 3340;
constexpr int kPanelLowerRightStart = 8540;

// Starting values of a game, as the design's load handler gives them.
constexpr double kPiValue = 3.14159265358979;  // the design's 15 digits, not the double nearest pi
constexpr std::int32_t kStartLength = 2;       // the first battery makes it 3
constexpr std::int32_t kStartX = 5000;         // the head's corner, left of the field's middle
constexpr std::int32_t kStartY = 5000;
constexpr std::int16_t kBatteryKinds = 16;  // imgb(0..15); imgb(16) is never chosen
constexpr std::int32_t kStepLength = 300;   // 20 pixels a tick, also a segment's picture
constexpr std::int32_t kHeadSize = 615;     // the head's and a zone's picture, 41 pixels
constexpr std::int32_t kBatterySize = 750;  // a battery's picture, 50 pixels
constexpr std::int16_t kStartHeading = 0;   // to the right
constexpr std::int32_t kTurnStep = 30;      // degrees a tick while a turn key is held

// The zone rings' extra radius: from 600 down by 100 a step to 100, then 600 again.
constexpr std::int16_t kPulseWidest = 600;
constexpr std::int16_t kPulseNarrowest = 100;
constexpr std::int16_t kPulseStep = 100;

// Frame geometry around the field, twips.
constexpr double kFrameGap = 150;
constexpr double kFramePixel = platform::kTwipsPerPixel;
constexpr double kRingOffset = 140;  // each ring i lies 140 + 45 i further out than Shape1
constexpr double kRingStep = 45;
constexpr double kRingGrow = 275;
constexpr double kRingGrowStep = 90;
constexpr double kTitleAbove = 250;  // Label5 stands this far above the field

// Whether the centre (cx, cy) lies in the square with corner (left, top); each caller says
// whether the square's edges count.
enum class Edges { Included, Excluded };
bool centreInSquare(double cx, double cy, double left, double top, double side, Edges edges) {
  if (edges == Edges::Included) {
    return left <= cx && cx <= left + side && top <= cy && cy <= top + side;
  }
  return left < cx && cx < left + side && top < cy && cy < top + side;
}

}  // namespace

// The outermost ring grows by this much beyond the field, both ways; the title stands inside it.
constexpr double kFrameGrowth = 2 * (kFramePixel + kFrameGap) + kRingGrow + 8 * kRingGrowStep;
static_assert(kTitleAbove < kFramePixel + kFrameGap + kRingOffset + 8 * kRingStep);

double GameScreen::outerWidth() { return kFieldWidth + kFrameGrowth; }
double GameScreen::outerHeight() { return kFieldHeight + kFrameGrowth; }

GameScreen::GameScreen(platform::Runtime& runtime, Module1& state)
    : rt_(runtime), m_(state), form_(runtime, screens::form2Design()) {
  form_.onLoad = [this] {
    bindControls();
    Form_Load();
  };
}

void GameScreen::bindControls() {
  Timer1 = &form_.timer("Timer1");
  Picture1 = &form_.pictureBox("Picture1");
  imgBum = &form_.image("imgBum");
  Shape2 = &form_.shape("Shape2");
  imgMinus = &form_.image("imgMinus");
  Label5 = &form_.label("Label5");
  for (int i = 0; i < screens::kBatteryPictures; ++i) imgb[i] = &form_.image("imgb", i);
  Image2 = &form_.image("Image2");
  Image1 = &form_.image("Image1");
  for (int i = 1; i <= 8; ++i) shp[i] = &form_.shape("shp", i);
  Shape1 = &form_.shape("Shape1");
  Label1 = &form_.label("Label1");
  Label2 = &form_.label("Label2");
  Label3 = &form_.label("Label3");
  Label4 = &form_.label("Label4");
  Label6 = &form_.label("Label6");
  Label7 = &form_.label("Label7");
  Label8 = &form_.label("Label8");
  imgend = &form_.image("imgend");

  Timer1->onTimer = [this] { Timer1_Timer(); };
  Picture1->onKeyDown = [this](int k, int s) {
    if (!pause_->keyDown(k, m_.gameOver)) Picture1_KeyDown(k, s);
  };
  Picture1->onKeyUp = [this](int k, int s) {
    if (!pause_->keyUp(k)) Picture1_KeyUp(k, s);
  };
  imgend->onClick = [this] { imgend_Click(); };

  pause_ = std::make_unique<Pause>(
      *Timer1, *Picture1, [this] { showPause(); },
      [this](int k, int s) { Picture1_KeyUp(k, s); });
  Picture1->onLostFocus = [this] { pause_->lostFocus(m_.gameOver); };
  Picture1->onPadStart = [this] { return pause_->padStart(m_.gameOver); };
}

// ---------------------------------------------------------------------------------------------
// Game start

// The screen is laid out around the field first, then the game starts on it.
void GameScreen::Form_Load() {
  layOutScreen();
  startGame();
}

// The window maximised, the field centred on the screen, its frame, and the title above it.
void GameScreen::layOutScreen() {
  form_.WindowState = platform::kWindowMaximized;
  Picture1->move((rt_.ScreenWidth() - kFieldWidth) / 2, (rt_.ScreenHeight() - kFieldHeight) / 2,
                 kFieldWidth, kFieldHeight);
  // Only a screen wider than the field gets the frame; the height is not looked at.
  if (rt_.ScreenWidth() > kFieldWidth) {
    Shape1->move(Picture1->left() - kFramePixel - kFrameGap,
                 Picture1->top() - kFramePixel - kFrameGap,
                 Picture1->width() + 2 * kFramePixel + 2 * kFrameGap,
                 Picture1->height() + 2 * kFramePixel + 2 * kFrameGap);
    for (int i = 1; i <= 8; ++i) {
      shp[i]->move(Shape1->left() - kRingOffset - kRingStep * i,
                   Shape1->top() - kRingOffset - kRingStep * i,
                   Shape1->width() + kRingGrow + kRingGrowStep * i,
                   Shape1->height() + kRingGrow + kRingGrowStep * i);
    }
  }
  Label5->move(Picture1->left(), Picture1->top() - kTitleAbove);
}

// The state's starting values, the first battery and zone, the first step drawn, then the timer
// at the difficulty's interval.
void GameScreen::startGame() {
  m_.piValue = kPiValue;
  rt_.Randomize();

  m_.snakeLength = kStartLength;
  m_.headX = kStartX;
  m_.headY = kStartY;
  m_.batteryKinds = kBatteryKinds;
  m_.stepLength = kStepLength;
  m_.headSize = kHeadSize;
  m_.batterySize = kBatterySize;
  // No zone of this game exists yet: the first battery keeps clear of none, not of the zones an
  // earlier game left in the table.
  m_.zoneCount = 0;
  tappedTurn_ = kNoTurn;

  NewBattery();

  m_.zoneCount = 1;
  NewZone();

  m_.heading = kStartHeading;
  m_.zoneRadius = kPulseWidest;
  m_.turnKey = kNoTurn;
  m_.turnStep = kTurnStep;
  m_.firstStep = true;
  m_.voltage = 0;
  m_.gameOver = false;

  Advance(m_.headX, m_.headY);

  for (const DifficultyInterval& row : kTickIntervals) {
    if (m_.difficulty == row.difficulty) {
      Timer1->setInterval(row.intervalMs);
      break;
    }
  }
  Timer1->setEnabled(true);
}

// ---------------------------------------------------------------------------------------------
// Tick and steering

void GameScreen::Timer1_Timer() {
  const int turn = m_.turnKey != kNoTurn ? m_.turnKey : tappedTurn_;
  tappedTurn_ = kNoTurn;
  if (turn == kTurnCounterClockwise) {
    m_.heading =
        static_cast<std::int16_t>(m_.heading == 360 ? m_.turnStep : m_.heading + m_.turnStep);
  } else if (turn == kTurnClockwise) {
    m_.heading =
        static_cast<std::int16_t>(m_.heading == 0 ? 360 - m_.turnStep : m_.heading - m_.turnStep);
  }

  const double a = m_.heading * m_.piValue / 180;
  m_.headX = toInt32(m_.headX + std::cos(a) * m_.stepLength).value_or(m_.headX);
  m_.headY = toInt32(m_.headY - std::sin(a) * m_.stepLength).value_or(m_.headY);

  const double centreX = m_.headX + m_.headSize / 2.0;
  const double centreY = m_.headY + m_.headSize / 2.0;
  if (centreInSquare(centreX, centreY, m_.batteryX, m_.batteryY, m_.batterySize, Edges::Included)) {
    if (m_.soundMode == texts::settings::kBeeping) rt_.Beep();
    if (m_.batteryKind >= 0 && m_.batteryKind < screens::kBatteryPictures) {
      if (auto volts = tagVolts(imgb[m_.batteryKind]->tag())) m_.voltage += *volts;
    }
    // The zone table holds 101 zones; past that the game goes on without new ones.
    if (m_.snakeLength % 5 == 0 && m_.zoneCount < kZoneEntries) {
      m_.zoneCount = static_cast<std::int16_t>(m_.zoneCount + 1);
      NewZone();
    }
    NewBattery();
  }

  Advance(m_.headX, m_.headY);
}

void GameScreen::Picture1_KeyDown(int keyCode, int /*shift*/) {
  int turn = kNoTurn;
  switch (keyCode) {
    case key::Left:
    case key::Up:
      turn = kTurnCounterClockwise;
      break;
    case key::Right:
    case key::Down:
      turn = kTurnClockwise;
      break;
    case key::Escape:
      imgend_Click();
      return;
    case key::Enter:
      if (m_.gameOver) imgend_Click();
      return;
    default:
      return;
  }
  // Only a fresh press is remembered as a tap; a held key's repeats change nothing.
  if (m_.turnKey != turn) tappedTurn_ = turn;
  m_.turnKey = turn;
}

void GameScreen::Picture1_KeyUp(int keyCode, int /*shift*/) {
  // Releasing a key of the other direction leaves the pending turn alone.
  if ((keyCode == key::Left || keyCode == key::Up) && m_.turnKey == kTurnCounterClockwise) {
    m_.turnKey = kNoTurn;
  }
  if ((keyCode == key::Right || keyCode == key::Down) && m_.turnKey == kTurnClockwise) {
    m_.turnKey = kNoTurn;
  }
}

// ---------------------------------------------------------------------------------------------
// Placement

std::optional<Position> GameScreen::place(const std::vector<Obstacle>& obstacles,
                                          const Position& limits, Position& lastDraw) {
  for (int draw = 0; draw < kRandomDraws; ++draw) {
    lastDraw.x = static_cast<int>(platform::Int(rt_.Rnd() * static_cast<double>(limits.x)));
    lastDraw.y = static_cast<int>(platform::Int(rt_.Rnd() * static_cast<double>(limits.y)));
    if (std::none_of(obstacles.begin(), obstacles.end(),
                     [&](const Obstacle& o) { return tooClose(lastDraw.x, lastDraw.y, o); })) {
      return lastDraw;
    }
  }
  // A crowded field: rather than draw forever, take the first free place.
  return findFreePosition(obstacles, limits.x, limits.y);
}

std::optional<Position> GameScreen::placeClearOf(const std::vector<Obstacle>& all,
                                                 const std::vector<Obstacle>& fewer,
                                                 Position& lastDraw) {
  // Zones draw from the battery's range: they stay off the status panels too.
  const Position limits{kPlacementRight - m_.batterySize, kPlacementBottom - m_.batterySize};
  std::optional<Position> p = place(all, limits, lastDraw);
  return p ? p : place(fewer, limits, lastDraw);
}

std::vector<Obstacle> GameScreen::batteryObstacles(bool withZones) const {
  std::vector<Obstacle> obstacles;
  // Zones before the body: when zones crowd the field they turn most draws away, and a draw they
  // reject is then found after a few tests instead of after the whole body.
  const int zones = withZones ? zonesInPlay() : 0;
  for (int i = 0; i < zones; ++i) {
    obstacles.push_back({m_.zoneX[i], m_.zoneY[i], 2 * m_.headSize, 2 * m_.batterySize});
  }
  const int segments = segmentsInPlay();
  for (int i = 1; i <= segments; ++i) {
    obstacles.push_back({m_.segX[i], m_.segY[i], m_.stepLength, m_.batterySize});
  }
  return obstacles;
}

void GameScreen::NewBattery() {
  Position lastDraw{0, 0};
  // When zones crowd the field, keeping off the body is the game's own rule, the zone margin
  // only ours, so the battery lets the zones go first.
  const std::optional<Position> p =
      placeClearOf(batteryObstacles(true), batteryObstacles(false), lastDraw);
  // The body covers every place: the battery lies on it wherever it goes, so the last random
  // draw stands and it still turns up anywhere on the field rather than always in one corner.
  const Position at = p.value_or(lastDraw);
  m_.batteryX = at.x;
  m_.batteryY = at.y;
  m_.batteryKind = static_cast<std::int16_t>(platform::Int(rt_.Rnd() * m_.batteryKinds));
  // The body table holds 999 segments; a full body keeps its length, the voltage still counts.
  if (m_.snakeLength < kMaxSegments) ++m_.snakeLength;
}

std::vector<Obstacle> GameScreen::zoneObstacles(bool withBody) const {
  const int zoneSide = 2 * m_.headSize;
  std::vector<Obstacle> obstacles;
  obstacles.push_back({m_.batteryX, m_.batteryY, 2 * m_.batterySize, zoneSide});
  obstacles.push_back({m_.headX, m_.headY, zoneSide, zoneSide});
  const int segments = withBody ? segmentsInPlay() : 0;
  for (int j = 1; j <= segments; ++j) {
    obstacles.push_back({m_.segX[j], m_.segY[j], 2 * m_.stepLength, zoneSide});
  }
  return obstacles;
}

void GameScreen::NewZone() {
  const int k = m_.zoneCount - 1;
  if (k < 0 || k >= kZoneEntries) return;
  Position lastDraw{0, 0};
  // With no room left by the body, a zone over it is the lesser harm, but one on the head would
  // end the game on the spot, so the head and the battery under it keep their margins.
  const std::optional<Position> p =
      placeClearOf(zoneObstacles(true), zoneObstacles(false), lastDraw);
  if (!p) {
    // Not even that (only with sizes beyond the game's own): no new zone on this tick.
    m_.zoneCount = static_cast<std::int16_t>(k);
    return;
  }
  m_.zoneX[k] = toInt16(p->x).value_or(m_.zoneX[k]);
  m_.zoneY[k] = toInt16(p->y).value_or(m_.zoneY[k]);
}

// ---------------------------------------------------------------------------------------------
// Step resolution and drawing

// A step that ends no game draws the field afresh, in this order: the clean field and the head,
// each body segment as it gets its place, the zones with their rings, the battery, the status.
void GameScreen::Advance(std::int32_t x, std::int32_t y) {
  // The edges, the panels, then the zones: the first hit ends the game before anything moves.
  if (leavesField(x, y) || hitsPanel(x, y) || entersZone(x, y)) {
    EndGame();
    return;
  }
  drawFieldAndHead(x, y);
  // Segment 1 follows the head: placed first on the first step, for the body to line up behind
  // it, and after the shift on every later one; drawn after the rest of the body either way.
  if (m_.firstStep) {
    layOutBody(x, y);
  } else {
    shiftBody();
    placeFirstSegment(x, y);
  }
  m_.firstStep = false;
  if (segmentsInPlay() >= 1) drawSegment(1);
  drawZones();
  pulseRings();
  drawBattery();
  drawStatus();
  testTail();
}

int GameScreen::segmentsInPlay() const { return std::clamp(m_.snakeLength, 0, kMaxSegments); }

int GameScreen::zonesInPlay() const { return std::clamp<int>(m_.zoneCount, 0, kZoneEntries); }

// A head square that touches an edge is still inside.
bool GameScreen::leavesField(std::int32_t x, std::int32_t y) const {
  return x < 0 || y < 0 || x + m_.headSize > kFieldWidth || y + m_.headSize > kFieldHeight;
}

bool GameScreen::hitsPanel(std::int32_t x, std::int32_t y) const {
  return (y > kPanelTop && (x < kPanelLeftEnd || x > kPanelRightStart)) ||
         (y > kPanelLowerTop && (x < kPanelLowerLeftEnd || x > kPanelLowerRightStart));
}

bool GameScreen::entersZone(std::int32_t x, std::int32_t y) const {
  const double half = m_.headSize / 2.0;
  const int zones = zonesInPlay();
  for (int i = 0; i < zones; ++i) {
    // Strictly inside, where the battery and the tail count their edges: a head centre on a
    // zone's edge goes on.
    if (centreInSquare(x + half, y + half, m_.zoneX[i], m_.zoneY[i], m_.headSize,
                       Edges::Excluded)) {
      return true;
    }
  }
  return false;
}

// A clean field and the head on it.
void GameScreen::drawFieldAndHead(std::int32_t x, std::int32_t y) {
  Picture1->Cls();
  Picture1->PaintPicture(*Image1->picture(), x, y);
}

void GameScreen::drawSegment(int k) {
  Picture1->PaintPicture(*Image2->picture(), m_.segX[k], m_.segY[k]);
}

// The first step lays the body out straight behind the head, each segment drawn as it is placed.
void GameScreen::layOutBody(std::int32_t x, std::int32_t y) {
  placeFirstSegment(x, y);
  const double theta = (m_.heading - 180) * m_.piValue / 180;
  const double stepX = std::cos(theta), stepY = std::sin(theta);
  const int segments = segmentsInPlay();
  for (int k = 2; k <= segments; ++k) {
    m_.segX[k] = toInt32(m_.segX[k - 1] + m_.stepLength * stepX).value_or(m_.segX[k]);
    m_.segY[k] = toInt32(m_.segY[k - 1] - m_.stepLength * stepY).value_or(m_.segY[k]);
    drawSegment(k);
  }
}

// From the tail down, so every segment takes its predecessor's old place.
void GameScreen::shiftBody() {
  for (int k = segmentsInPlay(); k >= 2; --k) {
    m_.segX[k] = m_.segX[k - 1];
    m_.segY[k] = m_.segY[k - 1];
    drawSegment(k);
  }
}

// Segment 1 hangs right behind the head, its centre half a head and half a segment back.
void GameScreen::placeFirstSegment(std::int32_t x, std::int32_t y) {
  const double half = m_.headSize / 2.0;
  const double theta = (m_.heading - 180) * m_.piValue / 180;
  const double r = half + m_.stepLength / 2.0;
  m_.segX[1] = toInt32(x + half + r * std::cos(theta) - m_.stepLength / 2.0).value_or(m_.segX[1]);
  m_.segY[1] = toInt32(y + half - r * std::sin(theta) - m_.stepLength / 2.0).value_or(m_.segY[1]);
}

// The zones, each with its pulsing ring.
void GameScreen::drawZones() {
  const double half = m_.headSize / 2.0;
  const int zones = zonesInPlay();
  for (int i = 0; i < zones; ++i) {
    Picture1->PaintPicture(*imgMinus->picture(), m_.zoneX[i], m_.zoneY[i]);
    Picture1->Circle(m_.zoneX[i] + half, m_.zoneY[i] + half, half + m_.zoneRadius,
                     Shape2->borderColor());
  }
}

void GameScreen::pulseRings() {
  m_.zoneRadius = static_cast<std::int16_t>(
      m_.zoneRadius == kPulseNarrowest ? kPulseWidest : m_.zoneRadius - kPulseStep);
}

void GameScreen::drawBattery() {
  if (m_.batteryKind >= 0 && m_.batteryKind < screens::kBatteryPictures) {
    Picture1->PaintPicture(*imgb[m_.batteryKind]->picture(), m_.batteryX, m_.batteryY);
  }
}

// The status on the panels. The length is printed twice, a pixel apart, for a raised look; from
// 1000 segments on no length is printed.
void GameScreen::drawStatus() {
  const std::string length = lengthText(m_.snakeLength);
  printAt(*Label2, length, true);
  printAt(*Label1, length, false);
  printAt(*Label3, texts::game::kLengthWord, false);
  printAt(*Label4, voltageText(m_.voltage), false);
}

// The tail test, segment 1 excluded. Every segment whose centre lies in the head's square ends the
// game once more, so two such segments give two end calls (and two beeps).
void GameScreen::testTail() {
  const int segments = segmentsInPlay();
  for (int k = 2; k <= segments; ++k) {
    const double cx = m_.segX[k] + m_.stepLength / 2.0;
    const double cy = m_.segY[k] + m_.stepLength / 2.0;
    if (centreInSquare(cx, cy, m_.headX, m_.headY, m_.headSize, Edges::Included)) EndGame();
  }
}

void GameScreen::printAt(const platform::Label& style, std::string_view text, bool copyFontName) {
  if (copyFontName) Picture1->Font.name = style.font().name;
  Picture1->Font.sizePoints = style.font().sizePoints;
  Picture1->ForeColor = style.foreColor();
  Picture1->CurrentX = style.left();
  Picture1->CurrentY = style.top();
  if (!text.empty()) Picture1->Print(text);
}

std::string GameScreen::lengthText(std::int32_t length) {
  char text[8] = "";
  if (length >= 1 && length <= 99) {
    std::snprintf(text, sizeof text, "%03d", static_cast<int>(length));
  } else if (length >= 100 && length <= 999) {
    // Printed as a number: one blank before it, one after.
    std::snprintf(text, sizeof text, " %d ", static_cast<int>(length));
  }
  return text;
}

std::string GameScreen::voltageText(double volts) {
  std::string text(texts::game::kVoltagePrefix);
  text += platform::numberToText(volts);
  text += texts::game::kVoltageSuffix;
  return text;
}

std::string GameScreen::summaryText(std::int32_t length, double volts) {
  std::string text(texts::game::kSummaryStart);
  text += std::to_string(length);
  text += texts::game::kSummaryMiddle;
  text += platform::numberToText(volts);
  text += texts::game::kSummaryEnd;
  return text;
}

std::optional<double> GameScreen::tagVolts(const std::string& tag) {
  std::string text = tag;
  std::replace(text.begin(), text.end(), ',', '.');
  return platform::decimalToNumber(text);
}

// ---------------------------------------------------------------------------------------------
// Game over and return

void GameScreen::EndGame() {
  Timer1->setEnabled(false);
  Picture1->PaintPicture(*imgBum->picture(), m_.headX, m_.headY);
  Picture1->FontTransparent = false;
  printAt(*Label6, texts::game::kGameOver, true);
  printAt(*Label7, summaryText(m_.snakeLength, m_.voltage), false);
  printAt(*Label8, texts::game::kContinue, false);
  Picture1->FontTransparent = true;
  if (m_.soundMode == texts::settings::kBeeping) rt_.Beep();
  m_.gameOver = true;
}

void GameScreen::imgend_Click() {
  form_.Unload();
  if (showMenu) showMenu();
}

// ---------------------------------------------------------------------------------------------
// The pause, printed as the end of a game is; the next tick's Cls takes it away again

// The tap's line only where there is a touch screen. Without it the way on closes up under the
// heading, where the end's second line stands, so the two lines read as one block, not as one
// with a line missing.
void GameScreen::showPause() {
  Picture1->FontTransparent = false;
  printAt(*Label6, texts::game::kPaused, true);
  if (rt_.touchScreen()) {
    printAt(*Label7, texts::game::kPausedByTouch, false);
    printAt(*Label8, texts::game::kPausedHow, false);
  } else {
    printAt(*Label8, {}, false);
    Picture1->CurrentY = Label7->top();
    Picture1->Print(texts::game::kPausedHow);
  }
  Picture1->FontTransparent = true;
}

}  // namespace game
