/*
 * Turns failures into lines of Portuguese text. A failed system call goes from its error number
 * through write_cause or system_cause into the note of a FileError, whose constructor has describe
 * build the whole message at once. failure_of runs a command's work and gives back the line of
 * what stopped it, which report_failure can then print.
 */
#include "core/errors.h"

#include <cerrno>
#include <cstdio>
#include <new>
#include <utility>

#include "core/message_text.h"

namespace korvel {

namespace {

constexpr std::size_t kMostPathShown = 1000;  // characters of a file's name in a message

std::string describe(const std::string& path, long line, FileError::Kind kind,
                     const std::string& text, const std::string& note) {
  // The name as the console shows it: a name from a Windows-1252 input file is no byte sequence
  // to send to a UTF-8 terminal.
  std::string where = shown_text(path, Shown::console, kMostPathShown);
  if (line > 0) where += ", linha " + std::to_string(line);
  std::string what;
  switch (kind) {
    case FileError::Kind::missing:
      what = "arquivo inexistente ou que nao pode ser aberto";
      break;
    case FileError::Kind::ended_early:
      what = "o arquivo terminou antes do valor esperado";
      break;
    case FileError::Kind::unreadable:
      what = "valor ilegivel " + quote(text);
      break;
    case FileError::Kind::cannot_write:
      what = "nao foi possivel escrever o arquivo";
      break;
    case FileError::Kind::refused:
      what = text;
      break;
  }
  std::string message = "ERRO: " + where + ": " + what;
  if (!note.empty()) message += " (" + note + ")";
  return message;
}

}  // namespace

// The base class is initialised before the members, so describe reads the parameters while they
// are still whole; the moves come after.
FileError::FileError(std::string path_, long line_, Kind kind_, std::string text_,
                     std::string note_)
    : std::runtime_error(describe(path_, line_, kind_, text_, note_)),
      path(std::move(path_)),
      line(line_),
      kind(kind_),
      text(std::move(text_)),
      note(std::move(note_)) {}

std::string system_cause(int error_number) {
  switch (error_number) {
    // No error number: the empty cause makes describe leave out the parentheses.
    case 0:
      return "";
    case ENOENT:
      return "nao existe";
    case EACCES:
    case EPERM:
      return "sem permissao";
    case ENOSPC:
#ifdef EDQUOT
    // The code of a used-up disk quota, which not every platform defines.
    case EDQUOT:
#endif
      return "disco cheio";
    case EROFS:
      return "somente leitura";
    case ENOTDIR:
      return "nao e uma pasta";
    case EISDIR:
      return "e uma pasta";
    case EEXIST:
      return "ja existe";
    case ENAMETOOLONG:
      return "nome longo demais";
    case ELOOP:
      return "links demais no caminho";
    case EMFILE:
    case ENFILE:
      return "arquivos abertos demais";
    case EFBIG:
      return "arquivo grande demais";
    case ENOMEM:
      return "memoria insuficiente";
    case EIO:
      return "erro de leitura ou escrita no disco";
    case EBUSY:
      return "em uso por outro programa";
    default:
      return "erro do sistema numero " + std::to_string(error_number);
  }
}

std::string write_cause(int error_number) {
  if (error_number == ENOENT || error_number == ENOTDIR) return "pasta inexistente";
  return system_cause(error_number);
}

FileError write_error(const std::string& path, int error_number) {
  return FileError(path, 0, FileError::Kind::cannot_write, "", write_cause(error_number));
}

// FatalStop does not derive from std::exception, so no handler here takes it. The handler for
// std::exception has to stay last: the types above it derive from it and would lose their own
// lines.
std::string failure_of(const std::function<void()>& work, const std::string& memory_line) {
  try {
    work();
    return "";
  } catch (const FileError& e) {
    return e.what();
  } catch (const CaseError& e) {
    return e.what();
  } catch (const std::bad_alloc&) {
    return memory_line;
  } catch (const std::length_error&) {
    return memory_line;
  } catch (const std::exception& e) {
    return std::string("ERRO: falha inesperada (") + e.what() + ")";
  }
}

int report_failure(const std::string& line) {
  // Standard output may be buffered, so without the flush the error could appear ahead of messages
  // written before it.
  std::fflush(stdout);
  std::fprintf(stderr, "%s\n", line.c_str());
  return 1;
}

}  // namespace korvel
