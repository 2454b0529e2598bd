/*
 * Checks the pieces a campaign is built from: the text form of a firing, the list of folders to
 * run, the option handed to a child process and the closing summary line. A firing must survive
 * encode and decode without losing a bit or an absent value. Damaged text, lists and options must
 * be refused rather than read in part. The list tests write their files into a temporary case
 * folder.
 */
#include "campaign/campaign.h"

#include <gtest/gtest.h>

#include <cmath>

#include "campaign/firing.h"
#include "campaign/folder_process.h"
#include "core/errors.h"
#include "support/case_folder.h"

namespace korvel {

namespace {

TEST(Firing, EncodedAndDecodedWhole) {
  Firing f;
  f.caso = "caso \xE7 com\nlinha";  // any bytes
  f.classe = "J";
  f.designation = "J294";
  f.series_csv = "resultados/caso_serie.csv";
  // The sum is 0.30000000000000004, not 0.3, so the exact comparison below fails if the text form
  // rounds its numbers.
  f.t5 = 0.1 + 0.2;
  f.value[kIt] = 693.8653420000005;
  f.value[kTq5] = std::nan("");
  f.value[kFmax] = -INFINITY;
  f.curve = {{-0.25, 1e-300, 3}, {0.1 + 0.2, 400, 44.26926070371414}};
  f.U_Itc = 0.1 + 0.7;
  f.delay = 6.25;
  f.delays = "6-10";
  f.Itc_sea = 690.125;
  f.efficiency = {910.7, 0.95, std::nullopt, 0.9 + 0.03, std::nullopt};
  const std::optional<Firing> back = decode(encode(f));
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(f.caso, back->caso);
  EXPECT_EQ(f.classe, back->classe);
  EXPECT_EQ(f.designation, back->designation);
  EXPECT_EQ(f.series_csv, back->series_csv);
  EXPECT_EQ(f.t5, back->t5);
  EXPECT_EQ(f.value[kIt], back->value[kIt]);
  // NaN never equals itself, so EXPECT_EQ cannot be used here.
  EXPECT_TRUE(std::isnan(*back->value[kTq5]));
  EXPECT_EQ(-INFINITY, *back->value[kFmax]);
  // Never set above, so it must come back absent, not as zero or NaN.
  EXPECT_FALSE(back->value[kPmaxM].has_value());
  EXPECT_EQ(f.curve, back->curve);
  EXPECT_EQ(f.U_Itc, back->U_Itc);
  EXPECT_FALSE(back->U_Is.has_value());
  EXPECT_EQ(f.delay, back->delay);
  EXPECT_EQ("6-10", back->delays);
  EXPECT_FALSE(back->p_site.has_value());
  EXPECT_EQ(f.Itc_sea, back->Itc_sea);
  EXPECT_FALSE(back->Fmed5_sea.has_value());
  EXPECT_EQ(f.efficiency, back->efficiency);
}

TEST(Firing, AnythingElseIsNotDecoded) {
  const std::string good = encode(Firing{});
  // A single byte lost at the end or added in front is enough to refuse the whole text.
  for (const std::string& bad :
       {std::string(), good.substr(0, good.size() - 1), "x" + good, good + "1\n", "zz" + good}) {
    EXPECT_FALSE(decode(bad).has_value()) << bad;
  }
}

TEST(FolderList, OneFolderPerLine) {
#ifdef _WIN32
  const std::string absolute = "D:\\ensaios\\abs";
#else
  const std::string absolute = "/abs/ensaio";
#endif
  CaseFolder dir = CaseFolder::bare();
  // Six lines give three folders: the comment, the empty line and the line holding one space are
  // skipped, and the last counts without a line end.
  dir.write("lista.txt", "# ensaios de terca\r\n  ensaio 1  \r\n\r\n\t" + absolute +
                             "\n \n"
                             "ensaio \xC3\xA7");
  const std::vector<CampaignFolder> got = read_folder_list(dir.at("lista.txt").string());
  ASSERT_EQ(3u, got.size());
  EXPECT_EQ("ensaio 1", got[0].name);
  // A relative line is joined to the list's own folder; an absolute one is kept as written.
  EXPECT_EQ((dir.root() / "ensaio 1").string(), got[0].path);
  EXPECT_EQ(absolute, got[1].path);
  EXPECT_EQ("ensaio \xC3\xA7", got[2].name);
}

TEST(FolderList, FaultsNameTheFileAndLine) {
  CaseFolder dir = CaseFolder::bare();
  // The length of 6 keeps the NUL, where a plain literal would stop after "b".
  dir.write("lista.txt", std::string("a\nb\0c\n", 6));
  try {
    read_folder_list(dir.at("lista.txt").string());
    FAIL();
  } catch (const FileError& e) {
    EXPECT_EQ(2, e.line);
    EXPECT_EQ(dir.at("lista.txt").string(), e.path);
  }
  EXPECT_THROW(read_folder_list(dir.at("nenhuma.txt").string()), FileError);
}

// The hidden option of a campaign's child process runs nothing unless it names the cores, the
// pipe of the figures and the folder.
TEST(CampaignChild, AMalformedOptionRunsNothing) {
  for (const char* text : {"", "2", "2:", "2:3", "x:3:pasta", "0:3:pasta", "2:-1:pasta", "2:y:p"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(1, run_campaign_child(text, {}));
  }
  // The folder goes last, so its own colon needs no escaping.
  EXPECT_EQ("2:348:C:\\a b", child_option(2, 348, "C:\\a b"));
}

TEST(CampaignSummary, CountsAndNamesTheFailures) {
  auto result = [](const char* name, int status) {
    FolderResult r;
    r.folder = {name, name};
    r.status = status;
    if (status == 0) r.firing = Firing{};
    return r;
  };
  EXPECT_EQ("Campanha: 1 de 1 pasta completa", campaign_summary({result("a", 0)}));
  // The plural follows the total, not the number completed; "falhou" or "falharam" follows the
  // number of failures.
  EXPECT_EQ("Campanha: 1 de 2 pastas completas; falhou: b",
            campaign_summary({result("a", 0), result("b", 1)}));
  EXPECT_EQ("Campanha: 0 de 2 pastas completas; falharam: a, b",
            campaign_summary({result("a", 139), result("b", 1)}));
}

}  // namespace

}  // namespace korvel
