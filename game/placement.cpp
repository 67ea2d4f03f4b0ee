// @file Free-position search: sweeps candidate rows, skipping over blocked runs of x.
#include "game/placement.h"

#include <algorithm>
#include <utility>

namespace game {

std::optional<Position> findFreePosition(const std::vector<Obstacle>& obstacles, int width,
                                         int height) {
  // An obstacle blocks the corners x in (objX - newSize, objX + objSize), likewise y. The first
  // free position in row order lies on row 0 or just below some obstacle's blocked band.
  std::vector<int> rows{0};
  for (const Obstacle& o : obstacles) {
    const int below = o.objY + o.objSize;
    if (below >= 0 && below < height) rows.push_back(below);
  }
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());

  std::vector<std::pair<int, int>> blocked;  // inclusive x runs on the current row
  for (int y : rows) {
    blocked.clear();
    for (const Obstacle& o : obstacles) {
      if (o.objY < y + o.newSize && y < o.objY + o.objSize) {
        blocked.emplace_back(o.objX - o.newSize + 1, o.objX + o.objSize - 1);
      }
    }
    std::sort(blocked.begin(), blocked.end());
    int x = 0;
    for (const auto& [from, to] : blocked) {
      if (x < from) break;
      x = std::max(x, to + 1);
    }
    if (x < width) return Position{x, y};
  }
  return std::nullopt;
}

}  // namespace game
