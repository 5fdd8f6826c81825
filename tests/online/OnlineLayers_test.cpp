// The worker's code stands below the menus: through its includes it reaches
// only the worker's own files, platform/ and the content-file check, never
// the menus, the graphics kit or cache, or the application. The online
// screens, which draw on the menus, are the rest of online/.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::set<std::string> kScreenFiles = {"online/OnlineClient.h", "online/OnlineClient.cpp",
                                            "online/DownloadListViews.h", "online/DownloadListViews.cpp"};

bool WorkerMayInclude(const std::string& file) {
  if (file.starts_with("online/")) return !kScreenFiles.contains(file);
  return file.starts_with("platform/") || file == "content/ContentFile.h" || file == "content/ContentFileCheck.h" ||
         file == "content/ContentFolders.h";
}

// The project's files that a file includes, directly or through others.
std::set<std::string> IncludeClosure(const fs::path& root, const std::string& file) {
  static const std::regex kInclude(R"re(^\s*#\s*include\s*"([^"]+)")re");
  std::set<std::string> reached;
  std::vector<std::string> pending = {file};
  while (!pending.empty()) {
    const std::string next = pending.back();
    pending.pop_back();
    std::ifstream in(root / next);
    for (std::string line; std::getline(in, line);) {
      std::smatch match;
      if (std::regex_search(line, match, kInclude) && fs::exists(root / match[1].str()) &&
          reached.insert(match[1].str()).second) {
        pending.push_back(match[1].str());
      }
    }
  }
  return reached;
}

TEST(OnlineLayers, TheWorkerIncludesNothingOfTheMenusOrTheGraphics) {
  const fs::path root = RB_SOURCE_DIR;
  int workerFiles = 0;
  for (const auto& entry : fs::directory_iterator(root / "online")) {
    const std::string file = "online/" + entry.path().filename().string();
    if (kScreenFiles.contains(file) || (entry.path().extension() != ".h" && entry.path().extension() != ".cpp")) continue;
    ++workerFiles;
    for (const std::string& included : IncludeClosure(root, file)) {
      EXPECT_TRUE(WorkerMayInclude(included)) << file << " reaches " << included;
    }
  }
  EXPECT_GT(workerFiles, 0);
  EXPECT_TRUE(IncludeClosure(root, "online/OnlineClient.cpp").contains("menu/MenuSystem.h")) << "the walk follows includes";
}

}  // namespace
