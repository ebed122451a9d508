// The host function behind every callback and suite slot this host does not implement. The
// application fills every slot of the tables it hands out; so does this host: a slot it does not
// implement holds a function that passes the gate under the slot's name, so the call log shows
// `slot(not provided)` and a fault plan can name it, and then returns an error (an error code, a
// null pointer or zero, as the slot's return type allows). No slot is ever null.
//
//   constexpr PF_Sampling8Suite1 kSuite = {
//       HOST_NOT_PROVIDED(PF_Sampling8Suite1, nn_sample),
//       HOST_NOT_PROVIDED(PF_Sampling8Suite1, subpixel_sample),
//       .area_sample = area_sample_operation};
#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <type_traits>

#include "pf_host_interface.h"

namespace host {

// The result of a slot that is not provided, for slots that return an error code.
inline constexpr PF_Err kNotProvidedErr = PF_Err_INVALID_CALLBACK;

// Passes the gate under `slot` with the argument text "not provided".
void note_not_provided(std::string_view slot);

template <std::size_t N>
struct SlotName {
  char text[N];
  constexpr SlotName(const char (&name)[N]) { std::copy_n(name, N, text); }  // NOLINT: implicit on purpose
  constexpr std::string_view view() const { return {text, N - 1}; }
};

template <typename R>
R not_provided_result() {
  if constexpr (std::is_void_v<R>) {
    return;
  } else if constexpr (std::is_pointer_v<R> || std::is_floating_point_v<R>) {
    return R{};
  } else if constexpr (std::is_same_v<R, A_HandleSize>) {
    return 0;
  } else {
    return static_cast<R>(kNotProvidedErr);
  }
}

template <SlotName Name, typename F>
struct NotProvided;

template <SlotName Name, typename R, typename... Args>
struct NotProvided<Name, R (*)(Args...)> {
  static R call(Args...) {
    note_not_provided(Name.view());
    return not_provided_result<R>();
  }
};

template <SlotName Name, typename R, typename... Args>
struct NotProvided<Name, R (*)(Args..., ...)> {
  static R call(Args..., ...) {
    note_not_provided(Name.view());
    return not_provided_result<R>();
  }
};

template <SlotName Name, typename F>
inline constexpr F not_provided = &NotProvided<Name, F>::call;

}  // namespace host

// A designated initializer for slot `slot` of table type `Table`, holding the not-provided function.
#define HOST_NOT_PROVIDED(Table, slot) .slot = ::host::not_provided<#slot, decltype(Table::slot)>
