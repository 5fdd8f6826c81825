#pragma once
// Rows of the remote lists and the lists themselves, with their fixed
// capacities: 128 teams, 32 tables, 64 championships.
#include <array>
#include <cstddef>
#include <cstdint>

inline constexpr std::size_t kRemoteCodeLength = 3;
inline constexpr std::size_t kRemoteNameLength = 64;

using RemoteCode = std::array<char16_t, kRemoteCodeLength>;  // no terminator
using RemoteName = std::array<char16_t, kRemoteNameLength>;  // zero-filled

struct DownloadEntry {
  RemoteCode code{};
  RemoteName name{};
  int32_t size = 0;
};

struct ChampionshipDownloadEntry {
  RemoteCode code{};
  RemoteName name{};
  int32_t hasDate = 0;  // 0: an offline championship
  int32_t day = 0;
  int32_t month = 0;
  int32_t year = 0;
  int32_t size = 0;
};

template <typename Entry, std::size_t Capacity>
struct RemoteList {
  static constexpr std::size_t kCapacity = Capacity;

  std::array<Entry, Capacity> entries{};
  int32_t count = 0;
  int32_t selection = 0;
  int32_t scroll = 0;  // index of the first row shown

  void Clear() { *this = RemoteList(); }
  bool Full() const { return count >= static_cast<int32_t>(Capacity); }
};

using RemoteTeamList = RemoteList<DownloadEntry, 128>;
using RemoteTableList = RemoteList<DownloadEntry, 32>;
using RemoteChampionshipList = RemoteList<ChampionshipDownloadEntry, 64>;
