/*
 * Keeps two tables, each behind its own mutex: plug-in registration names in order, and effect
 * references mapped to live effects.
 */
#include "host/session.h"

#include "host/standard_suites.h"

namespace host {

// handles_ is built on ledger_, which is declared earlier and so is constructed first.
Session::Session() : handles_(ledger_) {
  register_standard_suites(suites_);
}

AEGP_PluginID Session::register_plugin(std::string name) {
  std::lock_guard lock(registrations_mutex_);
  registrations_.push_back(std::move(name));
  // The id is the count after the push, so the first name gets 1 and the second 2. It is taken
  // under the lock, so two threads never share an id.
  return static_cast<AEGP_PluginID>(registrations_.size());
}

std::vector<std::string> Session::registrations() const {
  std::lock_guard lock(registrations_mutex_);
  return registrations_;
}

Effect* Session::find_effect(PF_ProgPtr effect_ref) const {
  std::lock_guard lock(effects_mutex_);
  const auto found = effects_.find(effect_ref);
  return found == effects_.end() ? nullptr : found->second;
}

void Session::add_effect(PF_ProgPtr effect_ref, Effect& effect) {
  std::lock_guard lock(effects_mutex_);
  // A reference already in the table is pointed at the new effect.
  effects_[effect_ref] = &effect;
}

void Session::remove_effect(PF_ProgPtr effect_ref) {
  std::lock_guard lock(effects_mutex_);
  effects_.erase(effect_ref);
}

}  // namespace host
