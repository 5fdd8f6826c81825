/*
 * Checks the settings record through its saved bytes: tests open, load, change and save, then
 * compare the file with an image built here from plain offsets, so a mistake shared by the reader
 * and the writer still shows. The program folder is process-wide state that decides where the file
 * lies, so it is set before Open and reset afterwards. Load and Save need a successful Open and
 * return 1 without it. The cases of refused files run the same steps in a child process without
 * root rights and check its results, its messages and the folders around the file.
 */
#include "settings/Settings.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "settings/SettingsFile.h"
#include "platform/SafeFile.h"
#include "platform/ProgramFolder.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr std::size_t kImageSize = 70668;
constexpr uid_t kNobody = 65534;
// Where each of the ten blocks ends in the file.
constexpr std::array<std::size_t, 10> kBlockEnds = {60,  84,    100,   108,   116,
                                                    244, 14604, 30988, 68620, 70668};

// Low byte first, whatever the host's order: 61 becomes 3D 00 00 00. The shifts work on the
// unsigned value, so -1 becomes four bytes of FF.
void PutInt(Bytes& image, std::size_t offset, int32_t value) {
  for (int i = 0; i < 4; ++i)
    image[offset + i] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
}

// The reverse of PutInt. On a UTF-16 field it gives two characters at once, the first in the low
// half, which is why tests compare with 'T' | 'e' << 16.
int32_t IntAt(const Bytes& image, std::size_t offset) {
  uint32_t value = 0;
  for (int i = 0; i < 4; ++i) value |= static_cast<uint32_t>(image[offset + i]) << (8 * i);
  return static_cast<int32_t>(value);
}

void PutWide(Bytes& image, std::size_t offset, std::u16string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    image[offset + 2 * i] = static_cast<uint8_t>(text[i]);
    image[offset + 2 * i + 1] = static_cast<uint8_t>(text[i] >> 8);
  }
}

void PutAnsi(Bytes& image, std::size_t offset, std::string_view text) {
  std::copy(text.begin(), text.end(), image.begin() + static_cast<std::ptrdiff_t>(offset));
}

// The defaults as the file format gives them, built apart from the code.
Bytes DefaultImage() {
  Bytes image(kImageSize, 0);
  PutAnsi(image, 0, "CFGRODSTERBALL01");
  PutAnsi(image, 16, std::string(16, ' '));
  // One more than the offsets where the first five blocks end, 61 for 60 and so on, so they count
  // file positions from 1.
  const std::array<int32_t, 5> positions = {61, 85, 101, 109, 117};
  for (std::size_t i = 0; i < positions.size(); ++i) PutInt(image, 32 + 4 * i, positions[i]);
  for (auto [offset, value] : std::initializer_list<std::pair<std::size_t, int32_t>>{
           {88, 1}, {92, 10}, {96, 15}, {100, 1}, {104, 1}, {108, 3}, {112, 5}}) {
    PutInt(image, offset, value);
  }
  for (std::size_t offset :
       {508, 524, 556}) {  // pairing index, round offset, team count of each group
    // Four groups, one int each; the four ints at 540, between the second and third array, stay 0.
    for (std::size_t g = 0; g < 4; ++g) PutInt(image, offset + 4 * g, -1);
  }
  for (std::size_t offset = 9804; offset <= 10668;
       offset += 144) {  // played .. points of every row
    // Seven arrays of 36 ints, for four groups of nine rows. The eighth array of a row's numbers,
    // at 10812, stays 0.
    for (std::size_t row = 0; row < 36; ++row) PutInt(image, offset + 4 * row, -1);
  }
  return image;
}

Bytes RandomBytes(std::size_t size) {
  std::mt19937 random(1234);
  Bytes bytes(size);
  for (uint8_t& byte : bytes) byte = static_cast<uint8_t>(random());
  return bytes;
}

// Gives a test a folder of its own and makes it the program folder, the process-wide place where
// Settings looks for rodster.cfg. The setting is reset before the files are removed, so later
// tests do not inherit a path that is gone.
class SettingsTest : public ::testing::Test {
 protected:
  SettingsTest() {
    static std::atomic<int> counter{0};
    folder_ = std::filesystem::temp_directory_path() /
              ("rb-settings-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    platform::SetProgramFolder(folder_);
  }
  ~SettingsTest() override {
    platform::ResetProgramFolder();
    std::error_code error;
    std::filesystem::remove_all(folder_, error);
  }

  std::filesystem::path PathOf(const std::string& name = "rodster.cfg") const {
    return folder_ / name;
  }

  void WriteFile(const Bytes& bytes) const {
    std::ofstream(PathOf(), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }

  Bytes ReadFile(const std::string& name = "rodster.cfg") const {
    std::ifstream in(PathOf(name), std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  // As start-up does it: defaults, open or create, load.
  std::unique_ptr<Settings> OpenAndLoad(int32_t* existed = nullptr) const {
    auto settings = std::make_unique<Settings>();
    settings->SetDefaults();
    int32_t there = -1;
    EXPECT_EQ(settings->Open(there), 0);
    EXPECT_EQ(settings->Load(), 0);
    if (existed) *existed = there;
    return settings;
  }

  std::filesystem::path folder_;
};

TEST_F(SettingsTest, FirstRunCreatesTheFileAndSavesTheDefaultImage) {
  int32_t existed = -1;
  auto settings = OpenAndLoad(&existed);
  EXPECT_EQ(existed, 0);
  ASSERT_TRUE(std::filesystem::exists(PathOf()));  // so the next run is not a first run
  EXPECT_EQ(std::filesystem::file_size(PathOf()), 0u);

  EXPECT_EQ(settings->Save(), 0);
  EXPECT_EQ(ReadFile(), DefaultImage());
  EXPECT_FALSE(std::filesystem::exists(PathOf("rodster.cfg.new")));
  EXPECT_EQ(settings->Close(), 0);

  // A 0-byte file is reported as new, as a case further down shows, so it is the saved record that
  // turns this to 1.
  OpenAndLoad(&existed);
  EXPECT_EQ(existed, 1);
}

TEST_F(SettingsTest, OpenFailsWhenTheProgramPathHoldsNoBackslash) {
  platform::SetProgramFolder({});
  Settings settings;
  // A failed Open leaves the out parameter alone and Settings without a file, so Load and Save
  // return 1. The getter still gives the default, although SetDefaults was not called.
  int32_t existed = 7;
  EXPECT_EQ(settings.Open(existed), kEFail);
  EXPECT_EQ(existed, 7);
  EXPECT_EQ(settings.Load(), 1);
  EXPECT_EQ(settings.Save(), 1);
  EXPECT_EQ(settings.GetDifficulty(), 1);
}

// A file of each length: the blocks it holds whole are taken, the rest keep
// their defaults, and a save keeps whatever lies beyond the image.
TEST_F(SettingsTest, LoadTakesTheBlocksTheFileHoldsWhole) {
  // The header is random too, so the test also shows that Load takes a block by length alone, with
  // no check of its content.
  const Bytes source = RandomBytes(80000);
  const Bytes defaults = DefaultImage();
  const struct {
    std::size_t length;
    std::size_t blocksTaken;
  } cases[] = {{0, 0}, {100, 3}, {70667, 9}, {70668, 10}, {80000, 10}};
  // With 100 bytes the file ends exactly at the third block. With 70667 the tenth lacks one byte,
  // so all 2048 of it stay at their defaults, and the save brings the file to its full 70668.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    WriteFile(Bytes(source.begin(), source.begin() + static_cast<std::ptrdiff_t>(c.length)));
    auto settings = OpenAndLoad();
    ASSERT_EQ(settings->Save(), 0);

    Bytes expected = defaults;
    const std::size_t takenEnd = c.blocksTaken == 0 ? 0 : kBlockEnds[c.blocksTaken - 1];
    std::copy(source.begin(), source.begin() + static_cast<std::ptrdiff_t>(takenEnd),
              expected.begin());
    // 80000 bytes leave a tail of 9332, which must follow the new record unchanged.
    if (c.length > kImageSize) {
      expected.insert(expected.end(), source.begin() + kImageSize,
                      source.begin() + static_cast<std::ptrdiff_t>(c.length));
    }
    EXPECT_EQ(ReadFile(), expected);
  }
}

TEST_F(SettingsTest, SavesAreIdempotent) {
  // Random bytes do not respect the options' ranges, so an equal file shows that neither Load nor
  // Save corrects them; that is left to SanitizeOptions.
  const Bytes source = RandomBytes(kImageSize);
  WriteFile(source);
  auto settings = OpenAndLoad();
  ASSERT_EQ(settings->Save(), 0);
  EXPECT_EQ(ReadFile(), source);
  ASSERT_EQ(settings->Save(), 0);
  EXPECT_EQ(ReadFile(), source);
}

// A layer whose rename can be made to fail: the crash between a written
// side file and its rename, or a rename that the system refuses.
class FailingRename : public platform::UnsyncedFileLayer {
 public:
  // Returning false without calling the base leaves both files where they are. With fail cleared
  // the real rename runs, so one object serves the failed save and the retry.
  bool Rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
    return !fail && platform::DurableFileLayer::Rename(from, to);
  }
  bool fail = true;
};

TEST_F(SettingsTest, ASaveThatIsNotRenamedLeavesTheOldFileAndTheNextSaveWorks) {
  Bytes old = DefaultImage();
  PutInt(old, 100, 2);  // difficulty hard
  old.resize(old.size() + 10, 0xAB);
  WriteFile(old);
  // Declared before settings so that it outlives it: Settings keeps using this object, which is
  // why clearing fail below changes the next save.
  FailingRename layer;
  auto settings = std::make_unique<Settings>();
  settings->UseFileLayer(layer);
  int32_t existed = 0;
  ASSERT_EQ(settings->Open(existed), 0);
  ASSERT_EQ(settings->Load(), 0);
  EXPECT_EQ(settings->GetDifficulty(), 2);
  settings->SetDifficulty(0);
  EXPECT_EQ(settings->Save(), 1);
  EXPECT_EQ(ReadFile(), old);

  layer.fail = false;
  ASSERT_EQ(settings->Save(), 0);
  Bytes saved = ReadFile();
  EXPECT_EQ(IntAt(saved, 100), 0);
  EXPECT_EQ(Bytes(saved.begin() + kImageSize, saved.end()), Bytes(10, 0xAB));
  ASSERT_EQ(settings->Save(), 0);
  EXPECT_EQ(ReadFile(), saved);
  // Only rodster.cfg remains; neither the failed save nor the later ones leave a side file.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_), {}), 1);
}

// What one case of the table does, as the game does it: open and load, then
// save a change, then close, open and save again (the messages stay one).
struct SaveOutcome {
  // The struct crosses a pipe as raw bytes, so it may hold plain values only. The -1 values remain
  // when the child sends nothing.
  int32_t existed = -1;
  int32_t loaded = -1;
  int32_t difficulty = -1;
  int32_t firstSave = -1;
  int32_t secondSave = -1;
};

SaveOutcome OpenLoadAndSaveTwice() {
  SaveOutcome outcome;
  Settings settings;
  settings.SetDefaults();
  settings.Open(outcome.existed);
  outcome.loaded = settings.Load();
  outcome.difficulty = settings.GetDifficulty();
  settings.SetMusicVolume(1);
  outcome.firstSave = settings.Save();
  settings.Close();
  int32_t existed = 0;
  settings.Open(existed);
  settings.Load();
  outcome.secondSave = settings.Save();
  return outcome;
}

// Runs the case in a child process of an ordinary user (root passes every
// permission check), with its stderr kept in a file.
SaveOutcome RunAsOrdinaryUser(const std::filesystem::path& errorFile) {
  int channel[2];
  EXPECT_EQ(::pipe(channel), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(channel[0]);
    // Opened while the child still has its first rights; the descriptor stays usable after the
    // change of user.
    const int error = ::open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    ::dup2(error, 2);
    // The group goes first, since after setuid the process may no longer change it. A run that is
    // not root stays as it is, being an ordinary user already.
    if (::getuid() == 0 && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) ::_exit(2);
    const SaveOutcome outcome = OpenLoadAndSaveTwice();
    // The child leaves by _exit, so it runs none of the exit handlers inherited from the test
    // program and flushes no buffers copied by fork.
    const bool sent = ::write(channel[1], &outcome, sizeof outcome) == sizeof outcome;
    ::_exit(sent ? 0 : 3);
  }
  ::close(channel[1]);
  SaveOutcome outcome;
  // The parent has closed its own write end, so if the child dies early, read returns 0 instead of
  // waiting for ever.
  const bool received = ::read(channel[0], &outcome, sizeof outcome) == sizeof outcome;
  ::close(channel[0]);
  int status = -1;
  ::waitpid(child, &status, 0);
  // Exit code 2 means the change of user failed and 3 that the outcome could not be sent.
  EXPECT_TRUE(received && WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  return outcome;
}

// Joins names and content hashes, so a file added, removed, renamed or changed alters the string.
// It does not look into subfolders or at permissions.
std::string Fingerprint(const std::filesystem::path& folder) {
  std::string all;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    all += entry.path().filename().string() + ":";
    // is_regular_file follows links, so the second test keeps a link from being hashed as its
    // target.
    if (entry.is_regular_file() && !entry.is_symlink()) {
      std::ifstream in(entry.path(), std::ios::binary);
      const std::string bytes{std::istreambuf_iterator<char>(in), {}};
      all += std::to_string(std::hash<std::string>{}(bytes));
    }
    all += ";";
  }
  return all;
}

// lchown changes a link itself and not its target, which matters for the dangling link and the
// loop, where following would fail. Without root the files already belong to the running user.
void ChangeOwnerTree(const std::filesystem::path& folder) {
  if (::getuid() != 0) return;
  ASSERT_EQ(::lchown(folder.c_str(), kNobody, kNobody), 0);
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    ASSERT_EQ(::lchown(entry.path().c_str(), kNobody, kNobody), 0);
  }
}

struct SaveCase {
  const char* what;
  // Puts what the case needs into the game folder and beside it ("outside").
  std::function<void(const std::filesystem::path& game, const std::filesystem::path& outside)> setUp;
  const char* message;  // what stderr says, once; nullptr for nothing
  int32_t existed;
  int32_t difficulty;  // as loaded: 2 when the record was read, 1 for the defaults
  int32_t saved;       // Save's result, both times
  std::size_t savedSize;  // of "rodster.cfg" after the saves when saved is 0
};

TEST(SettingsFileSafety, SavesNeverWriteOutsideTheFolderAndSayWhyTheyCannotSave) {
  namespace fs = std::filesystem;
  Bytes record = DefaultImage();
  PutInt(record, 100, 2);  // difficulty hard, so a read record shows
  // The mode is set after the bytes are written, since an ordinary user could not open a read-only
  // file to fill it.
  const auto put = [](const fs::path& path, const Bytes& bytes, fs::perms perms = fs::perms(0644)) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    fs::permissions(path, perms);
  };
  Bytes withLongTail = record;
  // Past kMaxTail the tail is dropped and a message says so; at exactly kMaxTail it is kept whole.
  // The two images test both sides of that limit.
  withLongTail.resize(kImageSize + (1u << 20), 0x5A);
  Bytes withLongestKeptTail = record;
  withLongestKeptTail.resize(kImageSize + SettingsFile::kMaxTail, 0x5A);

  // Where the file cannot be opened, existed is 0 and difficulty is the default 1. The read-only
  // file and folder can still be read, giving 1 and 2, and only the saves fail.
  const SaveCase cases[] = {
      {"a link at the old side file's name",
       [&](const fs::path& game, const fs::path& outside) {
         put(game / "rodster.cfg", record);
         // A save that wrote to this fixed name would go through the link and overwrite the
         // sentinel outside.
         fs::create_symlink(outside / "sentinel", game / "rodster.cfg.new");
       }, nullptr, 1, 2, 0, kImageSize},
      {"a dangling link",
       [&](const fs::path& game, const fs::path& outside) {
         fs::create_symlink(outside / "missing.cfg", game / "rodster.cfg");
       }, "is a link to a file that does not exist", 0, 1, 1, 0},
      {"a link to a real file",
       [&](const fs::path& game, const fs::path& outside) {
         // The mode 0640 differs from put's own 0644, so a save that replaced the file without
         // carrying its mode over would show.
         put(outside / "real.cfg", record, fs::perms(0640));
         fs::create_symlink(outside / "real.cfg", game / "rodster.cfg");
       }, nullptr, 1, 2, 0, kImageSize},
      {"a link loop",
       [&](const fs::path& game, const fs::path&) {
         fs::create_symlink(game / "rodster.cfg", game / "rodster.cfg");
       }, "cannot be followed (Too many levels of symbolic links)", 0, 1, 1, 0},
      {"a folder",
       [&](const fs::path& game, const fs::path&) { fs::create_directory(game / "rodster.cfg"); },
       "is not a regular file", 0, 1, 1, 0},
      {"an unreadable file",
       [&](const fs::path& game, const fs::path&) { put(game / "rodster.cfg", record, fs::perms::none); },
       "cannot be read (Permission denied)", 0, 1, 1, 0},
      {"a read-only file",
       [&](const fs::path& game, const fs::path&) {
         put(game / "rodster.cfg", record, fs::perms(0444));
       }, "cannot be written: it is read-only (Permission denied)", 1, 2, 1, 0},
      {"a read-only folder",
       [&](const fs::path& game, const fs::path&) {
         put(game / "rodster.cfg", record);
         fs::permissions(game, fs::perms(0555));
       }, "cannot be written: its folder is read-only (Permission denied)", 1, 2, 1, 0},
      {"a missing file in a read-only folder",
       [&](const fs::path& game, const fs::path&) { fs::permissions(game, fs::perms(0555)); },
       "cannot be created: its folder is read-only (Permission denied)", 0, 1, 1, 0},
      {"a 0-byte file",
       [&](const fs::path& game, const fs::path&) { put(game / "rodster.cfg", {}); },
       nullptr, 0, 1, 0, kImageSize},
      {"a 1 MiB tail",
       [&](const fs::path& game, const fs::path&) { put(game / "rodster.cfg", withLongTail); },
       "holds more than 64 KiB after its settings record", 1, 2, 0, kImageSize},
      {"a 64 KiB tail",
       [&](const fs::path& game, const fs::path&) { put(game / "rodster.cfg", withLongestKeptTail); },
       nullptr, 1, 2, 0, kImageSize + SettingsFile::kMaxTail},
  };
  static std::atomic<int> counter{0};
  for (const SaveCase& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path base = fs::temp_directory_path() /
                          ("rb-settings-safety-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    const fs::path game = base / "game";
    const fs::path outside = base / "outside";
    fs::create_directories(game);
    fs::create_directories(outside);
    put(outside / "sentinel", RandomBytes(1000));
    // The order matters: setUp works with the parent's rights, then the tree goes to the child's
    // user, so it is the permission bits that stop the child and not a foreign owner.
    c.setUp(game, outside);
    ChangeOwnerTree(base);
    const std::string before = Fingerprint(outside);
    platform::SetProgramFolder(game);

    const SaveOutcome outcome = RunAsOrdinaryUser(base / "stderr.txt");
    EXPECT_EQ(outcome.existed, c.existed);
    // Load returns 1 where no file could be opened: existed is 0 and there is a message. The
    // 0-byte file has no message and the file with the 1 MiB tail exists, so both give 0.
    EXPECT_EQ(outcome.loaded, c.existed == 0 && c.message ? 1 : 0);
    EXPECT_EQ(outcome.difficulty, c.difficulty);
    EXPECT_EQ(outcome.firstSave, c.saved);
    EXPECT_EQ(outcome.secondSave, c.saved);

    std::ifstream in(base / "stderr.txt");
    const std::string said{std::istreambuf_iterator<char>(in), {}};
    if (c.message) {
      EXPECT_NE(said.find(c.message), std::string::npos) << said;
      EXPECT_NE(said.find((game / "rodster.cfg").string()), std::string::npos) << said;
      EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    } else {
      EXPECT_EQ(said, "");
    }

    // Removing the folder's content needs write permission again when the test does not run as
    // root.
    fs::permissions(game, fs::perms(0755));
    const bool linked = fs::is_symlink(game / "rodster.cfg");
    // Here the save must reach through the link: the link stays, the target outside gets the new
    // record with its old mode, and its folder holds just the target and the sentinel.
    if (std::string_view(c.what) == "a link to a real file") {
      EXPECT_TRUE(linked);
      EXPECT_EQ(fs::file_size(outside / "real.cfg"), c.savedSize);
      EXPECT_EQ(fs::status(outside / "real.cfg").permissions(), fs::perms(0640));
      EXPECT_EQ(std::distance(fs::directory_iterator(outside), {}), 2);
    } else {
      EXPECT_EQ(Fingerprint(outside), before);
    }
    if (c.saved == 0) {
      EXPECT_EQ(fs::file_size(game / "rodster.cfg"), c.savedSize);
    }
    // No side file is left behind, whatever happened.
    std::size_t entries = 0;
    for (const auto& entry : fs::directory_iterator(game)) {
      ++entries;
      // The dash keeps the link planted as rodster.cfg.new out of this check; that link is also
      // why two entries are allowed.
      EXPECT_EQ(entry.path().filename().string().find("rodster.cfg.new-"), std::string::npos);
    }
    EXPECT_LE(entries, 2u);
    platform::ResetProgramFolder();
    std::error_code error;
    fs::remove_all(base, error);
  }
}

TEST_F(SettingsTest, OptionsOutOfRangeBecomeTheirDefaults) {
  using Getter = int32_t (Settings::*)() const;
  // Several pairs sit at the edges of a range: 15 stays as a rotation speed while 16 falls back to
  // 10. The last two options are left alone by SanitizeOptions, even at 7 and 9.
  const struct {
    std::size_t offset;
    int32_t stored;
    Getter getter;
    int32_t applied;
  } cases[] = {
      {100, 3, &Settings::GetDifficulty, 1},       {100, -1, &Settings::GetDifficulty, 1},
      {100, 2, &Settings::GetDifficulty, 2},       {104, 3, &Settings::GetMatchLength, 1},
      {104, 0, &Settings::GetMatchLength, 0},      {108, 6, &Settings::GetMusicVolume, 3},
      {108, 0, &Settings::GetMusicVolume, 0},      {112, -1, &Settings::GetEffectsVolume, 5},
      {112, 5, &Settings::GetEffectsVolume, 5},    {92, 16, &Settings::GetRotationSpeed, 10},
      {92, 15, &Settings::GetRotationSpeed, 15},   {96, -1, &Settings::GetMovementSpeed, 15},
      {96, 0, &Settings::GetMovementSpeed, 0},     {84, 7, &Settings::GetInvertRotation, 7},
      {88, 9, &Settings::GetScreenOrientation, 9},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "offset " << c.offset << " value " << c.stored);
    Bytes image = DefaultImage();
    PutInt(image, c.offset, c.stored);
    WriteFile(image);
    auto settings = OpenAndLoad();
    // Load hands the stored value on unchanged, so code that reads options before SanitizeOptions
    // can get values out of range.
    EXPECT_EQ(((*settings).*c.getter)(), c.stored);
    settings->SanitizeOptions();
    EXPECT_EQ(((*settings).*c.getter)(), c.applied);
  }
}

// A team's counters loaded from the file may stand anywhere (only damage puts
// them outside 0..999,999); a finished match's sums stop within the limit.
TEST_F(SettingsTest, StatisticsSumsStopAtTheStoredCountLimit) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  // plusOne applies to hours and goals against, plusTwo to matches and wins, plusFive to goals
  // for. From -1 the two wins give 0 and then 1, and the five goals give 4. From kMin the first
  // win is raised to 0 and the second makes 1.
  const struct {
    int32_t stored, plusOne, plusTwo, plusFive;
  } cases[] = {
      {kMax, 999'999, 999'999, 999'999},      {kMin, 0, 1, 0},
      {-1, 0, 1, 4},                          {999'999, 999'999, 999'999, 999'999},
      {1'000'000, 999'999, 999'999, 999'999}, {7, 8, 9, 12},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    Bytes image = DefaultImage();
    PutWide(image, 30988, u"Teams\\A.DAT");
    // hours, matches, wins, goals against, goals for of entry 0
    for (std::size_t offset : {64524, 65548, 66060, 67596, 68108}) PutInt(image, offset, c.stored);
    WriteFile(image);
    auto settings = OpenAndLoad();
    // These 55 minutes leave the hours alone; the next call's 10 make 65, which is one hour and 5
    // minutes.
    settings->RecordMatchResult(u"Teams\\A.DAT", u"AAA", 55, 1, 0, 1, 5);
    settings->RecordMatchResult(u"Teams\\A.DAT", u"AAA", 10, 1, 0, 0, 0);  // an hour's carry
    int32_t h, m, matches, w, d, l, against, goalsFor;
    settings->GetTeamStats(0, h, m, matches, w, d, l, against, goalsFor);
    EXPECT_EQ((std::array{h, m, matches, w, against, goalsFor}),
              (std::array{c.plusOne, 5, c.plusTwo, c.plusTwo, c.plusOne, c.plusFive}));
  }
}

// The first letter turns fastest, so 30 gives Teams\TEB.DAT; the names differ for i from 0 to 675.
std::u16string TeamPath(int i) {
  return u"Teams\\T" + std::u16string(1, static_cast<char16_t>(u'A' + i % 26)) +
         std::u16string(1, static_cast<char16_t>(u'A' + i / 26)) + u".DAT";
}

// Each rule acts on a fresh record, which is then saved; the check sees the
// record and the saved image.
TEST_F(SettingsTest, AccessorRules) {
  using Act = void (*)(Settings&);
  using Check = void (*)(const Settings&, const Bytes&);
  const struct {
    const char* rule;
    Act act;
    Check check;
  } rules[] = {
      {"minutes carry into hours; results add up; the code is replaced",
       [](Settings& s) {
         // The numbers are minutes, win, draw, goals against and goals for. With neither flag set
         // the match is a loss, as in the third call. The minutes, 55 + 10 + 20 = 85, give 1 hour
         // 25.
         s.RecordMatchResult(u"Teams\\A.DAT", u"AAA", 55, 1, 0, 2, 3);
         s.RecordMatchResult(u"Teams\\A.DAT", u"ABC", 10, 0, 1, 1, 1);
         s.RecordMatchResult(u"Teams\\A.DAT", u"ABC", 20, 0, 0, 4, 0);
       },
       [](const Settings& s, const Bytes& image) {
         int32_t h, m, matches, w, d, l, against, goalsFor;
         EXPECT_EQ(s.GetTeamStats(0, h, m, matches, w, d, l, against, goalsFor), u"ABC");
         EXPECT_EQ((std::array{h, m, matches, w, d, l, against, goalsFor}),
                   (std::array{1, 25, 3, 1, 1, 1, 7, 4}));
         EXPECT_EQ(s.CountTeamStats(), 1);
         EXPECT_EQ(IntAt(image, 67596), 7);  // goals against before goals for
         EXPECT_EQ(IntAt(image, 68108), 4);
       }},
      {"the 129th team is dropped",
       [](Settings& s) {
         // These are 129 different paths, of which the table takes 128. The call after the loop
         // shows that a team already stored still counts when the table is full.
         for (int i = 0; i <= 128; ++i) s.RecordMatchResult(TeamPath(i), u"XYZ", 5, 1, 0, 0, 1);
         s.RecordMatchResult(TeamPath(5), u"XYZ", 5, 1, 0, 0, 1);
       },
       [](const Settings& s, const Bytes&) {
         EXPECT_EQ(s.CountTeamStats(), 128);
         EXPECT_EQ(s.HasTeamStats(127), 1);
         EXPECT_EQ(s.HasTeamStats(128), 0);
         EXPECT_EQ(s.HasTeamStats(-1), 0);
         int32_t h, m, matches, w, d, l, against, goalsFor;
         s.GetTeamStats(5, h, m, matches, w, d, l, against, goalsFor);
         EXPECT_EQ(matches, 2);
         s.GetTeamStats(127, h, m, matches, w, d, l, against, goalsFor);
         EXPECT_EQ(matches, 1);
       }},
      {"a second score for a championship code replaces the first",
       [](Settings& s) {
         s.RecordOnlineScore(u"CUP", u"AAA", 1, 2, 3, 4, 5);
         s.RecordOnlineScore(u"EUR", u"BBB", 1, 1, 1, 1, 1);
         s.RecordOnlineScore(u"CUP", u"CCC", 6, 7, 8, 9, 10);
       },
       [](const Settings& s, const Bytes& image) {
         ASSERT_EQ(s.GetOnlineScoreCount(), 2);
         std::u16string_view code, team;
         int32_t w, d, l, conceded, scored;
         s.GetOnlineScore(0, code, team, w, d, l, conceded, scored);
         EXPECT_EQ(code, u"CUP");
         EXPECT_EQ(team, u"CCC");
         EXPECT_EQ((std::array{w, d, l, conceded, scored}), (std::array{6, 7, 8, 9, 10}));
         // In the file: wins, losses, draws, conceded, scored.
         EXPECT_EQ((std::array{IntAt(image, 69388), IntAt(image, 69644), IntAt(image, 69900),
                               IntAt(image, 70156), IntAt(image, 70412)}),
                   (std::array{6, 8, 7, 9, 10}));
       }},
      {"sixty-four codes are kept, the sixty-fifth is dropped",
       [](Settings& s) {
         // Characters 7 and 8 of a team path are the two that vary, so 30 gives the code EBX. The
         // wins equal i, so the last kept entry must hold 63.
         for (int i = 0; i < 65; ++i)
           s.RecordOnlineScore(TeamPath(i).substr(7, 2) + u"X", u"ABC", i, 0, 0, 0, 0);
       },
       [](const Settings& s, const Bytes&) {
         ASSERT_EQ(s.GetOnlineScoreCount(), 64);
         std::u16string_view code, team;
         int32_t w, d, l, conceded, scored;
         s.GetOnlineScore(63, code, team, w, d, l, conceded, scored);
         EXPECT_EQ(w, 63);
       }},
      {"an unlock is never stored twice",
       [](Settings& s) {
         s.UnlockTeam(u"BONUS_TEAM.DAT");
         s.UnlockTeam(u"BONUS_TEAM.DAT");
         // Unused slots hold an empty name too, so an empty text must neither be stored nor count
         // as unlocked.
         s.UnlockTeam(u"");
         s.UnlockTeam(u"OTHER.DAT");
       },
       [](const Settings& s, const Bytes& image) {
         EXPECT_EQ(s.IsTeamUnlocked(u"BONUS_TEAM.DAT"), 1);
         EXPECT_EQ(s.IsTeamUnlocked(u"bonus_team.dat"), 0);
         EXPECT_EQ(s.IsTeamUnlocked(u""), 0);
         EXPECT_EQ(IntAt(image, 14604 + 128),
                   'O' | 'T' << 16);  // the second slot holds the other team
         EXPECT_EQ(IntAt(image, 14604 + 256), 0);
       }},
      {"a spaced account name keeps its letters",
       [](Settings& s) {
         // Only every second character is kept. The 70 pairs below would give 70 letters, cut to
         // the 64 that fill the field without a terminator.
         const char16_t spaced[128] = u"A*B*C*";
         s.SetAccountName(spaced);
         std::u16string longName;
         for (int i = 0; i < 70; ++i) longName += u"e*";
         s.SetAccountEmail(longName);
       },
       [](const Settings& s, const Bytes& image) {
         std::array<char, 64> name;
         s.GetAccountName(name);
         std::array<char, 64> expected{'A', 'B', 'C'};
         EXPECT_EQ(name, expected);
         EXPECT_EQ(Bytes(image.begin() + 180, image.begin() + 244), Bytes(64, 'e'));
       }},
      {"group rows and knock-out slots land at their places",
       [](Settings& s) {
         s.SetGroupHeader(3, 4, 5, 1, 6, 1);
         s.SetGroupRow(2, 4, u"Teams\\G.DAT", 1, 2, 3, 4, 5, 6, 7, 1);
         s.SetQuarterFinalSlot(3, u"Teams\\Q.DAT", 1);
         s.SetQuarterFinalSlot(3, {}, 0);
         s.SetFinalSlot(1, u"Teams\\F.DAT", 1);
       },
       [](const Settings& s, const Bytes& image) {
         int32_t pairing, round, leg, count, human;
         s.GetGroupHeader(3, pairing, round, leg, count, human);
         EXPECT_EQ((std::array{pairing, round, leg, count, human}), (std::array{4, 5, 1, 6, 1}));
         int32_t v[8];
         EXPECT_EQ(s.GetGroupRow(2, 4, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]),
                   u"Teams\\G.DAT");
         const std::size_t row = 2 * 9 + 4;
         EXPECT_EQ(IntAt(image, 588 + row * 256), 'T' | 'e' << 16);
         // The eight numbers lie in eight arrays of 36 ints, 144 bytes apart, and not row by row.
         // With nine rows to a group, group 2 row 4 is index 22 in each.
         for (std::size_t field = 0; field < 8; ++field) {
           EXPECT_EQ(IntAt(image, 9804 + field * 144 + row * 4),
                     field == 7 ? 1 : static_cast<int32_t>(field) + 1);
         }
         EXPECT_EQ(s.GetQuarterFinalSlot(3, human), u"");
         EXPECT_EQ(human, 0);
         EXPECT_EQ(s.GetFinalSlot(1, human), u"Teams\\F.DAT");
         EXPECT_EQ(IntAt(image, 14036 + 256), 'T' | 'e' << 16);
         EXPECT_EQ(IntAt(image, 14596 + 4), 1);
       }},
      {"reset brings back the championship's defaults",
       [](Settings& s) {
         s.MarkChampionshipSaved();
         s.SetChampionshipPath(u"Champs\\C.DAT");
         s.SetGroupRow(0, 0, u"Teams\\G.DAT", 1, 2, 3, 4, 5, 6, 7, 1);
         s.SetSemiFinalSlot(0, u"Teams\\S.DAT", 1);
         s.ResetChampionship();
       },
       [](const Settings& s, const Bytes& image) {
         EXPECT_EQ(s.HasSavedChampionship(), 0);
         // The whole image is compared, so anything left of the flag, path, row or slot set above
         // would show.
         EXPECT_EQ(image, DefaultImage());
       }},
  };
  for (const auto& r : rules) {
    SCOPED_TRACE(r.rule);
    // Without the file, Open makes a new one and the record starts from its defaults; a file from
    // the previous rule would carry its changes over.
    std::filesystem::remove(PathOf());
    auto settings = OpenAndLoad();
    r.act(*settings);
    ASSERT_EQ(settings->Save(), 0);
    r.check(*settings, ReadFile());
  }
}

// Texts that fill their fields have no terminator; the field after each one
// holds text too, so a read past the field's end shows.
TEST_F(SettingsTest, FullTextFieldsReadAndCompareWithinTheirFields) {
  const std::u16string path128(128, u'P');
  const std::u16string name64(64, u'U');
  const std::u16string stats128 = u"Teams\\" + std::u16string(122, u'S');
  Bytes image = DefaultImage();
  PutAnsi(image, 116, std::string(64, 'N'));
  PutAnsi(image, 180, "mail");
  PutWide(image, 248, path128);
  PutInt(image, 504, 1);  // the group-stage flag follows the path
  PutWide(image, 14604, name64);
  PutWide(image, 14604 + 128, u"V.DAT");
  PutWide(image, 30988, stats128);
  PutWide(image, 30988 + 256, u"Teams\\B.DAT");
  // Codes are three characters without a terminator, so this fills entries 0 and 1 with ABC and
  // DEF; a read past the first would return more than three.
  PutWide(image, 63756, u"ABCDEF");
  PutWide(image, 68620, u"CUPEUR");
  PutWide(image, 69004, u"XYZQRS");
  WriteFile(image);
  auto settings = OpenAndLoad();

  std::array<char, 64> name;
  settings->GetAccountName(name);
  EXPECT_EQ(std::string(name.begin(), name.end()), std::string(64, 'N'));
  EXPECT_EQ(settings->GetChampionshipPath(), path128);

  EXPECT_EQ(settings->IsTeamUnlocked(name64), 1);
  // A text one character shorter must not match: the comparison needs equal lengths and not only
  // an equal start.
  EXPECT_EQ(settings->IsTeamUnlocked(name64.substr(1)), 0);
  EXPECT_EQ(settings->IsTeamUnlocked(u"V.DAT"), 1);
  settings->UnlockTeam(name64);
  ASSERT_EQ(settings->Save(), 0);
  EXPECT_EQ(IntAt(ReadFile(), 14604 + 256), 0);  // not stored again in the third slot

  EXPECT_EQ(settings->CountTeamStats(), 2);
  // The path fills its field and must still be found as entry 0; a failed match would add a third
  // team.
  settings->RecordMatchResult(stats128, u"ABC", 5, 1, 0, 0, 0);
  EXPECT_EQ(settings->CountTeamStats(), 2);
  int32_t h, m, matches, w, d, l, against, goalsFor;
  EXPECT_EQ(settings->GetTeamStats(0, h, m, matches, w, d, l, against, goalsFor), u"ABC");
  EXPECT_EQ(matches, 1);

  ASSERT_EQ(settings->GetOnlineScoreCount(), 2);
  std::u16string_view code, team;
  settings->GetOnlineScore(0, code, team, w, d, l, against, goalsFor);
  EXPECT_EQ(code, u"CUP");
  EXPECT_EQ(team, u"XYZ");
  settings->RecordOnlineScore(u"EUR", u"NEW", 1, 0, 0, 0, 0);
  EXPECT_EQ(settings->GetOnlineScoreCount(), 2);
  settings->GetOnlineScore(1, code, team, w, d, l, against, goalsFor);
  EXPECT_EQ(team, u"NEW");
}

}  // namespace
