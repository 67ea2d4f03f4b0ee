// @file Free-position search for batteries and zones when random draws keep failing.
#pragma once

#include <optional>
#include <vector>

namespace game {

// Something a new square must keep clear of. A new square at (x, y) is too close when
//   objX < x + newSize  and  x < objX + objSize, and the same holds on y,
// which is the shape of every placement test (strict comparisons, widened squares).
struct Obstacle {
  int objX, objY;
  int objSize;  // the object's side as the test widens it
  int newSize;  // the new square's side as the test widens it
};

inline bool tooClose(int x, int y, const Obstacle& o) {
  return o.objX < x + o.newSize && x < o.objX + o.objSize && o.objY < y + o.newSize &&
         y < o.objY + o.objSize;
}

struct Position {
  int x, y;
  bool operator==(const Position&) const = default;
};

// The first position in row order (y, then x) with 0 <= x < width, 0 <= y < height that no
// obstacle rejects, or nothing when the field is full.
std::optional<Position> findFreePosition(const std::vector<Obstacle>& obstacles, int width,
                                         int height);

}  // namespace game
