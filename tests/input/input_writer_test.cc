/*
 * Writes the program's input files from values and reads them back with the program's own readers.
 * The parameter, general data and case files go through read_inputs, which gets no path and so
 * runs inside an InFolder; the load cell record is written to memory and read with ListReader. The
 * input files keep the digits asked for, while the record must keep each double exactly.
 */
#include "input/input_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/errors.h"
#include "input/pressure_channel.h"
#include "input/read_inputs.h"
#include "support/case_folder.h"
#include "text/list_input.h"

namespace korvel {
namespace {

// The three files written from values, read back by read_inputs: every value as it was written,
// texts with blanks and apostrophes included, the comments passed over.
TEST(InputWriter, TheRunReadsBackWhatWasWritten) {
  CaseFolder folder;
  // Each entry is the value's text, with an optional note that is added after the line's comment.
  // The number given to input_real is its count of significant digits.
  const ParameterValues p = {{input_real(1e-6, 6)}, {"1.0"}, {input_integer(50)}, {"1000.0"}};
  const GeneralDataValues g = {{input_text("o caso.txt", kTextLength)},
                               {input_integer(1)},
                               {input_real(0.01, 6)},
                               {"0.1"},
                               {input_real(0.123456789, 6), ", sugerida pelo ruido"}};
  CaseValues c;
  c.original = {input_text("registro.txt", kRecordNameLength)};
  c.ti = {input_real(0.404, 9), ", semente"};
  c.tf = {input_real(1.23456789012, 9)};
  c.Fcor = {"0.0"};
  // Fifteen digits round this to 0.123456789012346, the value expected back below, so M is not
  // kept to the last bit.
  c.M = {input_real(0.1234567890123456, 15)};
  c.w = {input_integer(2000)};
  c.nmax = {input_integer(12001)};
  c.torig = {"0"};
  c.graficos = {"1"};
  c.reservado = {"0"};
  c.Dg = {input_real(0.018, 15)};
  c.pa = {"101325.0"};
  c.expansao = {input_integer(2)};
  c.De = {input_real(0.05, 15)};
  c.propellant = {input_integer(3)};
  c.caso = {input_text("motor_a", kTextLength)};
  c.titulo = {input_text("Queima d'agua, ensaio 2/3", kTextLength)};
  folder.write("entrada/param.txt", parameter_file(p));
  folder.write("entrada/korvel_dados_geral.txt", general_data_file(g));
  // The name must match the first value of the general data file, through which read_inputs finds
  // the case.
  folder.write("entrada/o caso.txt", case_file(c));
  Inputs in;
  {
    InFolder here(folder);
    read_inputs(in);
  }
  EXPECT_EQ(1e-6, in.tol);
  EXPECT_EQ(1.0, in.relax);
  EXPECT_EQ(50, in.itmax);
  EXPECT_EQ(1000, in.dP0);
  // Only the written length is compared, here 10 characters; what follows in the string is not
  // checked.
  EXPECT_EQ("o caso.txt", in.arquivo_caso.substr(0, 10));
  EXPECT_EQ(1, in.automatico);
  EXPECT_EQ(0.01, in.tolIt);
  EXPECT_EQ(0.1, in.tqmin);
  EXPECT_EQ(0.123457, in.Fzero);  // six digits
  EXPECT_EQ("registro.txt", in.original.substr(0, 12));
  EXPECT_EQ(0.404, in.ti);
  EXPECT_EQ(1.23456789, in.tf);  // nine digits
  EXPECT_EQ(0.123456789012346, in.M);
  EXPECT_EQ(2000, in.w);
  EXPECT_EQ(12001, in.nmax);
  EXPECT_EQ(1, in.graficos);
  EXPECT_EQ(0.018, in.Dg);
  EXPECT_EQ(101325, in.pa);
  EXPECT_EQ(2, in.expansao);
  EXPECT_EQ(0.05, in.De);
  EXPECT_EQ(3, in.propellant);
  EXPECT_EQ("motor_a", in.caso.substr(0, 7));
  EXPECT_EQ("Queima d'agua, ensaio 2/3", in.titulo.substr(0, 25));
  // The value, blanks to column 22, the comment and its note.
  EXPECT_EQ(
      "0.123457             Fzero - forca abaixo da qual o empuxo vale zero (N), sugerida pelo "
      "ruido",
      records(folder.read("entrada/korvel_dados_geral.txt"))[4]);
}

// A placeholder stops the run on its own line of the case file.
TEST(InputWriter, APlaceholderIsRefusedOnItsLine) {
  CaseFolder folder;
  // Supplies a complete set of inputs; only the case file is then replaced.
  folder.write_inputs(CaseInputs{});
  CaseValues c;
  for (InputValue CaseValues::*v : {&CaseValues::ti, &CaseValues::tf, &CaseValues::Fcor,
                                    &CaseValues::Dg, &CaseValues::pa, &CaseValues::De})
    c.*v = {"0.5"};
  for (InputValue CaseValues::*v :
       {&CaseValues::w, &CaseValues::nmax, &CaseValues::torig, &CaseValues::graficos,
        &CaseValues::reservado, &CaseValues::expansao, &CaseValues::propellant})
    c.*v = {"1"};
  c.original = {input_text("registro.txt", kRecordNameLength)};
  c.caso = c.titulo = {"'x'"};
  c.M = {"PREENCHA_M_kg", ": preencha com o valor medido"};
  folder.write("entrada/caso.txt", case_file(c));
  InFolder here(folder);
  Inputs in;
  try {
    read_inputs(in);
    ADD_FAILURE() << "no error";
  } catch (const FileError& e) {
    EXPECT_EQ(5, e.line);
  }
}

// Every number of the record reads back, list-directed, as the double that was written: times
// k / w, forces and pressures of any normal size, a negative zero among them.
TEST(InputWriter, TheRecordReadsBackToTheSameDoubles) {
  const int32_t w = 2000;
  std::vector<double> F, P;
  for (int k = 0; k < 9000; ++k) {
    // Every third force is a negative number scaled by a power of two from 0 down to -57: k = 63
    // gives -(64 / 2^3) = -8. The others are 1e5 / (k + 0.1), whose digits do not end early.
    F.push_back(k % 3 == 0 ? -std::ldexp(1.0 + k, -k % 60) : 1.0 / (k + 0.1) * 1e5);
    P.push_back(101325 + std::sqrt(static_cast<double>(k)) * 1234.5678);
  }
  F[7] = -0.0;
  F[8] = std::numeric_limits<double>::max();
  F[9] = std::numeric_limits<double>::min();  // the run flushes anything smaller to zero
  for (const bool pressure : {false, true}) {
    SCOPED_TRACE(pressure);
    Output out = Output::memory();
    write_load_cell_record(out, w, F, pressure ? P : std::vector<double>{});
    // One reader walks the whole text while the loop walks its lines. It asks for two numbers each
    // time, so a third on the line must be dropped for the next read to start on the next line.
    ListReader in("registro", out.contents());
    std::size_t k = 0;
    for (const std::string& line : records(out.contents())) {
      ASSERT_LT(k, F.size());
      double values[2];
      in.read_reals(values, 2);
      EXPECT_EQ(static_cast<double>(k) / w, values[0]);
      EXPECT_EQ(F[k], values[1]);
      // -0.0 == 0.0 holds, so the comparison above would miss a lost sign in F[7].
      EXPECT_EQ(std::signbit(F[k]), std::signbit(values[1]));
      double p = 0;
      // An empty pressure vector must leave no third column at all, not a column of zeros.
      EXPECT_EQ(pressure, third_number(line, p));
      if (pressure) {
        EXPECT_EQ(P[k], p);
      }
      ++k;
    }
    // Without this, a record cut short would pass, since the loop checks only the lines it finds.
    EXPECT_EQ(F.size(), k);
  }
}

}  // namespace
}  // namespace korvel
