/*
 * Exercises the host's pixel buffer: how each depth lays out rows with padding, how typed access
 * checks pixel type and coordinates, and how the host recognises a world record only while its
 * buffer lives and is registered with the session current on the thread. Most tests pair a
 * WorldBuffer with a HandedOut helper, which opens a Session and a CallScope and registers the
 * buffer. Look-ups such as find_pixel_format, find_depth and fill_world then judge copies of the
 * record against that registry. Size checks, eight-bit colour conversion to the deeper depths and
 * the fill paths are compared with values each test computes plainly.
 */
#include "host/world_buffer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <ostream>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

#include "host/known_worlds.h"
#include "host/session.h"

// Pixel records are plain C structs of the global namespace; comparison and printing for tests.
template <typename Pixel>
bool SameChannels(const Pixel& a, const Pixel& b) {
  // Channels are compared one by one by name, so the same template serves all three pixel record
  // types, whose channel types differ.
  return a.alpha == b.alpha && a.red == b.red && a.green == b.green && a.blue == b.blue;
}
template <typename Pixel>
std::ostream& PrintChannels(std::ostream& out, const Pixel& p) {
  // Unary plus promotes 8-bit channels to int so they print as numbers rather than characters;
  // 16-bit and float channels print as they are.
  return out << "{" << +p.alpha << ", " << +p.red << ", " << +p.green << ", " << +p.blue << "}";
}
// Declared at global scope beside the pixel types, so gtest's EXPECT_EQ finds them by
// argument-dependent lookup from inside namespace host.
bool operator==(const PF_Pixel& a, const PF_Pixel& b) {
  return SameChannels(a, b);
}
bool operator==(const PF_Pixel16& a, const PF_Pixel16& b) {
  return SameChannels(a, b);
}
bool operator==(const PF_PixelFloat& a, const PF_PixelFloat& b) {
  return SameChannels(a, b);
}
// Lets gtest print a pixel in failure messages as {alpha, red, green, blue}.
std::ostream& operator<<(std::ostream& out, const PF_Pixel& p) {
  return PrintChannels(out, p);
}
std::ostream& operator<<(std::ostream& out, const PF_Pixel16& p) {
  return PrintChannels(out, p);
}
std::ostream& operator<<(std::ostream& out, const PF_PixelFloat& p) {
  return PrintChannels(out, p);
}

namespace host {
namespace {

// All three depths, for tests that run the same checks on each.
const PixelDepth kDepths[] = {PixelDepth::k8Bit, PixelDepth::k16Bit, PixelDepth::kFloat};

// A session current on this thread, whose registry knows the worlds a test hands out: how the
// host's look-ups (known_worlds.h) see them in a call.
class HandedOut {
 public:
  // The returned Registration keeps the world known to the registry; callers hold it for as long
  // as look-ups should find the world, and resetting it withdraws the world.
  WorldRegistry::Registration Add(const WorldBuffer& world) { return session_.worlds().add(world); }

 private:
  // Declared before scope_, so the session exists when the CallScope is built from it and, members
  // being destroyed in reverse order, outlives it.
  Session session_;
  // Keeps session_ current on this thread while the helper lives, so look-ups during the test
  // consult its registry.
  CallScope scope_{session_, nullptr};
};

// Scans rowbytes * height bytes, padding included, so a buffer counts as zero only if its padding
// is zero too.
bool AllBytesZero(const WorldBuffer& buffer) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(buffer.world().data);
  // Widened to size_t before multiplying, so the product of rowbytes and height cannot overflow
  // A_long.
  const std::size_t size = static_cast<std::size_t>(buffer.rowbytes()) * buffer.height();
  for (std::size_t i = 0; i < size; ++i) {
    if (bytes[i] != 0) return false;
  }
  return true;
}

TEST(WorldBuffer, DescribesItsPixelsInEachDepthWithPadding) {
  struct Case {
    PixelDepth depth;
    A_long padding;
    A_long bytes_per_pixel;
    PF_PixelFormat format;
    PF_WorldFlags flags;
  };
  const Case cases[] = {
      {PixelDepth::k8Bit, 0, 4, PF_PixelFormat_ARGB32, PF_WorldFlag_WRITEABLE},
      {PixelDepth::k8Bit, 3, 4, PF_PixelFormat_ARGB32, PF_WorldFlag_WRITEABLE},
      {PixelDepth::k16Bit, 0, 8, PF_PixelFormat_ARGB64, PF_WorldFlag_WRITEABLE | PF_WorldFlag_DEEP},
      {PixelDepth::k16Bit, 1, 8, PF_PixelFormat_ARGB64, PF_WorldFlag_WRITEABLE | PF_WorldFlag_DEEP},
      {PixelDepth::kFloat, 0, 16, PF_PixelFormat_ARGB128, PF_WorldFlag_WRITEABLE},
      {PixelDepth::kFloat, 5, 16, PF_PixelFormat_ARGB128, PF_WorldFlag_WRITEABLE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "depth " << static_cast<int>(c.depth) << " padding " << c.padding);
    // A 7 x 5 world; rowbytes is (width + padding) * bytes per pixel, e.g. 8-bit with padding 3
    // gives (7 + 3) * 4 = 40.
    WorldBuffer buffer(7, 5, c.depth, c.padding);
    HandedOut handed_out;
    // Registered so that find_pixel_format below recognises the world record.
    const auto registration = handed_out.Add(buffer);
    const PF_EffectWorld& world = buffer.world();
    EXPECT_EQ(world.width, 7);
    EXPECT_EQ(world.height, 5);
    EXPECT_EQ(world.rowbytes, (7 + c.padding) * c.bytes_per_pixel);
    // Among these cases only 16-bit carries PF_WorldFlag_DEEP; float worlds are told apart by
    // their pixel format instead.
    EXPECT_EQ(world.world_flags, c.flags);
    EXPECT_EQ(world.extent_hint.left, 0);
    EXPECT_EQ(world.extent_hint.top, 0);
    EXPECT_EQ(world.extent_hint.right, 7);
    EXPECT_EQ(world.extent_hint.bottom, 5);
    EXPECT_EQ(buffer.pixel_format(), c.format);
    EXPECT_EQ(find_pixel_format(world), c.format);
    EXPECT_EQ(depth_of_pixel_format(c.format), c.depth);
    ASSERT_NE(world.data, nullptr);
    // New pixel memory, padding included, starts zeroed.
    EXPECT_TRUE(AllBytesZero(buffer));

    // Pixel (x, y) lies at byte y * rowbytes + x * bytes per pixel, and the last pixel of the last
    // row (padding included) is inside the allocation (checked by the address sanitizer).
    const auto* base = reinterpret_cast<const std::byte*>(world.data);
    // Byte distance from the start of the data, used to check where pixel (6, 4) lies.
    const auto offset = [&](const void* p) { return reinterpret_cast<const std::byte*>(p) - base; };
    switch (c.depth) {
      case PixelDepth::k8Bit:
        EXPECT_EQ(offset(&buffer.at<PF_Pixel>(6, 4)), 4 * world.rowbytes + 6 * 4);
        // padded_row spans width plus padding, so back() is the last padding pixel of the last
        // row, the highest address the allocation must cover; row() spans only the 7 visible
        // pixels.
        buffer.padded_row<PF_Pixel>(4).back().alpha = 1;
        EXPECT_EQ(buffer.row<PF_Pixel>(2).size(), 7u);
        break;
      case PixelDepth::k16Bit:
        EXPECT_EQ(offset(&buffer.at<PF_Pixel16>(6, 4)), 4 * world.rowbytes + 6 * 8);
        buffer.padded_row<PF_Pixel16>(4).back().alpha = 1;
        EXPECT_EQ(buffer.row<PF_Pixel16>(2).size(), 7u);
        break;
      case PixelDepth::kFloat:
        EXPECT_EQ(offset(&buffer.at<PF_PixelFloat>(6, 4)), 4 * world.rowbytes + 6 * 16);
        buffer.padded_row<PF_PixelFloat>(4).back().alpha = 1;
        EXPECT_EQ(buffer.row<PF_PixelFloat>(2).size(), 7u);
        break;
    }
  }
}

TEST(WorldBuffer, TypedAccessRefusesWrongTypeAndOutsideCoordinates) {
  // A 16-bit world of 3 x 2: asking for 8-bit or float pixels throws logic_error, x = 3 or -1 and
  // row 2 throw out_of_range, and (2, 1) is the last valid pixel.
  WorldBuffer buffer(3, 2, PixelDepth::k16Bit);
  EXPECT_THROW(buffer.at<PF_Pixel>(0, 0), std::logic_error);
  EXPECT_THROW(buffer.row<PF_PixelFloat>(0), std::logic_error);
  EXPECT_THROW(buffer.at<PF_Pixel16>(3, 0), std::out_of_range);
  EXPECT_THROW(buffer.at<PF_Pixel16>(-1, 0), std::out_of_range);
  EXPECT_THROW(buffer.row<PF_Pixel16>(2), std::out_of_range);
  EXPECT_NO_THROW(buffer.at<PF_Pixel16>(2, 1));
}

TEST(WorldBuffer, RecognisesOnlyRecordsOfLiveWorldsItHandedOut) {
  HandedOut handed_out;
  // Held in an optional so the test can later move out of it and inspect the moved-from buffer.
  std::optional<WorldBuffer> buffer(std::in_place, 4, 4, PixelDepth::kFloat, 2);
  // A plain copy of the record; the look-ups below judge records by their fields, not by their
  // address.
  const PF_EffectWorld copy = buffer->world();
  EXPECT_EQ(find_pixel_format(copy), PF_PixelFormat_INVALID);  // not handed out
  std::optional<WorldRegistry::Registration> registration(handed_out.Add(*buffer));
  EXPECT_EQ(find_pixel_format(copy), PF_PixelFormat_ARGB128);

  // A record that no longer matches the world exactly is refused, so the host never writes
  // through a width, stride or pointer the plug-in changed.
  PF_EffectWorld wider = copy;
  wider.width = 6;
  PF_EffectWorld shorter_stride = copy;
  // A float pixel is 16 bytes, so this shortens the stride by exactly one pixel.
  shorter_stride.rowbytes -= 16;
  PF_EffectWorld moved_data = copy;
  moved_data.data += 1;
  PF_EffectWorld no_identity = copy;
  // Clearing platform_ref alone is enough to make the record unrecognised.
  no_identity.platform_ref = nullptr;
  EXPECT_TRUE(buffer->describes(copy));
  // An all-zero record is refused as well.
  for (const PF_EffectWorld& changed : {wider, shorter_stride, moved_data, no_identity, PF_EffectWorld{}}) {
    EXPECT_EQ(find_pixel_format(changed), PF_PixelFormat_INVALID);
    EXPECT_FALSE(buffer->describes(changed));
  }
  // Outside any call no record counts; once its registration ends, neither does the world's.
  {
    // Inside this block look-ups consult the other session, which never registered the world, so
    // the copy is not found.
    Session elsewhere;
    CallScope other_session(elsewhere, nullptr);
    EXPECT_EQ(find_pixel_format(copy), PF_PixelFormat_INVALID);
  }
  // Ending the registration withdraws the world even though the buffer still lives.
  registration.reset();
  EXPECT_EQ(find_pixel_format(copy), PF_PixelFormat_INVALID);

  // Moving keeps the pixels and the identity; the moved-from record describes nothing.
  WorldBuffer moved = std::move(*buffer);
  EXPECT_EQ(moved.world().data, copy.data);
  EXPECT_TRUE(moved.describes(copy));
  EXPECT_FALSE(buffer->describes(copy));
  // Not even its own current record is one it describes.
  EXPECT_FALSE(buffer->describes(buffer->world()));
  const auto moved_registration = handed_out.Add(moved);
  EXPECT_EQ(find_pixel_format(copy), PF_PixelFormat_ARGB128);
  EXPECT_EQ(find_pixel_format(buffer->world()), PF_PixelFormat_INVALID);

  // Assigning over a world retires it.
  WorldBuffer target(2, 2, PixelDepth::k8Bit);
  const PF_EffectWorld retired = target.world();
  // buffer was already moved from, so target receives an empty buffer; what matters is that
  // target's previous world is no longer described.
  target = std::move(buffer.value());
  EXPECT_FALSE(target.describes(retired));
}

TEST(WorldBuffer, ZeroSizedWorldsHaveValidRecordsAndNoPixels) {
  const struct { A_long width, height, padding; } sizes[] = {{0, 0, 0}, {0, 3, 0}, {3, 0, 0}, {0, 3, 2}};
  for (PixelDepth depth : kDepths) {
    for (const auto& size : sizes) {
      WorldBuffer buffer(size.width, size.height, depth, size.padding);
      HandedOut handed_out;
      const auto registration = handed_out.Add(buffer);
      PF_EffectWorld& world = buffer.world();
      // No pixels means no allocation, so data is null while width, height and rowbytes keep their
      // values, e.g. width 0 with padding 2 still gives rowbytes of 2 pixels.
      EXPECT_EQ(world.data, nullptr);
      EXPECT_EQ(world.width, size.width);
      EXPECT_EQ(world.height, size.height);
      EXPECT_EQ(world.rowbytes, static_cast<A_long>((size.width + size.padding) * bytes_per_pixel(depth)));
      EXPECT_EQ(find_pixel_format(world), pixel_format_of(depth));
      const PF_Pixel white{255, 255, 255, 255};
      // Both filling paths must succeed on a world with nothing to write.
      buffer.fill(white);
      EXPECT_EQ(fill_world(&white, nullptr, &world), PF_Err_NONE);
    }
  }
}

TEST(WorldBuffer, RefusesNegativeAndOversizedWorlds) {
  constexpr A_long kMax = std::numeric_limits<A_long>::max();
  const struct {
    A_long width, height, padding;
    PixelDepth depth;
    PF_Err expected;
  } cases[] = {
      {-1, 4, 0, PixelDepth::k8Bit, PF_Err_BAD_CALLBACK_PARAM},
      {4, -1, 0, PixelDepth::k8Bit, PF_Err_BAD_CALLBACK_PARAM},
      {4, 4, -1, PixelDepth::k8Bit, PF_Err_BAD_CALLBACK_PARAM},
      {std::numeric_limits<A_long>::min(), 1, 0, PixelDepth::kFloat, PF_Err_BAD_CALLBACK_PARAM},
      // Row bytes beyond A_long, by width alone and by width plus padding.
      {kMax / 4 + 1, 1, 0, PixelDepth::k8Bit, PF_Err_OUT_OF_MEMORY},
      {kMax, 1, kMax, PixelDepth::k8Bit, PF_Err_OUT_OF_MEMORY},
      {kMax / 16, 0, 1, PixelDepth::kFloat, PF_Err_OUT_OF_MEMORY},
      // Pixel data beyond the host's limit, refused before any allocation.
      {65536, 65536, 0, PixelDepth::k8Bit, PF_Err_OUT_OF_MEMORY},
      {16384, 16385, 0, PixelDepth::kFloat, PF_Err_OUT_OF_MEMORY},
      {kMax / 16, kMax, 0, PixelDepth::kFloat, PF_Err_OUT_OF_MEMORY},
  };
  // Each case is checked twice: check_world_size reports the error code, and the constructor
  // throws a WorldSizeError carrying the same code.
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height << " + " << c.padding);
    EXPECT_EQ(check_world_size(c.width, c.height, c.depth, c.padding), c.expected);
    try {
      WorldBuffer buffer(c.width, c.height, c.depth, c.padding);
      // Reached only if the constructor accepted the size.
      ADD_FAILURE() << "size accepted";
    } catch (const WorldSizeError& error) {
      EXPECT_EQ(error.error(), c.expected);
    }
  }
  // The largest world the host makes is still accepted (not allocated here).
  EXPECT_EQ(check_world_size(16384, 16384, PixelDepth::kFloat), PF_Err_NONE);
  // Width kMax / 16 - 1 plus padding 1 gives rowbytes (kMax / 16) * 16, which fits, whereas width
  // kMax / 16 with padding 1 above overflows; height 0 keeps the pixel data at zero bytes.
  EXPECT_EQ(check_world_size(kMax / 16 - 1, 0, PixelDepth::kFloat, 1), PF_Err_NONE);
}

TEST(WorldBuffer, ConvertsAnEightBitColourToDeeperDepths) {
  const struct {
    A_u_char value;
    A_u_short deep;  // round(value * 32768 / 255)
  } cases[] = {{0, 0}, {1, 129}, {2, 257}, {127, 16320}, {128, 16448}, {254, 32639}, {255, 32768}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.value));
    const PF_Pixel color{c.value, c.value, c.value, c.value};
    // Rounded to nearest, e.g. 128 * 32768 / 255 = 16448.25 gives 16448, and 1 gives 128.50, which
    // rounds to 129.
    const PF_Pixel16 deep = to_pixel16(color);
    EXPECT_EQ(deep, (PF_Pixel16{c.deep, c.deep, c.deep, c.deep}));
    // The float expectation is computed in double and then narrowed to float.
    const float f = static_cast<float>(c.value / 255.0);
    EXPECT_EQ(to_pixel_float(color), (PF_PixelFloat{f, f, f, f}));
  }
  // Channels convert separately and keep their order.
  EXPECT_EQ(to_pixel16(PF_Pixel{255, 0, 128, 1}), (PF_Pixel16{32768, 0, 16448, 129}));
  EXPECT_EQ(to_pixel_float(PF_Pixel{255, 0, 51, 255}), (PF_PixelFloat{1.0f, 0.0f, 0.2f, 1.0f}));
}

// Fills a 4 x 3 world with padding 2 in one colour and then a rectangle that reaches past the
// right and bottom edges in another; checks every pixel and that the padding stays zero.
template <typename Pixel>
void CheckRectangleFill(PixelDepth depth) {
  // Width 4 with padding 2 gives padded rows of 6 pixels; x = 4 and 5 are padding.
  WorldBuffer buffer(4, 3, depth, 2);
  HandedOut handed_out;
  const auto registration = handed_out.Add(buffer);
  const PF_Pixel base{255, 10, 20, 30};
  const PF_Pixel top{128, 200, 100, 0};
  buffer.fill(base);
  // The rectangle is {left, top, right, bottom}, so {1, 1, 10, 10} covers x >= 1 and y >= 1 once
  // clipped to the 4 x 3 world.
  const PF_Rect rect{1, 1, 10, 10};
  ASSERT_EQ(fill_world(&top, &rect, &buffer.world()), PF_Err_NONE);
  // Empty, inverted and outside rectangles write nothing.
  const PF_Rect nothing[] = {{2, 2, 2, 3}, {3, 2, 1, 0}, {-5, -5, 0, 0}, {4, 0, 9, 3}};
  // Each is empty after clipping: zero width, inverted, wholly above and left, or starting at x =
  // 4, the width.
  for (const PF_Rect& r : nothing) buffer.fill(PF_Pixel{1, 1, 1, 1}, &r);

  // Expected values come from to_pixel16 and to_pixel_float, so the fill must convert exactly as
  // they do.
  const auto expected = [](const PF_Pixel& c) {
    if constexpr (std::is_same_v<Pixel, PF_Pixel>) return c;
    if constexpr (std::is_same_v<Pixel, PF_Pixel16>) return to_pixel16(c);
    if constexpr (std::is_same_v<Pixel, PF_PixelFloat>) return to_pixel_float(c);
  };
  for (A_long y = 0; y < 3; ++y) {
    const std::span<Pixel> row = buffer.padded_row<Pixel>(y);
    for (A_long x = 0; x < 6; ++x) {
      SCOPED_TRACE(::testing::Message() << x << ", " << y);
      if (x >= 4) {
        // Padding is never written, so it stays zero.
        EXPECT_EQ(row[x], Pixel{});
      } else {
        EXPECT_EQ(row[x], expected(x >= 1 && y >= 1 ? top : base));
      }
    }
  }
}

TEST(WorldBuffer, FillsRectanglesClippedToTheWorldInEachDepth) {
  CheckRectangleFill<PF_Pixel>(PixelDepth::k8Bit);
  CheckRectangleFill<PF_Pixel16>(PixelDepth::k16Bit);
  CheckRectangleFill<PF_PixelFloat>(PixelDepth::kFloat);
}

// Every fill (memset for a value of one repeated byte, a first row copied for any other) against a
// plain pixel-by-pixel fill: whole worlds and rectangles, with and without row padding, each depth.
template <typename Pixel>
void CheckFillAgainstPlainFill(PixelDepth depth) {
  const auto converted = [](const PF_Pixel& c) {
    if constexpr (std::is_same_v<Pixel, PF_Pixel>) return c;
    if constexpr (std::is_same_v<Pixel, PF_Pixel16>) return to_pixel16(c);
    if constexpr (std::is_same_v<Pixel, PF_PixelFloat>) return to_pixel_float(c);
  };
  // All-zero is one repeated byte in every depth; in 8-bit so are 255 and 7, while the last colour
  // has four different channels.
  const PF_Pixel colours[] = {{0, 0, 0, 0}, {255, 255, 255, 255}, {7, 7, 7, 7}, {255, 1, 128, 254}};
  const PF_Rect whole{0, 0, 7, 5};
  // The whole world, a full-width band of rows, a column band, a rectangle reaching past the left
  // and bottom edges, and the single last pixel.
  const PF_Rect rects[] = {whole, {0, 1, 7, 4}, {2, 0, 5, 5}, {-3, 2, 4, 99}, {6, 4, 7, 5}};
  for (A_long padding : {0, 3}) {
    for (const PF_Pixel& colour : colours) {
      for (const PF_Rect& rect : rects) {
        SCOPED_TRACE(::testing::Message()
                     << "padding " << padding << " colour " << int(colour.alpha) << "," << int(colour.red)
                     << " rect " << rect.left << "," << rect.top << "," << rect.right << "," << rect.bottom);
        WorldBuffer world(7, 5, depth, padding);
        // A background unlike every test colour, so any pixel the rectangle fill misses or wrongly
        // covers stands out.
        world.fill(PF_Pixel{9, 8, 7, 6});
        world.fill(colour, &rect);
        for (A_long y = 0; y < 5; ++y) {
          const std::span<Pixel> row = world.padded_row<Pixel>(y);
          for (A_long x = 0; x < 7 + padding; ++x) {
            const bool inside = x < 7 && x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
            const Pixel expected = x >= 7 ? Pixel{} : converted(inside ? colour : PF_Pixel{9, 8, 7, 6});
            // memcmp makes float results match bit for bit, down to the sign of zero.
            ASSERT_EQ(std::memcmp(&row[x], &expected, sizeof(Pixel)), 0) << x << ", " << y;
          }
        }
      }
    }
  }
}

TEST(WorldBuffer, FillsGiveThePlainFillsBytes) {
  CheckFillAgainstPlainFill<PF_Pixel>(PixelDepth::k8Bit);
  CheckFillAgainstPlainFill<PF_Pixel16>(PixelDepth::k16Bit);
  CheckFillAgainstPlainFill<PF_PixelFloat>(PixelDepth::kFloat);
}

TEST(WorldBuffer, AWorldFoundOnceIsNotFoundAfterItIsGone) {
  // A record of a world that is gone describes nothing, even when a new world takes its place at
  // the same addresses.
  HandedOut handed_out;
  auto first = std::make_unique<WorldBuffer>(3, 3, PixelDepth::k8Bit);
  auto first_registration = std::make_optional(handed_out.Add(*first));
  const PF_EffectWorld record = first->world();
  ASSERT_EQ(find_depth(record), PixelDepth::k8Bit);
  first_registration.reset();
  first.reset();
  // With both the registration and the buffer gone, the record's depth is no longer found.
  EXPECT_EQ(find_depth(record), std::nullopt);
  const PF_Pixel colour{255, 1, 2, 3};
  PF_EffectWorld stale = record;
  // fill_world refuses the stale record rather than writing through its pointer.
  EXPECT_EQ(fill_world(&colour, nullptr, &stale), PF_Err_BAD_CALLBACK_PARAM);

  WorldBuffer second(3, 3, PixelDepth::k16Bit);
  const auto second_registration = handed_out.Add(second);
  EXPECT_EQ(find_depth(second.world()), PixelDepth::k16Bit);
  // The allocator need not reuse the addresses, so this check applies only when it does.
  if (second.world().platform_ref == record.platform_ref && second.world().data == record.data) {
    EXPECT_EQ(find_depth(record), std::nullopt);  // same addresses, another row size: not that world
  }
}

TEST(WorldBuffer, FillCallbackRefusesWhatItCannotVouchFor) {
  WorldBuffer buffer(2, 2, PixelDepth::k8Bit);
  HandedOut handed_out;
  const auto registration = handed_out.Add(buffer);
  const PF_Pixel color{255, 1, 2, 3};
  PF_EffectWorld copy = buffer.world();
  EXPECT_EQ(fill_world(&color, nullptr, &copy), PF_Err_NONE);  // a copy of the record is the same world
  EXPECT_EQ(buffer.at<PF_Pixel>(1, 1), color);

  // Zeroed again so that AllBytesZero below shows none of the refused calls wrote anything.
  buffer.fill(PF_Pixel{});
  PF_EffectWorld widened = buffer.world();
  widened.width = 100;
  std::vector<PF_Pixel> foreign(4);
  PF_EffectWorld hand_made{};
  hand_made.data = foreign.data();
  hand_made.width = hand_made.height = 2;
  hand_made.rowbytes = 8;
  // A null colour, a null world, a widened record and a record never handed out each give
  // PF_Err_BAD_CALLBACK_PARAM.
  EXPECT_EQ(fill_world(nullptr, nullptr, &buffer.world()), PF_Err_BAD_CALLBACK_PARAM);
  EXPECT_EQ(fill_world(&color, nullptr, nullptr), PF_Err_BAD_CALLBACK_PARAM);
  EXPECT_EQ(fill_world(&color, nullptr, &widened), PF_Err_BAD_CALLBACK_PARAM);
  // hand_made looks like a 2 x 2 8-bit world over memory the test owns, but it was never
  // registered.
  EXPECT_EQ(fill_world(&color, nullptr, &hand_made), PF_Err_BAD_CALLBACK_PARAM);
  EXPECT_TRUE(AllBytesZero(buffer));
  // The memory behind the refused record is left untouched.
  EXPECT_EQ(foreign[0], PF_Pixel{});
}

}  // namespace
}  // namespace host
