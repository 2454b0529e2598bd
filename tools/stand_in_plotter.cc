// A stand-in for gnuplot in the byte comparisons of the Windows build: given a script (its last
// argument), it writes each image the script names on a "set out '...'" line, with bytes that
// depend only on the script's name and size, so that two builds that hand the plotter the same
// scripts leave the same images. Exits with 0, or 2 when the script cannot be read.

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const std::string script_name = argv[argc - 1];
  std::ifstream in(script_name, std::ios::binary);
  if (!in) return 2;
  const std::string script((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string image = "stand-in image of " + script_name + ", " +
                            std::to_string(script.size()) + " bytes of script\n";
  const std::string mark = "set out '";
  for (std::size_t at = script.find(mark); at != std::string::npos;
       at = script.find(mark, at + 1)) {
    const std::size_t from = at + mark.size();
    const std::size_t end = script.find_first_of("\r\n", from);
    const std::size_t quote = script.rfind('\'', end);
    if (quote == std::string::npos || quote < from) continue;
    std::ofstream(script.substr(from, quote - from), std::ios::binary) << image;
  }
  return 0;
}
