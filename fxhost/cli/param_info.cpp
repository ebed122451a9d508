/*
 * Maps parameter types to their JSON names and converts fixed sliders between displayed values and
 * 16.16 fixed point. Out-of-range values are clamped to the int32 range.
 */
#include "fxhost/cli/param_info.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <utility>

namespace fxhost {
namespace {

constexpr std::array<std::pair<ParamType, std::string_view>, 6> kTypeNames{{
    {ParamType::kLayer, "layer"},
    {ParamType::kSlider, "slider"},
    {ParamType::kFixedSlider, "fixed_slider"},
    {ParamType::kFloatSlider, "float_slider"},
    {ParamType::kCheckbox, "checkbox"},
    {ParamType::kPopup, "popup"},
}};

}  // namespace

std::string_view ParamTypeName(ParamType type) {
  for (const auto& [t, name] : kTypeNames) {
    if (t == type) return name;
  }
  return "unknown";
}

std::int32_t ToFixed(double displayed) {
  // Worked: 1.5 gives 98304, and a percent of 100 gives 6553600, which is 0x640000.
  const double fixed = std::round(displayed * 65536.0);
  if (!(fixed > -2147483648.0)) return INT32_MIN;  // also NaN
  if (fixed > 2147483647.0) return INT32_MAX;
  return static_cast<std::int32_t>(fixed);
}

// FromFixed(98304) is 1.5, exact because every int32 fits a double.
double FromFixed(std::int32_t fixed) {
  return fixed / 65536.0;
}

}  // namespace fxhost
