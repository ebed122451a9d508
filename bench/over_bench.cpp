// Part of render_bench: a 1920x1080 block (a quarter of a 4K frame) drawn on top of the output
// with the "over" operator, in each depth, as the gap image is drawn over the sliding tile:
//   over8|over16|overF/baseline  restoring the output block (a copy of its rows);
//   .../pixels                   that, then the operator pixel by pixel (the plain drawing);
//   .../rows                     that, then CompositeRow (the drawing the composition uses).
// The output's left half is transparent black (the render's fill: the early return), its right
// half and the drawn block partly transparent pictures (alphas 128 to 255: the general case).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

#include "render/pixels/composite_over_row.h"

namespace {

constexpr int32_t kWidth = 1920;
constexpr int32_t kHeight = 1080;

template <typename Pixel>
Pixel InDepth(int a, int r, int g, int b) {
  if constexpr (std::is_same_v<Pixel, PF_PixelFloat>) {
    return Pixel{a / 255.0f, r / 255.0f, g / 255.0f, b / 255.0f};
  } else if constexpr (std::is_same_v<Pixel, PF_Pixel16>) {
    const auto c = [](int v) { return static_cast<A_u_short>((v * 32768 + 127) / 255); };
    return Pixel{c(a), c(r), c(g), c(b)};
  } else {
    return Pixel{static_cast<A_u_char>(a), static_cast<A_u_char>(r), static_cast<A_u_char>(g),
                 static_cast<A_u_char>(b)};
  }
}

template <typename Pixel>
struct OverBlock {
  std::vector<Pixel> source, pristine, output;
  OverBlock() : source(kWidth * kHeight), pristine(kWidth * kHeight), output(kWidth * kHeight) {
    for (int32_t y = 0; y < kHeight; ++y) {
      for (int32_t x = 0; x < kWidth; ++x) {
        source[y * kWidth + x] =
            InDepth<Pixel>(128 + (x + y + 77) % 128, x % 256, (y + 77) % 256, (x ^ y) % 256);
        pristine[y * kWidth + x] =
            x < kWidth / 2 ? Pixel{} : InDepth<Pixel>(128 + (x + y) % 128, y % 256, x % 256, 9);
      }
    }
  }
  void Restore() { std::memcpy(output.data(), pristine.data(), output.size() * sizeof(Pixel)); }
};

enum class Drawing { kNone, kPixels, kRows };

template <typename Pixel, Drawing drawing>
void DrawOver(benchmark::State& state) {
  OverBlock<Pixel> block;
  for (auto _ : state) {
    block.Restore();
    for (int32_t y = 0; y < kHeight && drawing != Drawing::kNone; ++y) {
      Pixel* to = block.output.data() + y * kWidth;
      const Pixel* from = block.source.data() + y * kWidth;
      if constexpr (drawing == Drawing::kRows) {
        CompositeRow<OverSide::kSourceOnTop>(to, from, kWidth, from[kWidth - 1], 0);
      } else {
        for (int32_t x = 0; x < kWidth; ++x) CompositePixel<OverSide::kSourceOnTop>(to[x], from[x]);
      }
    }
    benchmark::ClobberMemory();
  }
}

}  // namespace

BENCHMARK(DrawOver<PF_Pixel, Drawing::kNone>)->Name("over8/baseline")->Unit(benchmark::kMillisecond);
BENCHMARK(DrawOver<PF_Pixel, Drawing::kPixels>)->Name("over8/pixels")->Unit(benchmark::kMillisecond);
BENCHMARK(DrawOver<PF_Pixel, Drawing::kRows>)->Name("over8/rows")->Unit(benchmark::kMillisecond);
BENCHMARK(DrawOver<PF_Pixel16, Drawing::kNone>)->Name("over16/baseline")->Unit(benchmark::kMillisecond);
BENCHMARK(DrawOver<PF_Pixel16, Drawing::kPixels>)->Name("over16/pixels")->Unit(benchmark::kMillisecond);
BENCHMARK(DrawOver<PF_Pixel16, Drawing::kRows>)->Name("over16/rows")->Unit(benchmark::kMillisecond);
BENCHMARK(DrawOver<PF_PixelFloat, Drawing::kNone>)->Name("overF/baseline")->Unit(benchmark::kMillisecond);
BENCHMARK(DrawOver<PF_PixelFloat, Drawing::kPixels>)->Name("overF/pixels")->Unit(benchmark::kMillisecond);
BENCHMARK(DrawOver<PF_PixelFloat, Drawing::kRows>)->Name("overF/rows")->Unit(benchmark::kMillisecond);
