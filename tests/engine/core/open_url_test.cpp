// Handing web addresses to the desktop's opener: which addresses are opened, and that an opened
// address leaves no child process behind.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cerrno>

#include "engine/core/app_state.h"
#include "platform/app.h"
#include "support/test_world.h"

namespace {

using kl::engine::AppState;

// Passes addresses to OpenURL and checks its result, the log and the recorded state together. The
// first test covers the choice by scheme, where a refused address must be logged and must not be
// recorded as opened. The second starts real programs as the opener and then asks the system
// whether a child process remains.
TEST(OpenUrlTest, OnlyWebAndStoreAddressesAreOpened) {
  kl::test::TestWorld world;
  struct Case {
    const char* address;
    bool opened;
  } cases[] = {
      {"https://example.com/a?b=c d", true},
      {"http://example.com", true},
      {"market://details?id=knuckle.lane", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"https://", false},
      {"; rm -rf ~", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(kl::Application::OpenURL(c.address), c.opened) << c.address;
    EXPECT_EQ(kl::Log::Contains(std::string("refused to open the address '") + c.address + "'"),
              !c.opened)
        << c.address;
  }
  // Accepted addresses are kept in call order and unchanged, the space in the first one included.
  EXPECT_EQ(AppState::Get().opened,
            (std::vector<std::string>{"https://example.com/a?b=c d", "http://example.com",
                                      "market://details?id=knuckle.lane"}));
}

TEST(OpenUrlTest, TheOpenerIsStartedWithoutLeavingAChildProcess) {
  kl::test::TestWorld world;
  // From here on OpenURL really starts the program named in opener.
  AppState::Get().launchOpener = true;
  struct Case {
    const char* opener;
    bool started;
    const char* logged;
  } cases[] = {
      {"true", true, ""},
      {"/bin/true", true, ""},
      {"kl-no-such-opener", false, "could not open the address: kl-no-such-opener was not found"},
      {"/nonexistent/opener", false,
       "could not open the address: cannot start /nonexistent/opener (No such file or directory)"},
  };
  for (const Case& c : cases) {
    // A bare name is searched for, while a path is started directly, so the two failures give
    // different messages.
    AppState::Get().opener = c.opener;
    EXPECT_EQ(kl::Application::OpenURL("https://example.com"), c.started) << c.opener;
    if (*c.logged) {
      EXPECT_TRUE(kl::Log::Contains(c.logged)) << c.opener;
    }
    // No child of this process is left, running or a zombie.
    int status = 0;
    // With WNOHANG, waitpid gives 0 for a child still running and a process id for a zombie; -1
    // with ECHILD means there is no child at all.
    EXPECT_EQ(waitpid(-1, &status, WNOHANG), -1) << c.opener;
    EXPECT_EQ(errno, ECHILD) << c.opener;
  }
}

}  // namespace
