#pragma once
// The content folders in the program folder, as the lists scan them.
#include <array>
#include <string_view>

inline constexpr std::u16string_view kTeamFolder = u"Teams\\";
inline constexpr std::u16string_view kTableFolder = u"Tables\\";
inline constexpr std::u16string_view kChampionshipFolder = u"Champs\\";
inline constexpr std::array<std::u16string_view, 3> kContentFolders{kTeamFolder, kTableFolder,
                                                                    kChampionshipFolder};
