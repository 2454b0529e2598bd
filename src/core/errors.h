#pragma once
// The ways a run ends early. Each is thrown where the fault is found and caught once, in main.

#include <functional>
#include <stdexcept>
#include <string>

namespace korvel {

// A file that cannot be opened, read or written, or a value that cannot be read.
struct FileError : std::runtime_error {
  enum class Kind {
    missing,       // the file does not exist or cannot be opened
    ended_early,   // the file ended before the value
    unreadable,    // the text cannot be read as the type of the value
    cannot_write,  // an output file cannot be created or written
    refused        // readable, but not what the file must hold; text says why
  };
  FileError(std::string path, long line, Kind kind, std::string text, std::string note = {});

  std::string path;  // the file, as the run names it
  long line;         // line where the read stopped (0 when not meaningful)
  Kind kind;
  std::string text;  // the offending value, for unreadable values
  std::string note;  // an extra hint for the user, may be empty
};

// The cause of a failed system call in Portuguese (ASCII), from the system's error number:
// nao existe, sem permissao, disco cheio, somente leitura, nao e uma pasta, e uma pasta, em
// uso por outro programa (a file another program holds open), ...;
// "erro do sistema numero N" for one without a text of its own, never the C library's English.
std::string system_cause(int error_number);

// The failure to create or write an output file, with its cause: as system_cause, but a name
// that does not exist or is no folder is the file's folder, "pasta inexistente".
FileError write_error(const std::string& path, int error_number);
std::string write_cause(int error_number);

// Input that the run cannot evaluate (an empty record, a non-positive frequency, ...).
struct CaseError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// One of the two fatal stops: its console messages and the pause are already done.
struct FatalStop {};

// Runs the work of a command; returns "" when it ends normally, or the one line that tells why
// it stopped: the text of a FileError or a CaseError, memory_line when memory ran out
// (std::bad_alloc, or a std::length_error of a container asked to hold more than it can), and
// "ERRO: falha inesperada (...)" for any other exception, so that no fault ends a command
// unexplained. A FatalStop passes on.
std::string failure_of(const std::function<void()>& work,
                       const std::string& memory_line = "ERRO: memoria insuficiente");

// Writes the line on standard error, after standard output has been flushed; returns 1.
int report_failure(const std::string& line);

}  // namespace korvel
