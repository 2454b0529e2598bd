// korvel: evaluation of the static firing test of a solid-propellant rocket motor.
// Without arguments it runs in the current folder; `korvel DIR` runs as if started in DIR.

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <new>
#include <string>

#include "core/console.h"
#include "core/errors.h"
#include "run/run_sequence.h"

namespace korvel {
namespace {

const char kUsage[] =
    "Uso: korvel [--timing] [PASTA]\n"
    "\n"
    "Avalia o ensaio estatico de um motor-foguete a propelente solido.\n"
    "Sem argumento, trabalha na pasta atual; com PASTA, trabalha nela.\n"
    "A pasta deve conter:\n"
    "  entrada/param.txt               parametros da iteracao da pressao\n"
    "  entrada/korvel_dados_geral.txt  arquivo do caso e definicao automatica\n"
    "  entrada/<arquivo do caso>       dados do ensaio (17 linhas)\n"
    "  entrada/<registro>              registro da celula de carga (t F por linha)\n"
    "  resultados/                     relatorios <caso>_saida_A/B/C/H.txt e imagens\n"
    "  gnu/                            roteiros do gnuplot\n"
    "\n"
    "Opcoes: --help mostra este texto; --version mostra a versao;\n"
    "--timing escreve na saida de erro o tempo de cada fase.\n";

int report(const char* message) {
  std::fflush(stdout);
  std::fprintf(stderr, "%s\n", message);
  return 1;
}

}  // namespace
}  // namespace korvel

using namespace korvel;

int main(int argc, char** argv) {
  bool timing = false;
  if (argc >= 2 && std::strcmp(argv[1], "--timing") == 0) {
    timing = true;
    --argc;
    ++argv;
  }
  if (argc > 2) return report("Uso: korvel [--timing] [PASTA] (korvel --help explica)");
  if (argc == 2) {
    const std::string arg = argv[1];
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (arg == "--version") {
      std::printf("korvel %s\n", KORVEL_VERSION);
      return 0;
    }
    if (chdir(argv[1]) != 0) {
      const std::string message = "ERRO: pasta " + arg + ": " + std::strerror(errno);
      return report(message.c_str());
    }
  }
  Output screen = Output::console();
  Console console{screen, std::cin};
  try {
    run_korvel(console, timing);
  } catch (const FileError& e) {
    screen.close();
    return report(e.what());
  } catch (const CaseError& e) {
    screen.close();
    return report(e.what());
  } catch (const FatalStop&) {
    screen.close();
    return 1;
  } catch (const std::bad_alloc&) {
    screen.close();
    return report("ERRO: memoria insuficiente para o registro da celula de carga");
  }
  screen.close();
  return 0;
}
