/*
 * Implements the SuiteHandler cache, in which each slot holds a suite acquired at most once per
 * handler. The destructor releases every filled slot, Acquire turns a refused suite into a thrown
 * error code, and AcquireIfServed returns null instead.
 */
#include "entry/suite_handler.h"

SuiteHandler::SuiteHandler(const SPBasicSuite* basic) : basic_(basic), slots_{} {
  if (basic_ == nullptr) throw PF_Err(PF_Err_BAD_CALLBACK_PARAM);
}

SuiteHandler::~SuiteHandler() {
  for (int i = 0; i < kKnownSuiteCount; ++i) {
    if (slots_[i] != nullptr) basic_->ReleaseSuite(kKnownSuites[i].name, kKnownSuites[i].version);
  }
}

const void* SuiteHandler::Acquire(const char* name, int32_t version, int slot) {
  const void* suite = AcquireIfServed(name, version, slot);
  if (suite == nullptr) throw PF_Err(PF_Err_BAD_CALLBACK_PARAM);
  return suite;
}

const void* SuiteHandler::AcquireIfServed(const char* name, int32_t version, int slot) {
  if (slot < 0) return nullptr;  // not a suite of this host generation
  // A filled slot is returned without calling the host again, so each suite is released exactly
  // once.
  if (slots_[slot] != nullptr) return slots_[slot];
  const void* suite = nullptr;
  const SPErr err = basic_->AcquireSuite(name, version, &suite);
  if (err != kSPNoError || suite == nullptr) return nullptr;
  slots_[slot] = suite;
  return suite;
}
