/*
 * Keeps the declared parameter definitions in a deque guarded by one mutex, each with a constant
 * or sorted keyframes, and a revision counter that note_change raises on each real change. declare
 * copies a definition and its strings; set_value, set_keyframes and touch change a parameter and
 * stamp changed_at; value_at interpolates; checkout copies a definition and writes its value at a
 * time into it. The private get overloads expect the lock to be held already, so every public
 * method locks first and then calls them.
 */
#include "host/param_store.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace host {

namespace {

// The input layer type plus five value types; declare refuses any other type before storing
// anything.
bool known_type(PF_ParamType type) {
  switch (type) {
    case PF_Param_LAYER:
    case PF_Param_SLIDER:
    case PF_Param_FIX_SLIDER:
    case PF_Param_CHECKBOX:
    case PF_Param_POPUP:
    case PF_Param_FLOAT_SLIDER:
      return true;
    default:
      return false;
  }
}

bool holds_between_keys(PF_ParamType type) {
  return type == PF_Param_POPUP || type == PF_Param_CHECKBOX;
}

// Expects a non-empty list sorted by time: value_at calls it only with keys, and set_keyframes
// sorts them. upper_bound finds the first key after `seconds`. For example, keys (0 s, 10) and (2
// s, 30) at 0.5 s give 10 + 20 * 0.5 / 2 = 15, or 10 when holding.
double interpolate(const std::vector<TimeKey>& keys, double seconds, bool hold) {
  if (seconds <= keys.front().seconds) return keys.front().value;
  if (seconds >= keys.back().seconds) return keys.back().value;
  auto after = std::upper_bound(keys.begin(), keys.end(), seconds,
                                [](double t, const TimeKey& key) { return t < key.seconds; });
  const TimeKey& b = *after;
  const TimeKey& a = *(after - 1);
  if (hold || b.seconds == a.seconds) return a.value;
  return a.value + (b.value - a.value) * (seconds - a.seconds) / (b.seconds - a.seconds);
}

// Writes `value` (in the parameter's own units) into the definition's value field.
void write_value(PF_ParamDef& def, double value) {
  switch (def.param_type) {
    case PF_Param_FLOAT_SLIDER:
      def.u.fs_d.value = value;
      break;
    case PF_Param_FIX_SLIDER:
      // lround rounds halves away from zero, so for the integer types 2.5 becomes 3 and -2.5
      // becomes -3.
      def.u.fd.value = static_cast<PF_Fixed>(std::lround(value * PF_Fixed_ONE));
      break;
    case PF_Param_SLIDER:
      def.u.sd.value = static_cast<A_long>(std::lround(value));
      break;
    case PF_Param_POPUP:
      def.u.pd.value = static_cast<A_long>(std::lround(value));
      break;
    case PF_Param_CHECKBOX:
      // Any non-zero value, such as 0.5 or -1, checks the box.
      def.u.bd.value = value != 0 ? 1 : 0;
      break;
    default:
      break;  // a layer has no value of its own
  }
}

}  // namespace

double declared_value(const PF_ParamDef& def) {
  switch (def.param_type) {
    case PF_Param_FLOAT_SLIDER:
      return def.u.fs_d.value;
    case PF_Param_FIX_SLIDER:
      // The inverse of write_value's fixed-point scaling, without its rounding.
      return static_cast<double>(def.u.fd.value) / PF_Fixed_ONE;
    case PF_Param_SLIDER:
      return def.u.sd.value;
    case PF_Param_POPUP:
      return def.u.pd.value;
    case PF_Param_CHECKBOX:
      return def.u.bd.value;
    default:
      return 0;
  }
}

ParamStore::ParamStore() {
  Parameter input;
  input.def.param_type = PF_Param_LAYER;
  // Index 0 is this layer from construction on, so declared parameters start at index 1.
  std::strcpy(input.def.name, "Input Layer");
  params_.push_back(std::move(input));
}

PF_Err ParamStore::declare(const PF_ParamDef& def) {
  // Checked before locking: for an unknown type the store is left unchanged.
  if (!known_type(def.param_type)) return PF_Err_UNRECOGNIZED_PARAM_TYPE;
  std::lock_guard lock(mutex_);
  Parameter& param = params_.emplace_back();
  param.def = def;
  // The name need not be terminated within its field; keep what fits.
  param.def.name[PF_MAX_EFFECT_PARAM_NAME_LEN] = 0;
  if (def.param_type == PF_Param_POPUP) {
    param.choices = def.u.pd.namesptr != nullptr ? def.u.pd.namesptr : "";
    // The definition now points at the store's own copy, so a checkout hands the plug-in a string
    // the store owns rather than the plug-in's pointer.
    param.def.u.pd.namesptr = param.choices.c_str();
  } else if (def.param_type == PF_Param_CHECKBOX) {
    param.label = def.u.bd.nameptr != nullptr ? def.u.bd.nameptr : "";
    param.def.u.bd.nameptr = param.label.c_str();
  }
  // changed_at stays 0 and revision does not move, so declaring counts as no change.
  param.constant = declared_value(def);
  return PF_Err_NONE;
}

std::size_t ParamStore::size() const {
  std::lock_guard lock(mutex_);
  return params_.size();
}

const Parameter& ParamStore::get(PF_ParamIndex index) const {
  // The index is checked against params_, so the caller must already hold mutex_.
  if (index < 0 || static_cast<std::size_t>(index) >= params_.size()) {
    throw std::out_of_range("no parameter at index " + std::to_string(index));
  }
  return params_[static_cast<std::size_t>(index)];
}

Parameter& ParamStore::get(PF_ParamIndex index) {
  // Reuses the const overload, so both share one range check and one exception.
  return const_cast<Parameter&>(static_cast<const ParamStore&>(*this).get(index));
}

Parameter ParamStore::at(PF_ParamIndex index) const {
  std::lock_guard lock(mutex_);
  // Returns a copy made under the lock, which stays valid after the lock is released.
  return get(index);
}

std::optional<PF_ParamIndex> ParamStore::find(std::string_view name) const {
  std::lock_guard lock(mutex_);
  for (std::size_t i = 0; i < params_.size(); ++i) {
    // Compares the stored C string with `name`; with duplicate names the lowest index wins.
    if (params_[i].def.name == name) return static_cast<PF_ParamIndex>(i);
  }
  return std::nullopt;
}

void ParamStore::set_value(PF_ParamIndex index, double value) {
  std::lock_guard lock(mutex_);
  Parameter& param = get(index);
  // Stored even when equal, so -0 stays -0; only a different value counts as a change.
  const bool same = param.constant == value && param.keys.empty();
  param.constant = value;
  param.keys.clear();
  if (!same) note_change(param);
}

void ParamStore::set_keyframes(PF_ParamIndex index, std::vector<TimeKey> keys) {
  std::sort(keys.begin(), keys.end(),
            [](const TimeKey& a, const TimeKey& b) { return a.seconds < b.seconds; });
  std::lock_guard lock(mutex_);
  Parameter& param = get(index);
  const auto same = [](const TimeKey& a, const TimeKey& b) {
    return a.seconds == b.seconds && a.value == b.value;
  };
  // The new list is compared after sorting, so the same keys given in another order are no change;
  // an empty list replacing keys is a change and makes the value constant again.
  if (std::equal(param.keys.begin(), param.keys.end(), keys.begin(), keys.end(), same)) return;
  param.keys = std::move(keys);
  note_change(param);
}

void ParamStore::touch(PF_ParamIndex index) {
  std::lock_guard lock(mutex_);
  note_change(get(index));
}

std::uint64_t ParamStore::revision() const {
  std::lock_guard lock(mutex_);
  return revision_;
}

double ParamStore::value_at(PF_ParamIndex index, double seconds) const {
  std::lock_guard lock(mutex_);
  const Parameter& param = get(index);
  if (param.keys.empty()) return param.constant;
  return interpolate(param.keys, seconds, holds_between_keys(param.def.param_type));
}

void ParamStore::checkout(PF_ParamIndex index, double seconds, PF_ParamDef& out) const {
  // value_at takes the lock itself and mutex_ is not recursive, so the value is read before
  // locking; the value and the definition are read under two separate locks.
  const double value = value_at(index, seconds);
  std::lock_guard lock(mutex_);
  out = get(index).def;
  write_value(out, value);
}

}  // namespace host
