/*
 * Gives content tests their input and their surroundings. The free functions build small team,
 * table and championship contents whose one-colour pictures can be told apart by red value and
 * name. ContentFixture sets up the folder and the cache in its constructor; a test then puts files
 * there, loads them through pack_ and compares colours with Red. The program folder is
 * process-wide, so the fixture sets it before a test and resets it afterwards.
 */
#pragma once
// A fresh program folder with Teams\, Tables\ and Champs\ for one test, a
// graphics cache, and small content files made with the content writer.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "gfx/GraphicsPack.h"
#include "kit/ImageCodec.h"
#include "kit/KitDevice.h"
#include "platform/ProgramFolder.h"
#include "platform/Text.h"
#include "tools/ContentWriter.h"

// A PNG of one colour; the colour tells the pictures apart.
inline std::vector<uint8_t> SolidPng(int32_t width, int32_t height, uint8_t red, uint8_t alpha = 255) {
  image_codec::RgbaImage image{width, height, {}};
  // Four bytes a pixel. With a single colour the order of the pixels does not matter.
  for (int32_t i = 0; i < width * height; ++i) image.rgba.insert(image.rgba.end(), {red, 0, 0, alpha});
  return image_codec::EncodePng(image);
}

inline tools::ContentPicture Picture(std::string name, uint8_t red, int32_t width = 2,
                                     int32_t height = 2) {
  return {std::move(name), SolidPng(width, height, red)};
}

// A team whose pictures are named "<code> 1" .. "<code> 4" in the colours 10..40.
inline tools::TeamContent Team(const std::string& code, const std::string& name, int32_t kind = 1,
                               std::array<int32_t, 3> skills = {1, 2, 3}) {
  tools::TeamContent team;
  for (int i = 0; i < 4; ++i) {
    // Steps of 10 keep the reds apart even when the low three bits are lost: 8, 16, 24 and 40.
    team.pictures[static_cast<std::size_t>(i)] =
        Picture(code + " " + std::to_string(i + 1), static_cast<uint8_t>(10 * (i + 1)));
  }
  team.kind = kind;
  team.skills = skills;
  team.name = name;
  team.code = code;
  return team;
}

// The rods are 4 by 1 where the other pictures are 2 by 2, so a test can also recognise them by
// width.
inline tools::TableContent Table(const std::string& code, const std::string& name,
                                 int32_t friction = 98, int32_t speed = 100) {
  return {Picture(code + " field", 50), Picture(code + " rods", 60, 4, 1),
          Picture(code + " preview", 70), friction, speed, name};
}

// teamCount is independent of the length of teamFiles, so a test can ask for 12 teams and name
// one. The bonus team's file is named but not written.
inline tools::ChampionshipContent Championship(const std::string& code, const std::string& name,
                                               int32_t teamCount = 8,
                                               std::vector<std::string> teamFiles = {},
                                               std::vector<std::string> tableFiles = {}) {
  tools::ChampionshipContent championship;
  const char* parts[4] = {"picture", "cup", "cup won", "trophy"};
  for (int i = 0; i < 4; ++i) {
    championship.pictures[static_cast<std::size_t>(i)] =
        Picture(code + " " + parts[i], static_cast<uint8_t>(100 + 10 * i));
  }
  championship.difficulty = 1;
  championship.matchLength = 2;
  championship.name = name;
  championship.teamCount = teamCount;
  championship.bonusTeamFile = "BON_TEAM.DAT";
  championship.teamFiles = std::move(teamFiles);
  championship.tableFiles = std::move(tableFiles);
  return championship;
}

inline std::u16string U16(std::string_view text) { return platform::AnsiToWide(text); }

class ContentFixture : public ::testing::Test {
 protected:
  ContentFixture() {
    static std::atomic<int> counter{0};
    // The process id keeps parallel runs apart, and the counter keeps the tests of one run apart.
    folder_ = std::filesystem::temp_directory_path() /
              ("rb-content-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // An earlier process with the same id may have left its folder behind.
    std::filesystem::remove_all(folder_);
    for (const char* sub : {"Teams", "Tables", "Champs"}) std::filesystem::create_directories(folder_ / sub);
    platform::SetProgramFolder(folder_);
    pack_->Init(&device_);
  }
  ~ContentFixture() override {
    // The cache goes first, while device_ is still alive. The folder is removed with an error
    // code, because an exception must not leave a destructor.
    pack_.reset();
    platform::ResetProgramFolder();
    std::error_code error;
    std::filesystem::remove_all(folder_, error);
  }

  // Writes bytes at a path relative to the program folder ("Teams/ABC_TEAM.DAT").
  void Put(const std::string& relative, const std::vector<uint8_t>& bytes) const {
    // A failed ASSERT returns from Put alone; the test is marked as failed but runs on.
    ASSERT_FALSE(bytes.empty()) << relative;
    ASSERT_TRUE(tools::WriteBytesToFile(folder_ / relative, bytes));
  }
  void PutTeam(const tools::TeamContent& team) const {
    Put("Teams/" + team.code + "_TEAM.DAT", tools::WriteTeamFile(team));
  }
  void PutTable(const std::string& code, const tools::TableContent& table) const {
    Put("Tables/" + code + "_TABLE.DAT", tools::WriteTableFile(table));
  }
  void PutChampionship(const std::string& code, const tools::ChampionshipContent& championship) const {
    Put("Champs/" + code + "_CHAMP.DAT", tools::WriteChampionshipFile(championship));
  }

  // The red channel of a surface's first pixel (as the kit widens it).
  static int32_t Red(const KitSurface* surface) {
    // No colour is -1, so a missing surface fails the comparison instead of crashing the test.
    if (surface == nullptr || !surface->HasPixels()) return -1;
    return static_cast<int32_t>(surface->GetPixel(0, 0) & 0xFF);
  }

  std::filesystem::path folder_;
  // Declared before pack_, so it is built earlier and destroyed later than the cache that keeps
  // its address.
  KitDevice device_;
  std::unique_ptr<GraphicsPack> pack_ = std::make_unique<GraphicsPack>();
};
