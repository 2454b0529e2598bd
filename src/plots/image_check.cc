/*
 * Judges a plotter run by how it ended and, only after an exit with 0, by the bytes at both ends
 * of the image. plot_warning looks at the process result before it calls check, so an image left
 * by an earlier run cannot hide a failed one. In both functions an empty string means success.
 */
#include "plots/image_check.h"

#include <array>
#include <cstring>
#include <fstream>

#include "core/platform.h"

namespace korvel {

namespace {

constexpr unsigned char kHead[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n',
                                   0,    0,   0,   13,  'I',  'H',  'D',  'R'};
constexpr unsigned char kEnd[] = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};

unsigned long big_endian(const unsigned char* p) {
  return (static_cast<unsigned long>(p[0]) << 24) | (static_cast<unsigned long>(p[1]) << 16) |
         (static_cast<unsigned long>(p[2]) << 8) | p[3];
}

}  // namespace

std::string image_fault(const std::string& path) {
  std::ifstream f(fs_path(path), std::ios::binary);
  if (!f) return "a imagem nao foi criada";
  std::array<char, 24> head{};
  std::array<char, sizeof kEnd> end{};
  f.read(head.data(), static_cast<std::streamsize>(head.size()));
  const auto got = static_cast<std::size_t>(f.gcount());
  if (got == 0) return "a imagem esta vazia";
  const auto* h = reinterpret_cast<const unsigned char*>(head.data());
  // The length is tested first: a file under 24 bytes fails here, before the width at byte 16 and
  // the height at byte 20 are looked at.
  bool whole = got == head.size() && std::memcmp(h, kHead, sizeof kHead) == 0 &&
               big_endian(h + 16) > 0 && big_endian(h + 20) > 0;
  if (whole) {
    // At least 24 bytes were read by now, so stepping 12 back from the end stays inside the file.
    f.seekg(-static_cast<std::streamoff>(end.size()), std::ios::end);
    f.read(end.data(), static_cast<std::streamsize>(end.size()));
    whole = f && std::memcmp(end.data(), kEnd, sizeof kEnd) == 0;
  }
  return whole ? "" : "a imagem nao e um PNG completo";
}

std::string plot_warning(const ProcessResult& p, const std::string& image, ImageCheck check) {
  std::string why;
  if (!p.started || p.exit_code == -1) {
    why = p.why;
  } else if (p.timed_out) {
    why = "o gnuplot nao terminou no tempo limite e foi encerrado";
  } else if (p.exit_code != 0) {
    why = "o gnuplot terminou com o codigo " + std::to_string(p.exit_code);
  } else {
    why = check(image);
  }
  return why.empty() ? why : "AVISO: o grafico " + image + " nao foi desenhado (" + why + ")";
}

}  // namespace korvel
