/*
 * Follows the record of where imported data came from: source_origin takes a path and the file's
 * bytes and yields name, size and SHA-256, origin_file_text lays them out in three lines, and
 * read_origin_file parses them back or throws a FileError. read_import_notes then carries the
 * result into a run's notes when the file exists.
 */
#include "input/import_notes.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "core/errors.h"
#include "support/case_folder.h"

namespace korvel {
namespace {

// The digest of "abc" (FIPS 180-4).
const char kAbc[] = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";

TEST(OriginFile, WrittenAsTheOtherInputFilesAndReadBack) {
#ifdef _WIN32
  const char* given = "bancada\\ensaio d'\xE1gua.csv";  // names in the system's code page
#else
  const char* given = "bancada/ensaio d'\xC3\xA1gua.csv";  // names in UTF-8
#endif
  // The bytes are passed in directly, so no source file has to exist; the size 3 is the length of
  // "abc".
  const SourceOrigin o = source_origin(given, "abc");
  EXPECT_EQ("ensaio d'\xE1gua.csv", o.name);  // without its folder, Windows-1252
  EXPECT_EQ(3u, o.size);
  EXPECT_EQ(kAbc, o.sha256);
  const std::string text = origin_file_text(o);
  // The apostrophe is doubled inside the quotes, as list-directed text needs. The size is padded
  // so that its comment starts at column 22; the name and the digest are too long for that and get
  // two blanks.
  EXPECT_EQ(std::string("'ensaio d''\xE1gua.csv'  arquivo de origem da bancada\r\n"
                        "3                    tamanho do arquivo de origem (bytes)\r\n") +
                kAbc + "  SHA-256 do arquivo de origem\r\n",
            text);
  CaseFolder folder;
  folder.write("entrada/korvel_origem.txt", text);
  const SourceOrigin back = read_origin_file(folder.at("entrada/korvel_origem.txt").string());
  EXPECT_EQ(o.name, back.name);
  EXPECT_EQ(o.size, back.size);
  EXPECT_EQ(o.sha256, back.sha256);
}

// A file that does not hold what it must: the line and the kind of the fault.
TEST(OriginFile, FaultsNameTheirLine) {
  struct Case {
    const char* what;
    std::string text;
    long line;
    FileError::Kind kind;
  };
  const std::string digest = std::string(kAbc) + "\r\n";
  // Each text has one fault. The size of 21 digits is about 1.2e20, above the 1.8e19 that 64 bits
  // hold; the digest ending in g has the right 64 characters, so only the letter can be at fault.
  const Case cases[] = {
      {"a size with a letter", "'a.csv'\r\n12a\r\n" + digest, 2, FileError::Kind::unreadable},
      {"a negative size", "'a.csv'\r\n-1\r\n" + digest, 2, FileError::Kind::unreadable},
      {"a size beyond 64 bits", "'a.csv'\r\n123456789012345678901\r\n" + digest, 2,
       FileError::Kind::unreadable},
      {"a digest of 63 digits", "'a.csv'\r\n3\r\n" + std::string(kAbc).substr(1) + "\r\n", 3,
       FileError::Kind::unreadable},
      {"a digest with a letter past f", "'a.csv'\r\n3\r\n" + std::string(63, '0') + "g\r\n", 3,
       FileError::Kind::unreadable},
      {"no digest", "'a.csv'\r\n3\r\n", 3, FileError::Kind::ended_early},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CaseFolder folder;
    folder.write("entrada/korvel_origem.txt", c.text);
    try {
      read_origin_file(folder.at("entrada/korvel_origem.txt").string());
      ADD_FAILURE() << "read without a fault";
    } catch (const FileError& e) {
      EXPECT_EQ(c.line, e.line);
      EXPECT_EQ(c.kind, e.kind);
    }
  }
}

// Upper-case digits are read as their lower-case digest.
TEST(OriginFile, UpperCaseDigestsReadAsLowerCase) {
  CaseFolder folder;
  std::string upper = kAbc;
  // The cast to unsigned char is required: std::toupper is undefined for a negative char.
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  folder.write("entrada/korvel_origem.txt", "a.csv\r\n3\r\n" + upper + "\r\n");
  EXPECT_EQ(kAbc, read_origin_file(folder.at("entrada/korvel_origem.txt").string()).sha256);
}

TEST(ImportNotes, OnlyWhenTheFileIsThere) {
  CaseFolder folder;
  const InFolder inside(folder);
  // Qualified because testing::Test has a member named Run, which would hide the type inside a
  // test body.
  korvel::Run run;
  read_import_notes(run);
  // An absent file is no error and leaves the flag unset. The same run is then read again, so the
  // second call must set it.
  EXPECT_FALSE(run.notes.source_given);

  folder.write("entrada/korvel_origem.txt", origin_file_text(source_origin("x.dat", "abc")));
  read_import_notes(run);
  EXPECT_TRUE(run.notes.source_given);
  EXPECT_EQ("x.dat", run.notes.source_name);
  EXPECT_EQ(kAbc, run.notes.source_sha256);
}

}  // namespace
}  // namespace korvel
