#include "reports/run_log.h"

#include "core/paths.h"
#include "text/layout.h"

namespace korvel {

void write_file_header(Output& out, const Inputs& in) {
  // clang-format off
  static const Layout header(
      "('#',/,'#',T4,'Sa\xED" "da do programa KORVEL, vers\xE3" "o de 11 Nov 2015',/,'#',/,"
      "'#',T4,'Caso   = ',A,/,'#',/,'#',T4,'T\xED" "tulo = ',A,/,'#')");
  // clang-format on
  write_record(out, header, {trimmed(in.caso), trimmed(in.titulo)});
}

Output open_run_log(const Inputs& in) {
  Output log = Output::file_in_place(result_path(in, "_saida_H.txt"));
  write_file_header(log, in);
  write_message(log, "Leu os dados principais");
  return log;
}

void close_run_log(Output& log) {
  // clang-format off
  write_message(log, "vai come\xE7" "ar a abrir os arquivos de sa\xED" "da");
  // clang-format on
  log.close();
}

}  // namespace korvel
