/*
 * Keeps suite tables in a mutex-guarded map keyed by name and version, and serves them to plug-ins
 * through the basic suite's AcquireSuite and ReleaseSuite. AcquireSuite looks the table up in the
 * current session's registry and records the acquisition in the session ledger under suite_key.
 * ReleaseSuite takes that ledger entry back and fails when there is none. Both consult gate first:
 * when it reports a fault for the call, they return that fault's code, or the given default.
 */
#include "host/suite_registry.h"

#include "host/gate.h"
#include "host/not_provided.h"
#include "host/session.h"

namespace host {

void SuiteRegistry::add(std::string name, int32_t version, const void* table) {
  std::lock_guard lock(mutex_);
  // The key holds both name and version, so one name at two versions makes two entries; adding an
  // existing pair replaces its table.
  tables_[{std::move(name), version}] = table;
}

void SuiteRegistry::remove(std::string_view name, int32_t version) {
  std::lock_guard lock(mutex_);
  // Removing a pair that is not offered does nothing.
  auto it = tables_.find(std::pair{std::string(name), version});
  if (it != tables_.end()) tables_.erase(it);
}

void SuiteRegistry::remove_family(std::string_view prefix) {
  std::lock_guard lock(mutex_);
  // Only the name is matched, so every version of a matching name is withdrawn; an empty prefix
  // matches and withdraws everything.
  std::erase_if(tables_, [prefix](const auto& entry) { return entry.first.first.starts_with(prefix); });
}

const void* SuiteRegistry::find(std::string_view name, int32_t version) const {
  std::lock_guard lock(mutex_);
  auto it = tables_.find(std::pair{std::string(name), version});
  return it == tables_.end() ? nullptr : it->second;
}

std::string suite_key(std::string_view name, int32_t version) {
  // Name "X" with version 2 gives "X v2".
  return std::string(name) + " v" + std::to_string(version);
}

namespace {

SPErr AcquireSuite(const char* name, int32_t version, const void** suite) {
  // The out-parameter is cleared first, so every failure below leaves the caller holding a null
  // table.
  if (suite != nullptr) *suite = nullptr;
  // gate runs before the arguments are checked, so its fault answers even a call with null
  // arguments.
  if (auto fault = gate("AcquireSuite", name, version)) return fault->code_or(kSPSuiteNotFoundError);
  if (name == nullptr || suite == nullptr) return kSPBadParameterError;
  Session& session = current_session();
  const void* table = session.suites().find(name, version);
  if (table == nullptr) return kSPSuiteNotFoundError;
  // The ledger counts the suite only after the lookup succeeds, so a failed acquire leaves nothing
  // to release.
  session.ledger().acquire(Resource::Suite, suite_key(name, version));
  *suite = table;
  return kSPNoError;
}

SPErr ReleaseSuite(const char* name, int32_t version) {
  if (auto fault = gate("ReleaseSuite", name, version)) return fault->code_or(kSPSuiteNotFoundError);
  if (name == nullptr) return kSPBadParameterError;
  // When the ledger holds no acquisition under this key, the release reports the suite as not
  // found, even though the registry still offers it.
  if (!current_session().ledger().release(Resource::Suite, suite_key(name, version))) {
    return kSPSuiteNotFoundError;
  }
  return kSPNoError;
}

// Only the two acquire and release slots are real functions; HOST_NOT_PROVIDED supplies each other
// slot.
constexpr SPBasicSuite kBasicSuite = {
    .AcquireSuite = AcquireSuite,
    .ReleaseSuite = ReleaseSuite,
    HOST_NOT_PROVIDED(SPBasicSuite, IsEqual),
    HOST_NOT_PROVIDED(SPBasicSuite, AllocateBlock),
    HOST_NOT_PROVIDED(SPBasicSuite, FreeBlock),
    HOST_NOT_PROVIDED(SPBasicSuite, ReallocateBlock),
    HOST_NOT_PROVIDED(SPBasicSuite, Undefined),
};

}  // namespace

// Every caller gets the address of this one constant table.
const SPBasicSuite* basic_suite() {
  return &kBasicSuite;
}

}  // namespace host
