/*
 * Draws a plot under hidden names so that the image's real name receives only a finished drawing.
 * The script is written twice: under its own name, still naming the real image, and as a hidden
 * copy that draws to a hidden image. The caller's run gets the hidden copy, and an empty warning
 * from the check lets the hidden image be renamed over the real one. The result is empty on
 * success, otherwise the warning to show.
 */
#include "plots/hidden_drawing.h"

#include <cstdio>
#include <filesystem>

#include "core/errors.h"
#include "core/interruption.h"
#include "core/output.h"
#include "core/paths.h"
#include "core/platform.h"
#include "plots/image_check.h"
#include "plots/plot_scripts.h"

namespace korvel {

namespace {

void write_script(const std::string& path, const std::string& text) {
  Output out = Output::file(path);
  out.write_block(text);
  out.close();
}

}  // namespace

std::string draw_hidden(const std::string& script, const std::string& text,
                        const std::string& image,
                        const std::function<ProcessResult(const std::string&)>& run) {
  const std::string hidden_image = hidden_path(image, ".desenho");
  const std::string hidden_script = hidden_path(script, ".desenho");
  const std::string out_line = "set out '" + gnuplot_quoted(image) + "'\n";
  std::string hidden_text = text;
  // The match is on the whole line, quoting included, so the text must set its output in exactly
  // this form.
  const std::size_t at = hidden_text.find(out_line);
  if (at != std::string::npos)
    hidden_text.replace(at, out_line.size(), "set out '" + gnuplot_quoted(hidden_image) + "'\n");
  HiddenPath noted_image(hidden_image, HiddenPath::Kind::file);
  HiddenPath noted_script(hidden_script, HiddenPath::Kind::file);
  // Taking an error code keeps remove from throwing on a file system error, such as a failed
  // deletion; a hidden image already renamed away is no error.
  std::error_code ignored;
  const auto remove_hidden = [&] {
    std::filesystem::remove(fs_path(hidden_image), ignored);
    std::filesystem::remove(fs_path(hidden_script), ignored);
  };
  try {
    write_script(script, text);
    write_script(hidden_script, hidden_text);
  } catch (const FileError& e) {
    remove_hidden();
    return "AVISO: o grafico " + image + " nao foi desenhado (" + e.what() + ")";
  }
  noted_script.made();
  noted_image.made();  // the plotter makes it
  // The plotter's process starts as a copy of this one: what is still buffered for standard
  // output would be written twice by a copy that cannot start the plotter and ends.
  std::fflush(stdout);
  std::string warning = plot_warning(run(hidden_script), hidden_image);
  if (warning.empty()) {
    if (const int error_number = rename_over(hidden_image, image); error_number != 0)
      warning =
          "AVISO: o grafico " + image + " nao foi desenhado (" + system_cause(error_number) + ")";
  } else if (const std::size_t named = warning.find(hidden_image); named != std::string::npos) {
    // The hidden image is about to be removed, so the warning names the image the caller asked
    // for.
    warning.replace(named, hidden_image.size(), image);
  }
  remove_hidden();
  return warning;
}

}  // namespace korvel
