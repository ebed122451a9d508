#include "host/session.h"

#include "host/standard_suites.h"

namespace host {

Session::Session() : handles_(ledger_) {
  register_standard_suites(suites_);
}

AEGP_PluginID Session::register_plugin(std::string name) {
  std::lock_guard lock(registrations_mutex_);
  registrations_.push_back(std::move(name));
  return static_cast<AEGP_PluginID>(registrations_.size());
}

std::vector<std::string> Session::registrations() const {
  std::lock_guard lock(registrations_mutex_);
  return registrations_;
}

CallScope::CallScope(Session& session, Effect* effect)
    : previous_session_(detail::tls_session), previous_effect_(detail::tls_effect) {
  detail::tls_session = &session;
  detail::tls_effect = effect;
}

CallScope::~CallScope() {
  detail::tls_session = previous_session_;
  detail::tls_effect = previous_effect_;
}

}  // namespace host
