// Seeds of the online fuzz targets: replies as the service sends them (lists,
// downloads of each kind, failures) and request bodies of every command.
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "tools/FuzzSeeds.h"

namespace tools {
namespace {

// Writes each string to a file named by its position, seed_0 onwards, so inserting a seed in the
// middle renames those after it. Stops at the first failure.
bool WriteAll(const std::filesystem::path& folder, const std::vector<std::string>& seeds) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) return false;
  for (std::size_t i = 0; i < seeds.size(); ++i) {
    std::ofstream out(folder / ("seed_" + std::to_string(i)), std::ios::binary);
    out << seeds[i];
    // Also catches a file that could not be opened, since output to such a stream fails.
    if (!out) return false;
  }
  return true;
}

// The code, the data's length in bytes and the data, with no line end after it: NEW with "hello"
// gives "NEW\r\n5\r\nhello". With empty data the next record follows the length line directly.
std::string Record(const std::string& code, const std::string& data) {
  return code + "\r\n" + std::to_string(data.size()) + "\r\n" + data;
}

}  // namespace

// In downloads with records, the numbers after OK are the record count and the sum of their data
// lengths: T01 and T02 give 2 and 0 + 3 = 3. Keep them in step when changing a record. The
// selector byte is built as a string of length one because a literal starting with a zero byte
// would convert to an empty string.
bool WriteOnlineSeeds(const std::filesystem::path& folder) {
  const std::vector<std::string> replies = {
      "OK\r\n",
      "FAILURE: 5",
      "OK\r\n1024 ABC First Team\r\n2048 DEF Second",
      "OK\r\n300 CUP 2004-10-31 Summer Cup\r\n20 OFF 0-0-0 Offline\r\n",
      "OK\r\n5000\r\n\nSECTION\r\n7\r",
  };
  // The first byte picks the download: 0 teams, 1 tables, 2 championships.
  const std::vector<std::string> downloads = {
      std::string(1, '\0') + "OK\r\n1\r\n5\r\n" + Record("NEW", "hello"),
      std::string(1, '\1') + "OK\r\n2\r\n3\r\n" + Record("T01", "") + Record("T02", "abc"),
      std::string(1, '\2') + "OK\r\n3\r\n9\r\n1\r\nTEAMS\r\n" + Record("TM1", "aaa") + "\r\n1\r\nTABLES\r\n" +
          Record("TB1", "bbb") + "\r\n1\r\nCHAMPIONSHIP\r\n" + Record("CUP", "ccc") + "\r\n",
      std::string(1, '\0') + "OK\r\n0\r\n",
      std::string(1, '\0') + "OK\r\n1\r\n1\r\n" + Record("../", "x"),
  };
  // The command is on the first line and the address on the second; what follows depends on the
  // command, and several bodies end without a line break.
  const std::vector<std::string> requests = {
      "ACTIVATE\r\na@b.c\r\nAnn\r\nDeviceID",
      "CONNECT\r\na@b.c\r\nTM2 TM3\r\n\r\n",
      "LIST TEAMS\r\na@b.c",
      "LIST CHAMPIONSHIPS\r\na@b.c",
      "GET CHAMPIONSHIPS\r\na@b.c\r\nCUP",
      "GET TEAMS\r\na@b.c\r\nTM1",
      "SEND TABLES\r\na@b.c\r\nTB1",
      "SAVE SCORES\r\na@b.c\r\nCUP TM1 3 1 2 4 9\r\n",
      "SAVE SCORES\r\na@b.c\r\n*",
  };
  return WriteAll(folder / "online_readers", replies) && WriteAll(folder / "online_download", downloads) &&
         WriteAll(folder / "online_service", requests);
}

}  // namespace tools
