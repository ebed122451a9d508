#include "fxhost/files/test_card.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "host/world_convert.h"

namespace fxhost {
namespace {

// Digits 0-9 in a 3x5 bitmap font; each row's three bits, most significant on the left.
constexpr std::array<std::array<std::uint8_t, 5>, 10> kDigits{{
    {7, 5, 5, 5, 7},
    {2, 6, 2, 2, 7},
    {7, 1, 7, 4, 7},
    {7, 1, 7, 1, 7},
    {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7},
    {7, 4, 7, 5, 7},
    {7, 1, 2, 2, 2},
    {7, 5, 7, 5, 7},
    {7, 5, 7, 1, 7},
}};

// A colour of full alpha, in float.
PF_PixelFloat Opaque(float r, float g, float b) {
  return {1, r, g, b};
}

PF_PixelFloat Hue(double h, double s, double v) {
  const double i = std::floor(h * 6);
  const double f = h * 6 - i;
  const auto p = static_cast<float>(v * (1 - s));
  const auto q = static_cast<float>(v * (1 - f * s));
  const auto t = static_cast<float>(v * (1 - (1 - f) * s));
  const auto V = static_cast<float>(v);
  switch (static_cast<int>(i) % 6) {
    case 0:
      return Opaque(V, t, p);
    case 1:
      return Opaque(q, V, p);
    case 2:
      return Opaque(p, V, t);
    case 3:
      return Opaque(p, q, V);
    case 4:
      return Opaque(t, p, V);
    default:
      return Opaque(V, p, q);
  }
}

// One tile of the card as its pixels need it: its colour, its border's width, and where its number
// is drawn. Worked out once per tile, not per pixel.
struct CardTile {
  int left, top, width, height;
  int line;  // border width
  PF_PixelFloat colour;
  int number, digits, scale;
  int text_x, text_y, text_w, text_h;  // the number's box within the tile
};

CardTile MakeCardTile(ImageSize size, int row, int column) {
  CardTile t{};
  t.left = column * size.width / kTestCardColumns;
  t.top = row * size.height / kTestCardRows;
  t.width = (column + 1) * size.width / kTestCardColumns - t.left;
  t.height = (row + 1) * size.height / kTestCardRows - t.top;
  t.number = row * kTestCardColumns + column + 1;
  t.line = std::max(1, std::min(t.width, t.height) / 40);
  t.colour = Hue((t.number - 1) / double(kTestCardColumns * kTestCardRows), 0.65, 0.9);
  t.digits = t.number >= 10 ? 2 : 1;
  t.scale = std::max(1, std::min(t.height / 2 / 5, t.width * 2 / 3 / (4 * t.digits - 1)));
  t.text_w = (4 * t.digits - 1) * t.scale;
  t.text_h = 5 * t.scale;
  t.text_x = (t.width - t.text_w) / 2;
  t.text_y = (t.height - t.text_h) / 2;
  return t;
}

// Whether pixel (tx, ty) of the tile (origin at its top left) is inside the tile's number.
bool InNumber(const CardTile& t, int tx, int ty) {
  const int gx = tx - t.text_x;
  const int gy = ty - t.text_y;
  if (gx < 0 || gy < 0 || gx >= t.text_w || gy >= t.text_h) return false;
  const int cell = gx / t.scale;
  if (cell % 4 == 3) return false;  // the gap between digits
  const int digit = t.digits == 2 && cell < 4 ? t.number / 10 : t.number % 10;
  return (kDigits[digit][gy / t.scale] >> (2 - cell % 4)) & 1;
}

// Alpha rises smoothly from 0 at the card's border to 1 at `edge` pixels inside it.
float EdgeAlpha(double distance, double edge) {
  const double s = std::min(1.0, distance / edge);
  return static_cast<float>(s * s * (3 - 2 * s));
}

// The card drawn straight in the depth of Channel: the same pixels as drawing it in float and
// converting it (each channel is converted on its own), with the few colours a tile has converted once
// per tile, and alpha converted only near the card's border, where it is not 1.
template <typename Pixel>
void DrawCard(host::WorldBuffer& card, ImageSize size) {
  using Channel = decltype(Pixel::alpha);
  const double edge = std::max(1.0, std::min(size.width, size.height) / 20.0);
  struct TileColours {
    CardTile tile;
    Pixel colour, border, number;
  };
  std::array<TileColours, kTestCardColumns * kTestCardRows> tiles{};
  for (int row = 0; row < kTestCardRows; ++row) {
    for (int column = 0; column < kTestCardColumns; ++column) {
      const CardTile tile = MakeCardTile(size, row, column);
      tiles[static_cast<std::size_t>(row * kTestCardColumns + column)] = {
          tile, host::convert_pixel<Pixel>(tile.colour), host::convert_pixel<Pixel>(Opaque(0.1f, 0.1f, 0.1f)),
          host::convert_pixel<Pixel>(Opaque(1, 1, 1))};
    }
  }
  const Channel opaque = sampling::convert_channel<Channel>(1.0f);
  // Per column of the card: its tile's column, and its distance to the nearer side edge.
  std::vector<int> column_of(static_cast<std::size_t>(size.width));
  std::vector<double> side_distance(static_cast<std::size_t>(size.width));
  for (int x = 0; x < size.width; ++x) {
    column_of[static_cast<std::size_t>(x)] =
        std::min(kTestCardColumns - 1, x * kTestCardColumns / size.width);
    side_distance[static_cast<std::size_t>(x)] = std::min(x + 0.5, size.width - x - 0.5);
  }
  for (int y = 0; y < size.height; ++y) {
    const int row = std::min(kTestCardRows - 1, y * kTestCardRows / size.height);
    const TileColours* row_tiles = &tiles[static_cast<std::size_t>(row * kTestCardColumns)];
    const double row_distance = std::min(y + 0.5, size.height - y - 0.5);
    Pixel* out = card.row<Pixel>(y).data();
    for (int x = 0; x < size.width; ++x) {
      const TileColours& c = row_tiles[column_of[static_cast<std::size_t>(x)]];
      const CardTile& t = c.tile;
      const int tx = x - t.left;
      const int ty = y - t.top;
      Pixel pixel = c.colour;
      if (tx < t.line || ty < t.line || tx >= t.width - t.line || ty >= t.height - t.line) {
        pixel = c.border;
      } else if (InNumber(t, tx, ty)) {
        pixel = c.number;
      }
      // EdgeAlpha is exactly 1 from `edge` pixels inside on.
      const double distance = std::min(side_distance[static_cast<std::size_t>(x)], row_distance);
      pixel.alpha = distance >= edge ? opaque : sampling::convert_channel<Channel>(EdgeAlpha(distance, edge));
      out[x] = pixel;
    }
  }
}

}  // namespace

host::WorldBuffer MakeTestCard(ImageSize size, host::PixelDepth depth) {
  host::WorldBuffer card(size.width, size.height, depth);
  host::visit_depth(depth, [&]<typename Pixel>() { DrawCard<Pixel>(card, size); });
  return card;
}

}  // namespace fxhost
