// The host core without a plug-in: the fault plan, the basic suite, handles and the gate.
#include <cstring>

#include "host/effect.h"
#include "host/host_functions.h"
#include "host/smart_render_callbacks.h"
#include "host/suite_registry.h"
#include "plugin_under_test.h"

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// Each name keeps its own count: "a" fails only its 2nd call (false, true, false, false), while
// "b" fails its 2nd call and every later one (false, true, true, true). So failed("b") is 3 and
// failed("a") is 1.
TEST(FaultPlan, FailsTheNthCallOnceOrFromThenOn) {
  host::FaultPlan plan;
  plan.fail("a", 2);
  plan.fail("b", 2, host::Repeat::FromThenOn, 9);
  std::vector<bool> a, b;
  for (int i = 0; i < 4; ++i) {
    // Calls to "a" and "b" are interleaved to show that the count of one name never moves the
    // other's rule.
    a.push_back(plan.on_call("a").has_value());
    b.push_back(plan.on_call("b").has_value());
  }
  EXPECT_THAT(a, ElementsAre(false, true, false, false));
  EXPECT_THAT(b, ElementsAre(false, true, true, true));
  // calls() counts every call to the name, failed or not, so it reads 4 after the loop.
  EXPECT_EQ(plan.calls("a"), 4);
  plan.fail("c", 1, host::Repeat::Once, 9);
  // The rule for "c" carries code 9, so code_or returns 9 and not the fallback 1 given here.
  EXPECT_EQ(plan.on_call("c")->code_or(1), 9);
  EXPECT_EQ(plan.failed("a"), 1);
  EXPECT_EQ(plan.failed("b"), 3);
}

// Trace of the five calls: the unmarked "a" rule fails call 1. Call 3 is the first call since the
// mark, so "b" fails from there on. Call 4 is the second since the mark, so the "a" rule tied to
// the mark fails it. Reaching the mark a second time does not restart its count.
TEST(FaultPlan, RulesTiedToAMarkCountFromItsFirstReach) {
  host::FaultPlan plan;
  plan.fail({"a", 2, host::Repeat::Once, {}, "frames"});
  plan.fail({"b", 1, host::Repeat::FromThenOn, {}, "frames"});
  plan.fail({"a", 1, host::Repeat::Once, {}, ""});  // counts from the start
  std::vector<bool> a, b;
  const auto call = [&] {
    a.push_back(plan.on_call("a").has_value());
    b.push_back(plan.on_call("b").has_value());
  };
  call();
  call();  // before the mark: only the rule counting from the start
  plan.mark("frames");
  call();
  plan.mark("frames");  // reached again: counting goes on
  call();
  call();
  EXPECT_THAT(a, ElementsAre(true, false, false, true, false));
  EXPECT_THAT(b, ElementsAre(false, false, true, true, true));
  // A rule added after the mark counts from it as well.
  plan.fail({"b", 4, host::Repeat::Once, 5, "frames"});
  // No rule names "c" anymore, so its call goes through.
  EXPECT_FALSE(plan.on_call("c").has_value());
  // clear() drops the rules and also resets the call and failure counts.
  plan.clear();
  EXPECT_EQ(plan.calls("a"), 0);
  EXPECT_EQ(plan.failed("b"), 0);
}

// scope_ is declared after session_ so that it is built on a constructed session. With a null
// effect it still opens a command, so the gate admits the calls made in these tests (compare Gate
// below).
class HostCore : public testing::Test {
 protected:
  host::Session session_;
  host::CallScope scope_{session_, nullptr};
  const SPBasicSuite* basic_ = host::basic_suite();
};

TEST_F(HostCore, BasicSuiteRefusesUnknownNamesAndVersionsWithANullTable) {
  // Version 3 of a known suite is refused just like a name that does not exist.
  for (const auto& [name, version] : {std::pair{"PF Handle Suite", 3}, std::pair{"No Such Suite", 1}}) {
    // The out pointer starts non-null to prove that a refusal writes null into it.
    const void* suite = &session_;
    EXPECT_EQ(basic_->AcquireSuite(name, version, &suite), kSPSuiteNotFoundError);
    EXPECT_EQ(suite, nullptr);
  }
  // Across the three refusals only one misuse is recorded, and nothing is left held.
  EXPECT_EQ(basic_->ReleaseSuite("PF Handle Suite", 2), kSPSuiteNotFoundError);  // never acquired
  EXPECT_THAT(session_.ledger().misuse(), testing::SizeIs(1));
  EXPECT_THAT(session_.ledger().held(), IsEmpty());
}

// Held counts are keyed by name and version, so v1 and v2 show up as separate entries, each at 1.
TEST_F(HostCore, SuitesAreCountedPerNameAndVersion) {
  const void* v1 = nullptr;
  const void* v2 = nullptr;
  ASSERT_EQ(basic_->AcquireSuite(kPFHandleSuite, 1, &v1), kSPNoError);
  ASSERT_EQ(basic_->AcquireSuite(kPFHandleSuite, 2, &v2), kSPNoError);
  EXPECT_NE(v1, nullptr);
  EXPECT_THAT(session_.ledger().held(),
              ElementsAre(host::HeldCount{host::Resource::Suite, "PF Handle Suite v1", 1},
                          host::HeldCount{host::Resource::Suite, "PF Handle Suite v2", 1}));
  EXPECT_EQ(basic_->ReleaseSuite(kPFHandleSuite, 1), kSPNoError);
  EXPECT_EQ(basic_->ReleaseSuite(kPFHandleSuite, 2), kSPNoError);
  // The ledger is clean only once every acquire has a matching release.
  EXPECT_TRUE(session_.ledger().clean());
  EXPECT_THAT(session_.log().calls_of("ReleaseSuite"),
              ElementsAre("ReleaseSuite(\"PF Handle Suite\", 1)", "ReleaseSuite(\"PF Handle Suite\", 2)"));
}

// The slots of a function table that are null: a table is read as `count` pointers from `first`.
std::vector<std::size_t> NullSlots(const void* table, std::size_t first, std::size_t count) {
  // Slot i is read from byte offset i * sizeof(void*). For example, first 3 and count 2 checks the
  // words at bytes 24 and 32 on a 64-bit build.
  std::vector<std::size_t> nulls;
  for (std::size_t i = first; i < first + count; ++i) {
    void* slot = nullptr;
    // memcpy reads the word without treating the table as an array of pointers.
    std::memcpy(&slot, static_cast<const char*>(table) + i * sizeof(void*), sizeof(slot));
    if (slot == nullptr) nulls.push_back(i);
  }
  return nulls;
}

// Every function slot of every table this host hands out holds a function, as the application's
// do: the suites (each registered version), the basic suite, the callbacks of in_data and of the
// two smart-render passes. Only the documented data members (reserved words, the deprecated batch
// pointer) are left zero.
TEST_F(HostCore, NoCallbackOrSuiteSlotIsNull) {
  // slots holds a byte size; it is divided by the pointer size to get the number of slots checked.
  const struct {
    const char* name;
    int32_t version;
    std::size_t slots;
  } suites[] = {
      {kPFHandleSuite, 1, sizeof(PF_HandleSuite1)},
      {kPFHandleSuite, 2, sizeof(PF_HandleSuite1)},
      {kPFANSISuite, 1, sizeof(PF_ANSISuite1)},
      {kPFWorldSuite, 1, sizeof(PF_WorldSuite1)},
      {kPFWorldSuite, 2, sizeof(PF_WorldSuite2)},
      {kPFSampling8Suite, 1, sizeof(PF_Sampling8Suite1)},
      {kPFSampling16Suite, 1, sizeof(PF_Sampling16Suite1)},
      {kPFSamplingFloatSuite, 1, sizeof(PF_SamplingFloatSuite1)},
      {kPFParamUtilsSuite, 1, sizeof(PF_ParamUtilsSuite1)},
      {kPFParamUtilsSuite, 2, sizeof(PF_ParamUtilsSuite1)},
      {kAEGPUtilitySuite, kAEGPUtilitySuiteVersion3, sizeof(AEGP_UtilitySuite3)},
      {kAEGPPFInterfaceSuite, 1, sizeof(AEGP_PFInterfaceSuite1)},
      {kAEGPStreamSuite, kAEGPStreamSuiteVersion2, sizeof(AEGP_StreamSuite2)},
      {kAEGPDynamicStreamSuite, 2, sizeof(AEGP_DynamicStreamSuite2)},
      {kAEGPEffectSuite, 2, sizeof(AEGP_EffectSuite2)},
  };
  for (const auto& suite : suites) {
    const void* table = nullptr;
    ASSERT_EQ(basic_->AcquireSuite(suite.name, suite.version, &table), kSPNoError) << suite.name;
    EXPECT_THAT(NullSlots(table, 0, suite.slots / sizeof(void*)), IsEmpty())
        << suite.name << " v" << suite.version;
    // Each suite is released again so that the ledger is still clean at the end of the test.
    basic_->ReleaseSuite(suite.name, suite.version);
  }
  EXPECT_THAT(NullSlots(basic_, 0, sizeof(SPBasicSuite) / sizeof(void*)), IsEmpty());

  const PF_InteractCallbacks inter = host::standard_interact_callbacks();
  // The check stops at reserved_str, so the data members from there on are not tested.
  EXPECT_THAT(NullSlots(&inter, 0, offsetof(PF_InteractCallbacks, reserved_str) / sizeof(void*)), IsEmpty());
  const PF_UtilCallbacks utils = host::standard_util_callbacks();
  // The deprecated batch slot is skipped: slots [0, deprecated) are checked, then from deprecated
  // + 1 up to the nested ansi table.
  const std::size_t deprecated = offsetof(PF_UtilCallbacks, get_batch_func_is_deprecated) / sizeof(void*);
  EXPECT_THAT(NullSlots(&utils, 0, deprecated), IsEmpty());
  EXPECT_THAT(
      NullSlots(&utils, deprecated + 1, offsetof(PF_UtilCallbacks, ansi) / sizeof(void*) - deprecated - 1),
      IsEmpty());
  // The nested ansi table is checked on its own, up to its unused data member.
  EXPECT_THAT(NullSlots(&utils.ansi, 0, offsetof(PF_ANSICallbacks, unused_longA) / sizeof(void*)), IsEmpty());
  // From colorCB up to reserved covers the function slots that lie after the ansi table.
  const std::size_t after_ansi = offsetof(PF_UtilCallbacks, colorCB) / sizeof(void*);
  EXPECT_THAT(
      NullSlots(&utils, after_ansi, offsetof(PF_UtilCallbacks, reserved) / sizeof(void*) - after_ansi),
      IsEmpty());
  const PF_PreRenderCallbacks pre = host::pre_render_callbacks();
  EXPECT_THAT(NullSlots(&pre, 0, sizeof(pre) / sizeof(void*)), IsEmpty());
  const PF_SmartRenderCallbacks render = host::smart_render_callbacks();
  EXPECT_THAT(NullSlots(&render, 0, sizeof(render) / sizeof(void*)), IsEmpty());
  EXPECT_TRUE(session_.ledger().clean());
}

// A slot the host does not implement passes the gate like every operation: logged as not provided,
// counted, open to a fault rule; it answers with an error, a null pointer or zero.
TEST_F(HostCore, ASlotNotProvidedIsLoggedAndFails) {
  // Each unimplemented slot answers in the form of its return type: an error code, 0.0 or a null
  // pointer.
  const PF_UtilCallbacks utils = host::standard_util_callbacks();
  PF_Pixel pixel{};
  EXPECT_EQ(utils.subpixel_sample(nullptr, 0, 0, nullptr, &pixel), PF_Err_INVALID_CALLBACK);
  EXPECT_EQ(utils.ansi.sqrt(4.0), 0.0);
  EXPECT_EQ(utils.get_pixel_data8(nullptr, nullptr, nullptr), PF_Err_INVALID_CALLBACK);
  EXPECT_EQ(utils.app(nullptr, 1, 2, 3), PF_Err_INVALID_CALLBACK);
  EXPECT_EQ(basic_->AllocateBlock(16, nullptr), PF_Err_INVALID_CALLBACK);
  EXPECT_THAT(session_.log().calls_of("subpixel_sample"), ElementsAre("subpixel_sample(not provided)"));
  EXPECT_THAT(session_.log().calls_of("app"), ElementsAre("app(not provided)"));
  EXPECT_EQ(session_.faults().calls("sqrt"), 1);
  EXPECT_TRUE(session_.ledger().clean());
}

TEST_F(HostCore, HandlesAreRealMemoryWithLockAccounting) {
  // A 16-byte handle is created; locking it returns the block the handle points to.
  const PF_Handle handle = host::host_new_handle(16);
  ASSERT_NE(handle, nullptr);
  auto* block = static_cast<unsigned char*>(host::host_lock_handle(handle));
  ASSERT_EQ(block, *handle);
  EXPECT_EQ(block[15], 0);  // blocks start zeroed
  block[15] = 7;
  EXPECT_THAT(session_.ledger().held(), ElementsAre(host::HeldCount{host::Resource::Handle, "", 1},
                                                    host::HeldCount{host::Resource::LockedHandle, "", 1}));
  // Entry 1 is the locked-handle count, following the order checked just above.
  EXPECT_EQ(host::describe(session_.ledger().held()[1]), "locked handle: 1");
  host::host_unlock_handle(handle);
  host::host_dispose_handle(handle);
  EXPECT_TRUE(session_.ledger().clean());

  // Disposing twice and then unlocking a disposed handle add one misuse entry each, 2 in all.
  host::host_dispose_handle(handle);  // a second dispose is noted, not followed
  host::host_unlock_handle(handle);
  EXPECT_THAT(session_.ledger().misuse(), testing::SizeIs(2));
}

TEST_F(HostCore, WithoutALogOrCountsTheGateStillAppliesFaultRules) {
  // Logging and counting are both switched off; the gate itself stays in force.
  session_.log().set_recording(false);
  session_.faults().set_counting(false);
  const PF_Handle quiet = host::host_new_handle(4);
  ASSERT_NE(quiet, nullptr);
  host::host_dispose_handle(quiet);
  EXPECT_THAT(session_.log().calls(), IsEmpty());
  EXPECT_EQ(session_.faults().calls("host_new_handle"), 0);

  // Once a rule is set calls are counted from there: the second call from now fails.
  session_.faults().fail("host_new_handle", 2);
  const PF_Handle first = host::host_new_handle(4);
  EXPECT_NE(first, nullptr);
  EXPECT_EQ(host::host_new_handle(4), nullptr);
  host::host_dispose_handle(first);
  // The failed allocation holds nothing, so disposing the one good handle leaves the ledger clean.
  EXPECT_TRUE(session_.ledger().clean());
  EXPECT_THAT(session_.log().calls(), IsEmpty());

  session_.log().set_recording(true);
  // After recording is switched back on, the next dispose is logged exactly once.
  host::host_dispose_handle(host::host_new_handle(4));
  EXPECT_EQ(session_.log().count("host_dispose_handle"), 1u);
}

TEST_F(HostCore, AnsiFunctionsAreBounded) {
  // The buffer is 16 bytes larger than the limit, so a write past the limit would show up as a
  // changed 'x'.
  char buffer[host::kSprintfLimit + 16];
  std::memset(buffer, 'x', sizeof(buffer));
  const std::string long_text(400, 'a');
  // 400 characters are cut to kSprintfLimit - 1, with the terminator at the last allowed byte.
  EXPECT_EQ(host::host_sprintf(buffer, "%s", long_text.c_str()), host::kSprintfLimit - 1);
  EXPECT_EQ(buffer[host::kSprintfLimit - 1], '\0');
  EXPECT_EQ(buffer[host::kSprintfLimit], 'x');
  // A null destination returns -1 and a null pointer rather than writing anything.
  EXPECT_EQ(host::host_sprintf(nullptr, "%d", 1), -1);
  EXPECT_EQ(host::host_strcpy(nullptr, "a"), nullptr);
  // floor rounds toward negative infinity, so -1.5 becomes -2.0, while ceil gives -1.0.
  EXPECT_EQ(host::host_floor(-1.5), -2.0);
  EXPECT_EQ(host::host_ceil(-1.5), -1.0);
}

// This test has no fixture and so no CallScope. Outside any command the gate refuses a handle
// (null) and a suite (an error, with the out pointer left null).
TEST(Gate, CallsOutsideAnyCommandAreRefused) {
  EXPECT_EQ(host::host_new_handle(4), nullptr);
  const void* suite = nullptr;
  EXPECT_NE(host::basic_suite()->AcquireSuite(kPFHandleSuite, 2, &suite), kSPNoError);
  EXPECT_EQ(suite, nullptr);
}

}  // namespace
