// A stand-in for gnuplot in the byte comparisons of the Windows build: given a script (its last
// argument), it writes each image the script names on a "set out '...'" line, a PNG whose
// bytes depend only on the script's name and size, so that two builds that hand the plotter the
// same scripts leave the same images. Exits with 0, or 2 when the script cannot be read.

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
  // A PNG's signature, an IHDR of 1 x 1 pixels and the IEND chunk around the text, so that the
  // image passes the program's check of what a plotter drew.
  const std::string head(
      "\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR\0\0\0\x01\0\0\0\x01\x08\x02\0\0\0\x90\x77\x53\xDE", 33);
  const std::string tail("\0\0\0\0IEND\xAE\x42\x60\x82", 12);
  const std::string image = head + "stand-in image of " + script_name + ", " +
                            std::to_string(script.size()) + " bytes of script\n" + tail;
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
