// About's exact text per variant, and selectors the plug-in does not handle.
#include <cstring>

#include "plugin_under_test.h"

using testing::ElementsAre;
using testing::IsEmpty;

class AboutAndDispatch : public PluginTest {};
ZELKRA_FOR_BOTH_VARIANTS(AboutAndDispatch);

TEST_P(AboutAndDispatch, AboutWritesTheVariantsTextAndReleasesWhatItTook) {
  const host::CommandResult about = effect_.about();

  EXPECT_EQ(about.err, PF_Err_NONE);
  EXPECT_EQ(about.out.out_flags, 0);
  // The two variants differ in the text's case and version digits, and only the 32-bit one
  // acquires a suite; both format through one sprintf.
  if (is_32bit()) {
    EXPECT_EQ(about.return_msg(), "Zelkra15Puzzle, v1.0\rDiridiridar!");
    EXPECT_THAT(log().calls_of("AcquireSuite"), ElementsAre("AcquireSuite(\"PF ANSI Suite\", 1)"));
  } else {
    EXPECT_EQ(about.return_msg(), "Zelkra15puzzle, v1.00\rDiridiridar!");
    EXPECT_EQ(log().count("AcquireSuite"), 0u);
  }
  EXPECT_EQ(log().count("sprintf"), 1u);
  // Nothing left held means anything acquired for the message was released before returning.
  EXPECT_THAT(held(), IsEmpty());
}

// Frame set-up (10) and set-down (12) belong here too: the classic render (11) keeps nothing between them.
TEST_P(AboutAndDispatch, UnhandledSelectorsReturnZeroAndTouchNothing) {
  // A value beyond every listed selector checks that unknown selectors fall through the same way;
  // the 32-bit variant also leaves global set-down unhandled.
  std::vector<PF_Cmd> unhandled = {2, 7, 9, 10, 12, 15, 22, 25, static_cast<PF_Cmd>(0xFFFFFFFF)};
  if (is_32bit()) unhandled.push_back(PF_Cmd_GLOBAL_SETDOWN);

  for (PF_Cmd cmd : unhandled) {
    SCOPED_TRACE(cmd);
    PF_OutData before;
    // The 0xA5 fill lets the comparison below catch any write, even one storing zero.
    std::memset(&before, 0xA5, sizeof(before));
    const host::CommandResult result = effect_.run(cmd, {.out = before});
    EXPECT_EQ(result.err, PF_Err_NONE);
    EXPECT_EQ(std::memcmp(&result.out, &before, sizeof(before)), 0);
  }
  // Checked once after the loop: across every selector, no host call was made.
  EXPECT_THAT(log().calls(), IsEmpty());
  EXPECT_THAT(held(), IsEmpty());
}
