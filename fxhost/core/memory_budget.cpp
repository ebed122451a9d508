/*
 * Turns a --max-memory text into bytes, estimates the bytes of pictures and frames, and refuses
 * work that would exceed the budget with a MemoryBudgetError naming both sizes. JobsWithinBudget
 * first has CheckMemory require that one frame plus the shared bytes fit, then divides what is
 * left by the frame size to cap how many frames run at once. PhysicalMemory feeds
 * DefaultMemoryBudget, and FormatBytes writes sizes for the messages.
 */
#include "fxhost/core/memory_budget.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <utility>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace fxhost {
namespace {

constexpr std::uint64_t kGiB = 1ULL << 30;

// Adds without wrapping: a sum past the top clamps to kNoMemoryLimit, so a huge shared size cannot
// wrap round to a small total that CheckMemory would accept.
std::uint64_t Saturated(std::uint64_t a, std::uint64_t b) {
  return a > kNoMemoryLimit - b ? kNoMemoryLimit : a + b;
}

}  // namespace

std::uint64_t PhysicalMemory() {
#ifdef _WIN32
  MEMORYSTATUSEX status{};
  status.dwLength = sizeof status;
  // A failed query gives 0, which DefaultMemoryBudget reads as unknown.
  return GlobalMemoryStatusEx(&status) ? status.ullTotalPhys : 0;
#else
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long page_size = sysconf(_SC_PAGESIZE);
  // sysconf gives -1 when it cannot tell, so any non-positive answer is reported as 0.
  if (pages <= 0 || page_size <= 0) return 0;
  return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(page_size);
#endif
}

std::uint64_t DefaultMemoryBudget() {
  const std::uint64_t physical = PhysicalMemory();
  // For example, 16 GiB of physical memory gives an 8 GiB budget.
  return physical > 0 ? physical / 2 : 4 * kGiB;
}

std::uint64_t ParseMemorySize(std::string_view text) {
  const std::string context = "--max-memory \"" + std::string(text) + "\": ";
  std::string_view unit = text;
  std::size_t digits = 0;
  // Takes the leading run of digits and dots, which from_chars must consume whole, so "1.2.3" and
  // "-5" are refused.
  while (digits < text.size() &&
         (std::isdigit(static_cast<unsigned char>(text[digits])) || text[digits] == '.'))
    ++digits;
  double number = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + digits, number);
  if (digits == 0 || ec != std::errc() || end != text.data() + digits)
    throw InputError(context + "expected a size such as 8G, 512M or 1500000 (bytes)");
  unit.remove_prefix(digits);
  while (!unit.empty() && unit.front() == ' ') unit.remove_prefix(1);

  constexpr std::array<std::pair<char, int>, 5> kUnits{
      {{'B', 0}, {'K', 10}, {'M', 20}, {'G', 30}, {'T', 40}}};
  int shift = 0;
  // The unit letter may be in either case. After K, M, G or T an optional B or iB may follow, but
  // B must stand alone.
  if (!unit.empty()) {
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(unit.front())));
    const auto found =
        std::find_if(kUnits.begin(), kUnits.end(), [letter](const auto& u) { return u.first == letter; });
    std::string_view rest = unit.substr(1);
    if (found == kUnits.end() ||
        (found->first == 'B' ? !rest.empty()
                             : !(rest.empty() || rest == "B" || rest == "b" || rest == "iB" || rest == "ib")))
      throw InputError(context + "unknown unit \"" + std::string(unit) +
                       "\" (K, M, G or T, or none for bytes)");
    shift = found->second;
  }
  // ldexp scales by a power of two: "1.5G" gives 1.5 x 2^30 = 1610612736 bytes, and the cast drops
  // any fraction of a byte.
  const double bytes = std::ldexp(number, shift);
  // Zero and amounts under one byte, such as "0.5", are refused.
  if (!(bytes >= 1)) throw InputError(context + "the budget must be at least one byte");
  // The limit is checked before the cast, so the conversion to uint64 stays in range.
  if (bytes > std::ldexp(1.0, 63)) throw InputError(context + "more than any machine has");
  return static_cast<std::uint64_t>(bytes);
}

std::string FormatBytes(std::uint64_t bytes) {
  if (bytes < 1024) return std::to_string(bytes) + " bytes";
  constexpr std::array<const char*, 5> kNames{"KiB", "MiB", "GiB", "TiB", "PiB"};
  // Here bytes is at least 1024. For example, 1572864 gives 1536, then 1.5, printed as "1.5 MiB".
  // The loop stops at PiB, so larger sizes print as many PiB.
  double value = static_cast<double>(bytes) / 1024;
  std::size_t unit = 0;
  while (value >= 1024 && unit + 1 < kNames.size()) {
    value /= 1024;
    ++unit;
  }
  char text[48];
  std::snprintf(text, sizeof text, "%.1f %s", value, kNames[unit]);
  return text;
}

std::uint64_t PixelBytes(host::PixelDepth depth) {
  return host::bytes_per_pixel(depth);
}

std::uint64_t PictureBytes(int width, int height, host::PixelDepth depth) {
  // A negative width or height counts as zero.
  return static_cast<std::uint64_t>(std::max(width, 0)) * static_cast<std::uint64_t>(std::max(height, 0)) *
         PixelBytes(depth);
}

std::uint64_t FrameBytes(int width, int height, host::PixelDepth depth) {
  return 4 * PictureBytes(width, height, depth);
}

void CheckMemory(std::uint64_t bytes, std::uint64_t budget, std::string_view what) {
  if (bytes <= budget) return;
  throw MemoryBudgetError(std::string(what) + " needs " + FormatBytes(bytes) +
                          ", more than the memory budget of " + FormatBytes(budget) + " (--max-memory)");
}

int JobsWithinBudget(std::uint64_t budget, std::uint64_t shared, std::uint64_t frame, int jobs,
                     std::string_view what) {
  CheckMemory(Saturated(shared, frame), budget, what);
  // Once CheckMemory has passed, shared + frame is within the budget, so budget - shared cannot
  // underflow. For example, a budget of 10 GiB, shared 1 GiB and frames of 2 GiB fit 4 frames.
  const std::uint64_t fit = frame == 0 ? static_cast<std::uint64_t>(jobs) : (budget - shared) / frame;
  // The count is kept between 1 and jobs, and a jobs of zero or less counts as 1.
  return static_cast<int>(std::clamp<std::uint64_t>(fit, 1, static_cast<std::uint64_t>(std::max(jobs, 1))));
}

}  // namespace fxhost
