// The catalogue maker's files as the service reads them: codes beyond the
// default set, their names, dates and the files a championship names.
#include <gtest/gtest.h>

#include "service/ServiceCatalogue.h"
#include "tests/platform/TempFolder.h"
#include "tools/OnlineCatalogue.h"

// Writes the catalogue into a temporary folder, loads it with the service's own reader and looks
// the items up by code, so the writer and the reader must agree on names, dates and file lists.
TEST(OnlineCatalogue, ServesNewTeamsTablesAndDatedChampionships) {
  TempFolder folder;
  ASSERT_EQ(tools::WriteOnlineCatalogue(folder.Path()), 0);
  service::ServiceCatalogue catalogue;
  catalogue.Load(folder.Path());
  ASSERT_EQ(catalogue.Items(service::ItemKind::kTeam).size(), 8u);
  ASSERT_EQ(catalogue.Items(service::ItemKind::kTable).size(), 2u);
  const service::CatalogueItem* aces = catalogue.Find(service::ItemKind::kTeam, "ONA");
  ASSERT_NE(aces, nullptr);
  EXPECT_EQ(aces->name, "ONLINE ACES");
  const service::CatalogueItem* web = catalogue.Find(service::ItemKind::kChampionship, "WEB");
  ASSERT_NE(web, nullptr);
  EXPECT_EQ(web->name, "WEB CUP");
  EXPECT_EQ(web->year, 2027);
  EXPECT_EQ(web->month, 6);
  EXPECT_EQ(web->day, 30);
  EXPECT_EQ(web->teamFiles.size(), 8u);
  // A championship names its teams by file name, and each name must lead to a team item of the
  // same catalogue.
  for (const std::string& file : web->teamFiles) EXPECT_NE(catalogue.FindFile(service::ItemKind::kTeam, file), nullptr) << file;
  const service::CatalogueItem* lan = catalogue.Find(service::ItemKind::kChampionship, "LAN");
  ASSERT_NE(lan, nullptr);
  // LAN has no date, which the catalogue gives as year 0.
  EXPECT_EQ(lan->year, 0);
  EXPECT_EQ(lan->tableFiles, std::vector<std::string>{"SND_TABLE.DAT"});
}
