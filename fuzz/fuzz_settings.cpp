// Feeds arbitrary bytes to the settings reader as the game meets them: the
// file "rodster.cfg" in the program folder, opened, loaded, its options
// clamped, every value read, a few changes made and the file saved again.
#include <unistd.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>

#include "settings/Settings.h"
#include "fuzz/FuzzFolder.h"
#include "platform/ProgramFolder.h"
#include "platform/SafeFile.h"

namespace {

const std::filesystem::path& ProgramFolder() { return FuzzProgramFolder("fuzz_settings"); }

// Volatile, so the compiler must perform the additions instead of dropping the reads that feed
// them as unused.
volatile int64_t g_sink = 0;

void Use(int64_t value) { g_sink = g_sink + value; }
// Touches the last character as well as the length. Calling back() on an empty text is undefined,
// so an empty one adds 0; the text "CUP" adds 3 + 80 = 83.
void Use(std::u16string_view text) {
  Use(static_cast<int64_t>(text.size()) + (text.empty() ? 0 : text.back()));
}

void ReadEverything(const Settings& s) {
  for (int32_t value : {s.GetKeyUp(),          s.GetKeyDown(),           s.GetKeyRotateLeft(),
                        s.GetKeyRotateRight(), s.GetKeyShoot(),          s.GetKeyPause(),
                        s.GetInvertRotation(), s.GetScreenOrientation(), s.GetRotationSpeed(),
                        s.GetMovementSpeed(),  s.GetDifficulty(),        s.GetMatchLength(),
                        s.GetMusicVolume(),    s.GetEffectsVolume(),     s.HasSavedChampionship(),
                        s.GetGroupStage(),     s.GetKnockoutStarted(),   s.GetKnockoutLevel(),
                        s.CountTeamStats(),    s.GetOnlineScoreCount()}) {
    Use(value);
  }
  // One buffer serves both getters: the e-mail overwrites the name, so the name's character is
  // used first. Index 63 needs kAccountTextLength to be at least 64.
  std::array<char, kAccountTextLength> text;
  s.GetAccountName(text);
  Use(text[63]);
  s.GetAccountEmail(text);
  Use(text[63]);
  Use(s.GetChampionshipPath());

  // Scratch outputs shared by the getters below and sized for the widest of them, which fill
  // eight.
  int32_t v[8];
  for (int32_t group = 0; group < kChampionshipGroups; ++group) {
    s.GetGroupHeader(group, v[0], v[1], v[2], v[3], v[4]);
    Use(v[3]);
    for (int32_t row = 0; row < kGroupRows; ++row) {
      Use(s.GetGroupRow(group, row, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]));
      Use(v[6]);
    }
  }
  int32_t human = 0;
  for (int32_t slot = 0; slot < kQuarterFinalSlots; ++slot) Use(s.GetQuarterFinalSlot(slot, human));
  for (int32_t slot = 0; slot < kSemiFinalSlots; ++slot) Use(s.GetSemiFinalSlot(slot, human));
  for (int32_t slot = 0; slot < kFinalSlots; ++slot) Use(s.GetFinalSlot(slot, human));

  Use(s.IsTeamUnlocked(u"BONUS_TEAM.DAT"));
  // Runs from -1 through the capacity itself, so one index on either side of 0 to
  // kTeamStatsCapacity - 1 is asked too.
  for (int32_t i = -1; i <= kTeamStatsCapacity; ++i) Use(s.HasTeamStats(i));
  const int32_t statsCount = s.CountTeamStats();
  for (int32_t i = 0; i < statsCount; ++i) {
    Use(s.GetTeamStats(i, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]));
  }
  std::u16string_view championship, team;
  for (int32_t i = 0; i < s.GetOnlineScoreCount(); ++i) {
    s.GetOnlineScore(i, championship, team, v[0], v[1], v[2], v[3], v[4]);
    Use(championship);
    Use(team);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  // With an error code, create_directories and remove_all report a failure here instead of
  // throwing out of the fuzz target.
  std::error_code error;
  std::filesystem::create_directories(ProgramFolder(), error);
  {
    // The inner scope closes the stream, so the bytes have left its buffer before Open looks for
    // the file.
    std::ofstream out(ProgramFolder() / "rodster.cfg", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  // The folder is in memory and goes with the input: nothing waits for a disk.
  static platform::UnsyncedFileLayer unsynced;
  auto settings = std::make_unique<Settings>();
  // Chosen before Open, so it is in place for the later Save as well; being static, the layer
  // outlives each Settings object.
  settings->UseFileLayer(unsynced);
  settings->SetDefaults();
  int32_t existed = 0;
  settings->Open(existed);
  settings->Load();
  settings->SanitizeOptions();
  ReadEverything(*settings);

  // Changes on top of what was loaded: counters that stand anywhere, full lists.
  int32_t v = 0;
  // Copied into a string of its own, because the calls below change the settings that a returned
  // view could point into. The eight number outputs all land in v and are ignored.
  const std::u16string storedCode(settings->CountTeamStats() > 0
                                      ? settings->GetTeamStats(0, v, v, v, v, v, v, v, v)
                                      : std::u16string_view(u"XYZ"));
  settings->RecordMatchResult(u"Teams\\A.DAT", u"AAA", 20, 1, 0, 3, 2);
  settings->RecordMatchResult(settings->GetChampionshipPath(), u"BBB", 10, 0, 0, 1, 1);
  settings->RecordOnlineScore(u"CUP", storedCode, 1, 2, 3, 4, 5);
  settings->UnlockTeam(u"BONUS_TEAM.DAT");
  // The second pass walks the lists again with their counts asked afresh, since the calls above
  // may have added to them.
  ReadEverything(*settings);

  settings->Save();
  settings->Close();
  // Runs after Close, so the next input does not meet the file saved for this one.
  std::filesystem::remove_all(ProgramFolder(), error);
  return 0;
}
