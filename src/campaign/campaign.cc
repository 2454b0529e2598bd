/*
 * Takes a command line that asks for a campaign from its options to its exit status.
 * define_campaign registers the options, is_campaign decides from them and the folder names, and
 * run_campaign gathers and checks the folders, runs them through run_folders and writes the
 * comparison. The OverlayPlots object spans the last two steps: the callback feeds it as each
 * folder ends, and it is drawn and written afterwards. An error found before the runs returns at
 * once; after them a failed folder or file makes the status 1, and the summary is still printed.
 */
#include "campaign/campaign.h"

#include <cstdio>
#include <filesystem>
#include <set>
#include <thread>

#include "campaign/campaign_page.h"
#include "campaign/campaign_report.h"
#include "campaign/folder_process.h"
#include "campaign/overlay_plots.h"
#include "campaign/series_report.h"
#include "core/errors.h"
#include "core/open_files.h"
#include "core/platform.h"
#include "core/read_file.h"
#include "core/worker_threads.h"
#include "run/run_folder.h"

namespace korvel {

namespace {

constexpr std::size_t kFilesPerChild = 4;
constexpr std::size_t kFilesKept = 16;

// The folder named twice, or "" when every one is named once.
std::string repeated(const std::vector<CampaignFolder>& folders) {
  std::set<std::filesystem::path> seen;
  for (const CampaignFolder& f : folders) {
    std::error_code error;
    // Comparing resolved paths makes "m1", "./m1" and a symbolic link to m1 count as one folder.
    // If resolving fails, the path is only made absolute and tidied as text, and links are no
    // longer seen through.
    std::filesystem::path p = std::filesystem::weakly_canonical(fs_path(f.path), error);
    if (error) p = std::filesystem::absolute(fs_path(f.path), error).lexically_normal();
    if (!seen.insert(p).second) return f.name;
  }
  return {};
}

std::string trim_line(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(" \t\r");
  return std::string(text.substr(first, last - first + 1));
}

}  // namespace

// CLI11 keeps references to the members of line and fills them while parsing, so line must outlive
// the parse of app.
void define_campaign(CLI::App& app, CampaignLine& line) {
  line.trabalhos_option =
      app.add_option("--trabalhos", line.trabalhos,
                     "campanha: quantas pastas rodam ao mesmo tempo (padrao: os nucleos)")
          ->type_name("N")
          ->check(CLI::Validator(CLI::PositiveNumber).description(""));
  line.saida_option = app.add_option("--saida", line.saida,
                                     "campanha: pasta dos arquivos campanha.* (padrao: a atual)")
                          ->type_name("PASTA");
  line.campanha = app.add_subcommand("campanha", "roda as pastas listadas em LISTA, uma por linha");
  line.campanha->add_option("LISTA", line.list, "arquivo com uma pasta por linha")
      ->type_name("")
      ->required();
  // Lets the options of the main command be given after the subcommand too, as in campanha LISTA
  // --saida PASTA.
  line.campanha->fallthrough();
  app.add_option("--processo-da-campanha", line.child)->group("");
}

// The options count by having been given, not by their value, so a single folder with --saida is a
// campaign while the same folder alone is not. The pointers are tested because they stay null
// until define_campaign has run.
bool is_campaign(const CampaignLine& line, const std::vector<std::string>& folders) {
  return !line.child.empty() || (line.campanha != nullptr && line.campanha->parsed()) ||
         folders.size() > 1 ||
         (line.trabalhos_option != nullptr && line.trabalhos_option->count() > 0) ||
         (line.saida_option != nullptr && line.saida_option->count() > 0);
}

std::vector<CampaignFolder> read_folder_list(const std::string& path) {
  const std::string bytes = read_file(path);
  // A bare file name has an empty parent, and the names are then used as they stand. With the list
  // lotes/lista.txt, the line m1 gives the path lotes/m1 but keeps the name m1 for messages and
  // reports.
  const std::filesystem::path base = fs_path(path).parent_path();
  std::vector<CampaignFolder> folders;
  std::size_t start = 0;
  long number = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    // Counted before any line is passed over, so an error gives the line's number in the file.
    ++number;
    const std::string name = trim_line(std::string_view(bytes).substr(start, end - start));
    // Advanced before the continue below, which would otherwise read the same line forever.
    start = end + 1;
    if (name.empty() || name[0] == '#') continue;
    // System calls end a path at the first NUL, so such a name would stand for a different,
    // shorter path.
    if (name.find('\0') != std::string::npos)
      throw FileError(path, number, FileError::Kind::unreadable, "\\0",
                      "um nome de pasta nao pode ter o byte nulo");
    const std::filesystem::path p = fs_path(name);
    folders.push_back({name, p.is_absolute() || base.empty() ? name : path_name(base / p)});
  }
  return folders;
}

std::string campaign_summary(const std::vector<FolderResult>& results) {
  std::size_t done = 0;
  std::string failed;
  for (const FolderResult& r : results) {
    if (r.completed()) {
      ++done;
    } else {
      failed += (failed.empty() ? "" : ", ") + r.folder.name;
    }
  }
  std::string s = "Campanha: " + std::to_string(done) + " de " + std::to_string(results.size()) +
                  (results.size() == 1 ? " pasta completa" : " pastas completas");
  // Exactly one failure takes the singular: 3 of 4 done gives "falhou", 2 of 4 "falharam", and 4
  // of 4 neither. Adding to done avoids an unsigned subtraction.
  if (done + 1 == results.size()) s += "; falhou: " + failed;
  if (done + 1 < results.size()) s += "; falharam: " + failed;
  return s;
}

int run_campaign(const CampaignLine& line, const std::vector<std::string>& names,
                 const RunOptions& options) {
  // A child process runs its one folder and must not start a campaign of its own, so this comes
  // before any folder is gathered.
  if (!line.child.empty()) {
    if (!names.empty()) return report_failure("ERRO: linha de comando invalida");
    return run_campaign_child(line.child, options);
  }
  std::vector<CampaignFolder> folders;
  try {
    if (line.campanha != nullptr && line.campanha->parsed()) folders = read_folder_list(line.list);
  } catch (const FileError& e) {
    return report_failure(e.what());
  }
  // Folders named on the command line follow those of the list, and their relative paths start at
  // the current folder.
  for (const std::string& n : names) folders.push_back({n, n});
  if (folders.empty()) return report_failure("ERRO: a campanha nao tem nenhuma pasta");
  const std::string twice = repeated(folders);
  if (!twice.empty())
    return report_failure("ERRO: a pasta " + twice + " aparece mais de uma vez na campanha");
  std::error_code error;
  if (!line.saida.empty() && !std::filesystem::is_directory(fs_path(line.saida), error))
    return report_failure("ERRO: pasta de saida " + line.saida + ": nao existe");

  // Under a low limit of open files the folders run fewer at a time: each child holds the ends
  // of its two pipes here (four while it starts), and the campaign keeps some for its own files.
  const int jobs =
      jobs_within_open_files(line.trabalhos > 0 ? line.trabalhos : static_cast<int>(usable_cores()),
                             open_file_limit(), kFilesPerChild, kFilesKept);
  // The overlays learn their plot areas, and read each firing's curve, while the folders run.
  OverlayPlots overlays(line.saida, options.plotter);
  const std::vector<FolderResult> results =
      run_folders(folders, jobs, options, stdout,
                  [&overlays](std::size_t k, const FolderResult& r, bool last_started) {
                    overlays.ended(k, r, last_started);
                  });
  const std::string summary = campaign_summary(results);
  bool all = true;
  bool any = false;
  for (const FolderResult& r : results) {
    all = all && r.completed();
    any = any || r.completed();
  }
  // With no completed folder there is nothing to compare, and none of the comparison files is
  // written.
  if (any) {
    try {
      overlays.draw(results);  // drawn meanwhile
      write_campaign_reports(results, line.saida);
      write_series_verdict(results, line.saida);
      if (!options.sem_html) write_campaign_page(results, line.saida);
      overlays.write();
    } catch (const FileError& e) {
      // The first file that fails ends the writing: those before it stay and those after it are
      // not tried.
      report_failure(e.what());
      all = false;
    }
  }
  std::printf("%s\r\n", summary.c_str());
  return all ? 0 : 1;
}

}  // namespace korvel
