/*
 * Checks how the text after an address letter becomes a number, and where the read index stands
 * afterwards. A table row gives the controller settings, a line and the reader to use; ReadWord
 * calls that reader, and RunWordTable compares value, index and decimal point state. The same
 * table runs in the C locale and under a German one with a decimal comma, because NC numbers must
 * read alike in both. A separate test covers a value text longer than the readers keep.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "nc/word_values.h"
#include "tests/nc/nc_fixture.h"
#include "tests/platform/german_locale.h"

namespace {

class NcWord : public NcFixture {};

enum Reader { COORDINATE, SCALED, THOUSANDTHS, AS_IS, INTEGER };

struct WordCase {
  const char* ctl;
  const char* line;   // the letter stands at 0, the value text starts at 1
  Reader reader;
  // Used by SCALED alone; 0 takes the number as written, so P5 stays 5.
  int32_t divisor;
  double value;
  int32_t indexAfter;
  int32_t stateAfter;  // decimal point state after the word (-1: not checked)
};

double ReadWord(const WordCase& c, int32_t& index) {
  // A value that no row expects, so a reader that sets nothing is noticed.
  double value = -999.0;
  switch (c.reader) {
    case COORDINATE:
      ReadCoordinateWord(index, c.line, value);
      break;
    case SCALED:
      ReadWordValueScaled(index, c.line, c.divisor, value);
      break;
    case THOUSANDTHS:
      ReadWordValueThousandths(index, c.line, value);
      break;
    case AS_IS:
      ReadWordValueAsIs(index, c.line, value);
      break;
    case INTEGER:
      value = ReadIntegerWord(index, c.line);
      break;
  }
  return value;
}

const char* const UNIT_1000 = "UNIT = 1/1000\nDECIMAL POINT = NO\n";
const char* const NORMAL = "UNIT = 1/1000\nDECIMAL POINT = NORMAL\n";

// Without a point, X1000 counts increments: 1000 / 1000 = 1, state 1. With a point, X1. is already
// 1, state 2. Under NORMAL, X10 is 10 either way, state 3. The scaled and thousandths readers
// leave the index at 1, and an integer too large is held at 2147483647.
const WordCase WORD_CASES[] = {
    {UNIT_1000, "X1000\n", COORDINATE, 0, 1.0, 5, 1},
    {UNIT_1000, "X1.\n", COORDINATE, 0, 1.0, 3, 2},
    {UNIT_1000, "X.5\n", COORDINATE, 0, 0.5, 3, 2},
    {UNIT_1000, "X-25\n", COORDINATE, 0, -0.025, 4, 1},
    {UNIT_1000, "X+25.5Y1\n", COORDINATE, 0, 25.5, 6, 2},
    {NORMAL, "X10\n", COORDINATE, 0, 10.0, 3, 3},
    {NORMAL, "X 10\n", COORDINATE, 0, 10.0, 4, 3},
    {NORMAL, "X1 0\n", COORDINATE, 0, 1.0, 4, 3},
    {UNIT_1000, "X1 0\n", COORDINATE, 0, 0.001, 4, 1},      // one increment
    {NORMAL, "XY10\n", COORDINATE, 0, 0.0, 1, 3},            // empty value: 0, index stays
    {NORMAL, "X;1/2(C)\n", COORDINATE, 0, 0.0, 5, 3},        // ";" and "/" belong to the value
    {NORMAL, "X1.2.3\n", COORDINATE, 0, 1.2, 6, 3},
    {NORMAL, "X-\n", COORDINATE, 0, 0.0, 2, 3},
    {"UNIT(DEG) = 1/1000\n", "R45000\n", SCALED, 1000, 45.0, 1, -1},
    {"UNIT(DEG) = 1/1000\n", "R45.\n", SCALED, 1000, 45.0, 1, -1},
    {"", "P5\n", SCALED, 0, 5.0, 1, -1},
    {"", "Q2500\n", THOUSANDTHS, 0, 2.5, 1, -1},
    {"", "Q2.5\n", THOUSANDTHS, 0, 2.5, 1, -1},
    {"", "Q2500\n", AS_IS, 0, 2500.0, 5, -1},
    {"", "G54.1P2\n", INTEGER, 0, 54.0, 5, -1},
    {"", "G 01X1\n", INTEGER, 0, 1.0, 4, -1},
    {"", "M-3\n", INTEGER, 0, -3.0, 3, -1},
    {"", "GX10\n", INTEGER, 0, 0.0, 5, -1},                 // to the line end: X10 is not read
    {"", "G(X)\n", INTEGER, 0, 0.0, 5, -1},
    {"", "G\n", INTEGER, 0, 0.0, 2, -1},
    {"", "S99999999999999\n", INTEGER, 0, 2147483647.0, 15, -1},
};

void RunWordTable(NcFixture& fixture, const char* where) {
  for (const WordCase& c : WORD_CASES) {
    fixture.ReadCtl(c.ctl);
    // Follows ReadCtl, so each row starts from its own settings and not from the state of the row
    // before.
    ResetNcInterpreter();
    int32_t index = 1;
    double value = ReadWord(c, index);
    EXPECT_DOUBLE_EQ(value, c.value) << where << c.line;
    EXPECT_EQ(index, c.indexAfter) << where << c.line;
    if (c.stateAfter >= 0) {
      EXPECT_EQ(g_nc.decimalPointState, c.stateAfter) << where << c.line;
    }
  }
}

TEST_F(NcWord, ValueTable) { RunWordTable(*this, "C locale: "); }

TEST_F(NcWord, LongValueTextIsCutAt79) {
  // Positions 1 to 79 are kept, which takes in just the first digit and gives 1. The index still
  // passes all five digits: 79 + 5 = 84.
  std::string line = "X" + std::string(78, ' ') + "12345\n";  // the digits start at 79
  double value = -1.0;
  int32_t index = 1;
  ReadWordValueAsIs(index, line.c_str(), value);
  EXPECT_EQ(value, 1.0);
  EXPECT_EQ(index, 84);  // past the whole value text
  EXPECT_EQ(DecimalValueAt(1, "X 7.25Y\n"), 7.25);
}

class NcWordGerman : public NcFixture {
 protected:
  void SetUp() override {
    NcFixture::SetUp();
    locale_.Enter();
    // The locale may not be installed on the machine, and then the test is skipped; TearDown still
    // runs.
    if (!locale_.Active()) GTEST_SKIP() << locale_.SkipReason();
  }
  void TearDown() override {
    // Left before the base tear-down, so that runs in the normal locale again.
    locale_.Leave();
    NcFixture::TearDown();
  }
  GermanNumericLocale locale_;
};

TEST_F(NcWordGerman, ValueTableUnderADecimalComma) { RunWordTable(*this, "German locale: "); }

}  // namespace
