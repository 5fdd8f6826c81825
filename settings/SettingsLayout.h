#pragma once
// The settings file "rodster.cfg": its ten blocks as plain records with their
// defaults, and one table per block of where each field lies in the file.
// Loading and saving go field by field through these tables (little-endian),
// so the file never depends on how the compiler lays out the structs. The
// tables are checked against each other, the structs and the file size at
// compile time.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>

struct SettingsField {
  std::string_view name;
  int32_t offset;  // in the file
  int32_t size;    // in bytes
};

// The blocks in file order, without gaps.
inline constexpr std::array<SettingsField, 10> kSettingsBlocks{{
    {"SettingsFileHeader", 0, 60},
    {"ControlKeys", 60, 24},
    {"ControlOptions", 84, 16},
    {"GameplayOptions", 100, 8},
    {"SoundOptions", 108, 8},
    {"AccountDetails", 116, 128},
    {"SavedChampionship", 244, 14360},
    {"UnlockedTeamList", 14604, 16384},
    {"TeamStats", 30988, 37632},
    {"OnlineScoreList", 68620, 2048},
}};
inline constexpr int32_t kSettingsFileSize = 70668;

inline constexpr int32_t kSettingsPathLength = 128;  // wide characters of a stored path
inline constexpr int32_t kTeamCodeLength = 3;        // wide characters, no terminator
inline constexpr int32_t kAccountTextLength = 64;    // bytes
inline constexpr int32_t kChampionshipGroups = 4;
inline constexpr int32_t kGroupRows = 9;  // rows of a group; the row arrays are group x 9 + row
inline constexpr int32_t kQuarterFinalSlots = 8;
inline constexpr int32_t kSemiFinalSlots = 4;
inline constexpr int32_t kFinalSlots = 2;
inline constexpr int32_t kUnlockedTeamCapacity = 128;
inline constexpr int32_t kUnlockedNameLength = 64;  // wide characters
inline constexpr int32_t kTeamStatsCapacity = 128;
inline constexpr int32_t kOnlineScoreCapacity = 64;

using SettingsPath = std::array<char16_t, kSettingsPathLength>;
using SettingsCode = std::array<char16_t, kTeamCodeLength>;
using AccountText = std::array<char, kAccountTextLength>;
using UnlockedName = std::array<char16_t, kUnlockedNameLength>;

namespace settings_layout {

template <std::size_t N>
constexpr std::array<int32_t, N> Filled(int32_t value) {
  std::array<int32_t, N> values{};
  values.fill(value);
  return values;
}

template <std::size_t N>
constexpr std::array<char, N> Chars(const char (&text)[N + 1]) {
  std::array<char, N> chars{};
  for (std::size_t i = 0; i < N; ++i) chars[i] = text[i];
  return chars;
}

}  // namespace settings_layout

struct SettingsFileHeader {
  std::array<char, 16> signature = settings_layout::Chars<16>("CFGRODSTERBALL01");
  std::array<char, 16> filler = settings_layout::Chars<16>("                ");
  // File offsets of blocks 2 to 6, each plus 1.
  std::array<int32_t, 5> blockPositions = {
      kSettingsBlocks[1].offset + 1, kSettingsBlocks[2].offset + 1, kSettingsBlocks[3].offset + 1,
      kSettingsBlocks[4].offset + 1, kSettingsBlocks[5].offset + 1};
  std::array<int32_t, 2> reserved = {};
};

// 0 means that the kit's own key serves.
struct ControlKeys {
  int32_t up = 0;
  int32_t down = 0;
  int32_t left = 0;
  int32_t right = 0;
  int32_t shoot = 0;
  int32_t pause = 0;
};

struct ControlOptions {
  int32_t invertRotation = 0;  // 0 straight, 1 inverted
  int32_t orientation = 1;     // 0 left, 1 right
  int32_t rotationSpeed = 10;  // 0..15
  int32_t movementSpeed = 15;  // 0..15
};

struct GameplayOptions {
  int32_t difficulty = 1;   // 0..2: easy, medium, hard
  int32_t matchLength = 1;  // 0..2: 5, 10, 20 minutes
};

struct SoundOptions {
  int32_t musicVolume = 3;    // step 0..5
  int32_t effectsVolume = 5;  // step 0..5
};

// 8-bit texts, zero-padded; a text of 64 characters has no terminator.
struct AccountDetails {
  AccountText name{};
  AccountText email{};
};

// The running championship. Row arrays are indexed group x 9 + row; an empty
// path holds no team.
struct SavedChampionship {
  static constexpr std::size_t kRows = kChampionshipGroups * kGroupRows;

  int32_t saved = 0;
  SettingsPath championshipPath{};
  int32_t groupStage = 0;
  std::array<int32_t, kChampionshipGroups> pairingIndex =
      settings_layout::Filled<kChampionshipGroups>(-1);
  std::array<int32_t, kChampionshipGroups> roundOffset =
      settings_layout::Filled<kChampionshipGroups>(-1);
  std::array<int32_t, kChampionshipGroups> leg{};
  std::array<int32_t, kChampionshipGroups> teamCount =
      settings_layout::Filled<kChampionshipGroups>(-1);
  std::array<int32_t, kChampionshipGroups> humanInGroup{};
  std::array<SettingsPath, kRows> rowPath{};
  std::array<int32_t, kRows> played = settings_layout::Filled<kRows>(-1);
  std::array<int32_t, kRows> won = settings_layout::Filled<kRows>(-1);
  std::array<int32_t, kRows> drawn = settings_layout::Filled<kRows>(-1);
  std::array<int32_t, kRows> lost = settings_layout::Filled<kRows>(-1);
  std::array<int32_t, kRows> goalsFor = settings_layout::Filled<kRows>(-1);
  std::array<int32_t, kRows> goalsAgainst = settings_layout::Filled<kRows>(-1);
  std::array<int32_t, kRows> points = settings_layout::Filled<kRows>(-1);
  std::array<int32_t, kRows> human{};
  int32_t knockoutStarted = 0;
  int32_t knockoutLevel = 0;
  std::array<SettingsPath, kQuarterFinalSlots> quarterFinalPath{};
  std::array<SettingsPath, kSemiFinalSlots> semiFinalPath{};
  std::array<SettingsPath, kFinalSlots> finalPath{};
  std::array<int32_t, kQuarterFinalSlots> quarterFinalHuman{};
  std::array<int32_t, kSemiFinalSlots> semiFinalHuman{};
  std::array<int32_t, kFinalSlots> finalHuman{};
};

// File names of unlocked bonus teams, used slots first; a slot whose first
// character is 0 is empty.
struct UnlockedTeamList {
  std::array<UnlockedName, kUnlockedTeamCapacity> names{};
};

// Statistics per team path, used entries first; an entry is used when its
// path's first character is not 0.
struct TeamStats {
  std::array<SettingsPath, kTeamStatsCapacity> path{};
  std::array<SettingsCode, kTeamStatsCapacity> code{};
  std::array<int32_t, kTeamStatsCapacity> hours{};
  std::array<int32_t, kTeamStatsCapacity> minutes{};
  std::array<int32_t, kTeamStatsCapacity> matches{};
  std::array<int32_t, kTeamStatsCapacity> wins{};
  std::array<int32_t, kTeamStatsCapacity> draws{};
  std::array<int32_t, kTeamStatsCapacity> losses{};
  std::array<int32_t, kTeamStatsCapacity> goalsAgainst{};
  std::array<int32_t, kTeamStatsCapacity> goalsFor{};
};

// Results of online championships, present records first; a record is present
// when its championship code's first character is not 0.
struct OnlineScoreList {
  std::array<SettingsCode, kOnlineScoreCapacity> championshipCode{};
  std::array<SettingsCode, kOnlineScoreCapacity> teamCode{};
  std::array<int32_t, kOnlineScoreCapacity> wins{};
  std::array<int32_t, kOnlineScoreCapacity> losses{};
  std::array<int32_t, kOnlineScoreCapacity> draws{};
  std::array<int32_t, kOnlineScoreCapacity> goalsConceded{};
  std::array<int32_t, kOnlineScoreCapacity> goalsScored{};
};

// The whole file, defaults included.
struct SettingsBlocks {
  SettingsFileHeader header;
  ControlKeys controlKeys;
  ControlOptions controlOptions;
  GameplayOptions gameplayOptions;
  SoundOptions soundOptions;
  AccountDetails account;
  SavedChampionship championship;
  UnlockedTeamList unlockedTeams;
  TeamStats teamStats;
  OnlineScoreList onlineScores;
};

namespace settings_layout {

// Per block: its row in kSettingsBlocks, its field table in file order, and
// Visit, which hands each member to a function in the same order.
template <class Block>
struct BlockLayout;

template <>
struct BlockLayout<SettingsFileHeader> {
  static constexpr std::size_t kBlock = 0;
  static constexpr std::array<SettingsField, 4> kFields{{
      {"signature", 0, 16},
      {"filler", 16, 16},
      {"blockPositions", 32, 20},
      {"reserved", 52, 8},
  }};
  static constexpr void Visit(auto& b, auto&& field) {
    field(b.signature);
    field(b.filler);
    field(b.blockPositions);
    field(b.reserved);
  }
};

template <>
struct BlockLayout<ControlKeys> {
  static constexpr std::size_t kBlock = 1;
  static constexpr std::array<SettingsField, 6> kFields{{
      {"up", 60, 4},
      {"down", 64, 4},
      {"left", 68, 4},
      {"right", 72, 4},
      {"shoot", 76, 4},
      {"pause", 80, 4},
  }};
  static constexpr void Visit(auto& b, auto&& field) {
    field(b.up);
    field(b.down);
    field(b.left);
    field(b.right);
    field(b.shoot);
    field(b.pause);
  }
};

template <>
struct BlockLayout<ControlOptions> {
  static constexpr std::size_t kBlock = 2;
  static constexpr std::array<SettingsField, 4> kFields{{
      {"invertRotation", 84, 4},
      {"orientation", 88, 4},
      {"rotationSpeed", 92, 4},
      {"movementSpeed", 96, 4},
  }};
  static constexpr void Visit(auto& b, auto&& field) {
    field(b.invertRotation);
    field(b.orientation);
    field(b.rotationSpeed);
    field(b.movementSpeed);
  }
};

template <>
struct BlockLayout<GameplayOptions> {
  static constexpr std::size_t kBlock = 3;
  static constexpr std::array<SettingsField, 2> kFields{{
      {"difficulty", 100, 4},
      {"matchLength", 104, 4},
  }};
  static constexpr void Visit(auto& b, auto&& field) {
    field(b.difficulty);
    field(b.matchLength);
  }
};

template <>
struct BlockLayout<SoundOptions> {
  static constexpr std::size_t kBlock = 4;
  static constexpr std::array<SettingsField, 2> kFields{{
      {"musicVolume", 108, 4},
      {"effectsVolume", 112, 4},
  }};
  static constexpr void Visit(auto& b, auto&& field) {
    field(b.musicVolume);
    field(b.effectsVolume);
  }
};

template <>
struct BlockLayout<AccountDetails> {
  static constexpr std::size_t kBlock = 5;
  static constexpr std::array<SettingsField, 2> kFields{{
      {"name", 116, 64},
      {"email", 180, 64},
  }};
  static constexpr void Visit(auto& b, auto&& field) {
    field(b.name);
    field(b.email);
  }
};

template <>
struct BlockLayout<SavedChampionship> {
  static constexpr std::size_t kBlock = 6;
  static constexpr std::array<SettingsField, 25> kFields{{
      {"saved", 244, 4},
      {"championshipPath", 248, 256},
      {"groupStage", 504, 4},
      {"pairingIndex", 508, 16},
      {"roundOffset", 524, 16},
      {"leg", 540, 16},
      {"teamCount", 556, 16},
      {"humanInGroup", 572, 16},
      {"rowPath", 588, 9216},
      {"played", 9804, 144},
      {"won", 9948, 144},
      {"drawn", 10092, 144},
      {"lost", 10236, 144},
      {"goalsFor", 10380, 144},
      {"goalsAgainst", 10524, 144},
      {"points", 10668, 144},
      {"human", 10812, 144},
      {"knockoutStarted", 10956, 4},
      {"knockoutLevel", 10960, 4},
      {"quarterFinalPath", 10964, 2048},
      {"semiFinalPath", 13012, 1024},
      {"finalPath", 14036, 512},
      {"quarterFinalHuman", 14548, 32},
      {"semiFinalHuman", 14580, 16},
      {"finalHuman", 14596, 8},
  }};
  static constexpr void Visit(auto& b, auto&& field) {
    field(b.saved);
    field(b.championshipPath);
    field(b.groupStage);
    field(b.pairingIndex);
    field(b.roundOffset);
    field(b.leg);
    field(b.teamCount);
    field(b.humanInGroup);
    field(b.rowPath);
    field(b.played);
    field(b.won);
    field(b.drawn);
    field(b.lost);
    field(b.goalsFor);
    field(b.goalsAgainst);
    field(b.points);
    field(b.human);
    field(b.knockoutStarted);
    field(b.knockoutLevel);
    field(b.quarterFinalPath);
    field(b.semiFinalPath);
    field(b.finalPath);
    field(b.quarterFinalHuman);
    field(b.semiFinalHuman);
    field(b.finalHuman);
  }
};

template <>
struct BlockLayout<UnlockedTeamList> {
  static constexpr std::size_t kBlock = 7;
  static constexpr std::array<SettingsField, 1> kFields{{
      {"names", 14604, 16384},
  }};
  static constexpr void Visit(auto& b, auto&& field) { field(b.names); }
};

template <>
struct BlockLayout<TeamStats> {
  static constexpr std::size_t kBlock = 8;
  static constexpr std::array<SettingsField, 10> kFields{{
      {"path", 30988, 32768},
      {"code", 63756, 768},
      {"hours", 64524, 512},
      {"minutes", 65036, 512},
      {"matches", 65548, 512},
      {"wins", 66060, 512},
      {"draws", 66572, 512},
      {"losses", 67084, 512},
      {"goalsAgainst", 67596, 512},
      {"goalsFor", 68108, 512},
  }};
  static constexpr void Visit(auto& b, auto&& field) {
    field(b.path);
    field(b.code);
    field(b.hours);
    field(b.minutes);
    field(b.matches);
    field(b.wins);
    field(b.draws);
    field(b.losses);
    field(b.goalsAgainst);
    field(b.goalsFor);
  }
};

template <>
struct BlockLayout<OnlineScoreList> {
  static constexpr std::size_t kBlock = 9;
  static constexpr std::array<SettingsField, 7> kFields{{
      {"championshipCode", 68620, 384},
      {"teamCode", 69004, 384},
      {"wins", 69388, 256},
      {"losses", 69644, 256},
      {"draws", 69900, 256},
      {"goalsConceded", 70156, 256},
      {"goalsScored", 70412, 256},
  }};
  static constexpr void Visit(auto& b, auto&& field) {
    field(b.championshipCode);
    field(b.teamCode);
    field(b.wins);
    field(b.losses);
    field(b.draws);
    field(b.goalsConceded);
    field(b.goalsScored);
  }
};

// Hands every block to f in file order.
template <class Blocks, class F>
constexpr void ForEachBlock(Blocks& blocks, F&& f) {
  f(blocks.header);
  f(blocks.controlKeys);
  f(blocks.controlOptions);
  f(blocks.gameplayOptions);
  f(blocks.soundOptions);
  f(blocks.account);
  f(blocks.championship);
  f(blocks.unlockedTeams);
  f(blocks.teamStats);
  f(blocks.onlineScores);
}

template <class T>
struct IsStdArray : std::false_type {};
template <class T, std::size_t N>
struct IsStdArray<std::array<T, N>> : std::true_type {};

// Bytes a member takes in the file: int32 4, wide character 2, byte 1, and
// arrays their elements one after the other.
template <class T>
constexpr int32_t EncodedSize() {
  if constexpr (std::is_same_v<T, int32_t>) {
    return 4;
  } else if constexpr (std::is_same_v<T, char16_t>) {
    return 2;
  } else if constexpr (std::is_same_v<T, char>) {
    return 1;
  } else {
    static_assert(IsStdArray<T>::value,
                  "a settings field is int32, char16_t, char or an array of them");
    return static_cast<int32_t>(std::tuple_size_v<T>) * EncodedSize<typename T::value_type>();
  }
}

template <class T>
constexpr void Put(std::span<uint8_t> out, const T& value) {
  if constexpr (std::is_same_v<T, int32_t>) {
    const auto bits = static_cast<uint32_t>(value);
    for (std::size_t i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(bits >> (8 * i));
  } else if constexpr (std::is_same_v<T, char16_t>) {
    out[0] = static_cast<uint8_t>(value);
    out[1] = static_cast<uint8_t>(value >> 8);
  } else if constexpr (std::is_same_v<T, char>) {
    out[0] = static_cast<uint8_t>(value);
  } else {
    constexpr auto step = static_cast<std::size_t>(EncodedSize<typename T::value_type>());
    for (std::size_t i = 0; i < value.size(); ++i) Put(out.subspan(i * step, step), value[i]);
  }
}

template <class T>
constexpr void Get(std::span<const uint8_t> in, T& value) {
  if constexpr (std::is_same_v<T, int32_t>) {
    uint32_t bits = 0;
    for (std::size_t i = 0; i < 4; ++i) bits |= static_cast<uint32_t>(in[i]) << (8 * i);
    value = static_cast<int32_t>(bits);
  } else if constexpr (std::is_same_v<T, char16_t>) {
    value = static_cast<char16_t>(in[0] | (in[1] << 8));
  } else if constexpr (std::is_same_v<T, char>) {
    value = static_cast<char>(in[0]);
  } else {
    constexpr auto step = static_cast<std::size_t>(EncodedSize<typename T::value_type>());
    for (std::size_t i = 0; i < value.size(); ++i) Get(in.subspan(i * step, step), value[i]);
  }
}

template <class Block>
constexpr const SettingsField& BlockOf() {
  return kSettingsBlocks[BlockLayout<Block>::kBlock];
}

// Writes a block into its bytes (out holds exactly the block), each field at
// its offset from the table.
template <class Block>
constexpr void EncodeBlock(const Block& block, std::span<uint8_t> out) {
  const int32_t base = BlockOf<Block>().offset;
  std::size_t next = 0;
  BlockLayout<Block>::Visit(block, [&](const auto& value) {
    const SettingsField& field = BlockLayout<Block>::kFields[next++];
    Put(out.subspan(static_cast<std::size_t>(field.offset - base),
                    static_cast<std::size_t>(field.size)),
        value);
  });
}

// Reads a block from its bytes (in holds exactly the block).
template <class Block>
constexpr void DecodeBlock(std::span<const uint8_t> in, Block& block) {
  const int32_t base = BlockOf<Block>().offset;
  std::size_t next = 0;
  BlockLayout<Block>::Visit(block, [&](auto& value) {
    const SettingsField& field = BlockLayout<Block>::kFields[next++];
    Get(in.subspan(static_cast<std::size_t>(field.offset - base),
                   static_cast<std::size_t>(field.size)),
        value);
  });
}

// The whole file image of the blocks.
inline void EncodeImage(const SettingsBlocks& blocks, std::span<uint8_t, kSettingsFileSize> image) {
  ForEachBlock(blocks, [&]<class Block>(const Block& block) {
    const SettingsField& at = BlockOf<Block>();
    EncodeBlock(block, image.subspan(static_cast<std::size_t>(at.offset),
                                     static_cast<std::size_t>(at.size)));
  });
}

// Compile-time checks of the tables.

// Each member's size is its table row's, and there are as many rows as members.
template <class Block>
consteval bool MembersMatchTable() {
  const Block block{};
  const auto& fields = BlockLayout<Block>::kFields;
  std::size_t next = 0;
  bool matches = true;
  BlockLayout<Block>::Visit(block, [&]<class T>(const T&) {
    if (next >= fields.size() || fields[next].size != EncodedSize<T>()) matches = false;
    ++next;
  });
  return matches && next == fields.size();
}

// The fields cover their block exactly, in order, without gaps.
template <class Block>
consteval bool FieldsTileBlock() {
  const SettingsField& block = BlockOf<Block>();
  int32_t at = block.offset;
  for (const SettingsField& field : BlockLayout<Block>::kFields) {
    if (field.offset != at || field.size <= 0) return false;
    at += field.size;
  }
  return at == block.offset + block.size;
}

// The blocks cover the file exactly, and ForEachBlock walks them in file order.
consteval bool BlocksTileFile() {
  int32_t at = 0;
  for (const SettingsField& block : kSettingsBlocks) {
    if (block.offset != at || block.size <= 0) return false;
    at += block.size;
  }
  if (at != kSettingsFileSize) return false;
  const SettingsBlocks blocks{};
  std::size_t next = 0;
  bool inOrder = true;
  ForEachBlock(blocks, [&]<class Block>(const Block&) {
    if (BlockLayout<Block>::kBlock != next++) inOrder = false;
  });
  return inOrder && next == kSettingsBlocks.size();
}

template <class Block>
consteval bool BlockIsSound() {
  return MembersMatchTable<Block>() && FieldsTileBlock<Block>();
}

static_assert(BlocksTileFile());
static_assert(BlockIsSound<SettingsFileHeader>());
static_assert(BlockIsSound<ControlKeys>());
static_assert(BlockIsSound<ControlOptions>());
static_assert(BlockIsSound<GameplayOptions>());
static_assert(BlockIsSound<SoundOptions>());
static_assert(BlockIsSound<AccountDetails>());
static_assert(BlockIsSound<SavedChampionship>());
static_assert(BlockIsSound<UnlockedTeamList>());
static_assert(BlockIsSound<TeamStats>());
static_assert(BlockIsSound<OnlineScoreList>());

}  // namespace settings_layout
