// A start-up that cannot go on says why on stderr, in one line, and the
// program ends with 1.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/GameApplication.h"
#include "kit/headless/HeadlessBackend.h"
#include "platform/AudioOutput.h"
#include "platform/ProgramFolder.h"
#include "tests/platform/TempFolder.h"
#include "tools/PackWriter.h"

namespace {

// One row: the state of gfx.dat, whether sound can be opened, and the words the message must
// contain.
struct StartupCase {
  const char* what;
  enum class Pack { kNone, kDamaged, kGood } pack;
  bool audio;
  const char* line;
};

TEST(StartupFailure, EachFailureSaysWhyInOneLineAndExitsWithOne) {
  const StartupCase cases[] = {
      {"no gfx.dat", StartupCase::Pack::kNone, true, "gfx.dat is missing"},
      {"a damaged gfx.dat", StartupCase::Pack::kDamaged, true, "gfx.dat is damaged"},
      {"no audio device", StartupCase::Pack::kGood, false,
       "no audio output could be opened (SDL_AUDIODRIVER=dummy plays without sound)"},
  };
  for (const StartupCase& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    // The program folder is process-wide, so each row sets its own and resets it below.
    platform::SetProgramFolder(folder.Path());
    if (c.pack == StartupCase::Pack::kDamaged) folder.Write("gfx.dat", "not a pack");
    // The kNone row passes both branches by, so its folder holds no gfx.dat at all.
    if (c.pack == StartupCase::Pack::kGood) {
      tools::PackNode root = tools::MakeRoot();
      const std::vector<uint8_t> bytes{1, 2, 3};
      tools::AddFile(root, "/Data/x.bin", bytes, false);
      ASSERT_TRUE(tools::WritePackFile(folder.Path() / "gfx.dat", root));
    }
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    auto backend = std::make_unique<HeadlessBackend>();
    backend->SetFrameLimit(3);
    testing::internal::CaptureStderr();
    // The first two rows get a null audio output, so only the pack can stop them. The last has a
    // good pack and opens SDL, which fails because SDL_AUDIODRIVER names no real driver.
    const int32_t result = RunProgram(GameConfig(), std::move(backend),
                                      c.audio ? platform::MakeNullAudioOutput() : platform::MakeSdlAudioOutput());
    const std::string said = testing::internal::GetCapturedStderr();
    ::unsetenv("SDL_AUDIODRIVER");
    platform::ResetProgramFolder();
    EXPECT_EQ(result, 1);
    // rfind from position 0 can match at index 0 alone, so this tests the prefix.
    EXPECT_EQ(said.rfind("rodster: cannot start: ", 0), 0u) << said;
    EXPECT_NE(said.find(c.line), std::string::npos) << said;
    // A second line fails here, and so does a message without a line end.
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  }
}

}  // namespace
