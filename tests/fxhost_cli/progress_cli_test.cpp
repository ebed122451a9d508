// What a render shows while it runs, as the program itself shows it: on a terminal the updating line
// with frames done, frames per second and time left; into a file or pipe one line per frame.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "effect_params.h"
#include "fxhost_cli/child_process.h"

namespace fxhost {
namespace {

using testing::ChildProcess;
using testing::TempFolder;

// Runs fxhost with its standard output and error on a new pseudo-terminal: what the terminal showed.
std::string RunOnTerminal(const std::vector<std::string>& args) {
  const int terminal = posix_openpt(O_RDWR | O_NOCTTY);
  if (terminal < 0 || grantpt(terminal) != 0 || unlockpt(terminal) != 0) return "no pseudo-terminal";
  std::string shown;
  {
    ChildProcess fxhost(ZELKRA_FXHOST_PATH, args, ptsname(terminal));
    // The terminal reads until the child's side is closed (EIO once it has ended).
    char buffer[4096];
    while (true) {
      const ssize_t got = read(terminal, buffer, sizeof buffer);
      if (got > 0) {
        shown.append(buffer, static_cast<std::size_t>(got));
      } else if (got < 0 && errno == EINTR) {
        continue;
      } else {
        break;
      }
    }
    if (const int status = fxhost.Wait(); status != 0)
      shown += "\n[exit status " + std::to_string(status) + "]";
  }
  close(terminal);
  return shown;
}

TEST(ProgressCli, AnUpdatingLineOnATerminalAndOneLinePerFrameElsewhere) {
  const TempFolder folder("progress");
  const std::vector<std::string> args{"render", "--size", "64x36", "--frames", "0-3", "--output", "null"};
  struct Case {
    const char* where;
    bool terminal;
    std::vector<std::string> shown, not_shown;
  };
  const std::vector<Case> cases{
      {"terminal", true, {"\r\033[Kframes 4/4", "frames 1/4", " fps", " left"}, {"frame 0: ok", "[exit"}},
      {"file", false, {"frame 0: ok", "frame 3: ok"}, {"\r", "\033[K", "frames 1/4"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    std::string shown;
    if (c.terminal) {
      shown = RunOnTerminal(args);
    } else {
      ChildProcess fxhost(ZELKRA_FXHOST_PATH, args, folder / "stderr.txt");
      EXPECT_EQ(fxhost.Wait(), 0);
      shown = fxhost.Output();
    }
    for (const std::string& s : c.shown) EXPECT_NE(shown.find(s), std::string::npos) << s << "\n" << shown;
    for (const std::string& s : c.not_shown)
      EXPECT_EQ(shown.find(s), std::string::npos) << s << "\n" << shown;
  }
}

}  // namespace
}  // namespace fxhost
