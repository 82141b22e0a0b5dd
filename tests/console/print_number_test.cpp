/*
 * Checks how formatted numbers land on the screen, by printing through a console built on a test
 * backend and reading back its cells, colours and cursor. A plain number moves whole to the next
 * row when it does not fit, while a field starts where the cursor stands and wraps. An illegal
 * template ends the program by an exception, with a message left on the screen.
 */
#include "console/print_number.hpp"

#include <gtest/gtest.h>

#include <string>

#include "support/test_backend.hpp"

namespace sprintova::console {
namespace {

using test_support::TestBackend;

class PrintNumberTest : public ::testing::Test {
 protected:
  std::string RowText(int row, int fromColumn, int length) const {
    std::string text;
    for (int column = fromColumn; column < fromColumn + length; ++column) {
      text += static_cast<char>(console.cell(row, column).ch);
    }
    return text;
  }

  // Declared before the console, which is constructed from it.
  TestBackend backend;
  Console console{backend};
};

TEST_F(PrintNumberTest, PrintsThePlainFormAndStaysBehindIt) {
  console.MoveCursor(3, 10);
  PrintNumber(console, 0.5f);
  PrintNumber(console, -1.25f);
  EXPECT_EQ(RowText(3, 10, 10), " .5 -1.25 ");
  EXPECT_EQ(console.cursorRow(), 3);
  EXPECT_EQ(console.cursorColumn(), 20);
}

TEST_F(PrintNumberTest, MovesAPlainNumberThatDoesNotFitToTheNextRow) {
  console.MoveCursor(5, 70);
  PrintNumber(console, 12345678.0f);  // " 1.234568E+07 " is 14 long, 11 are left
  EXPECT_EQ(RowText(5, 70, 11), std::string(11, ' '));
  EXPECT_EQ(RowText(6, 1, 14), " 1.234568E+07 ");
  EXPECT_EQ(console.cursorRow(), 6);
  EXPECT_EQ(console.cursorColumn(), 15);
}

// After column 80 the cursor reads 81 on the same row, so filling a row does not by itself start
// the next one.
TEST_F(PrintNumberTest, KeepsAPlainNumberThatJustFitsOnItsRow) {
  console.MoveCursor(5, 78);
  PrintNumber(console, 7.0f);  // " 7 " fills columns 78 to 80
  EXPECT_EQ(RowText(5, 78, 3), " 7 ");
  EXPECT_EQ(console.cursorRow(), 5);
  EXPECT_EQ(console.cursorColumn(), 81);
}

TEST_F(PrintNumberTest, WrapsAFieldInsteadOfMovingItToTheNextRow) {
  console.MoveCursor(5, 79);
  // Five characters from column 79: two fill the row and three go on to the next, which leaves the
  // cursor at column 4.
  PrintField(console, "##.##", 12.5f);
  EXPECT_EQ(RowText(5, 79, 2), "12");
  EXPECT_EQ(RowText(6, 1, 3), ".50");
  EXPECT_EQ(console.cursorColumn(), 4);
}

TEST_F(PrintNumberTest, PrintsAFieldInTheCurrentColoursWithoutBlanksAround) {
  console.MoveCursor(2, 5);
  console.SetColour(12, 0);
  PrintField(console, "###.#", 99.96f);
  PrintField(console, "#.##", 0.5f);
  EXPECT_EQ(RowText(2, 4, 11), " 100.00.50 ");
  // Nine cells, for "100.0" and "0.50" side by side; colours 12 and 0 combine into 0x0C.
  for (int column = 5; column < 14; ++column) {
    EXPECT_EQ(console.cell(2, column).attribute, 0x0C) << "column " << column;
  }
  EXPECT_EQ(console.cursorColumn(), 14);
}

TEST_F(PrintNumberTest, EndsTheLineAfterAFieldLine) {
  console.MoveCursor(7, 20);
  PrintFieldLine(console, "##.#", -1.5f);
  EXPECT_EQ(RowText(7, 20, 4), "-1.5");
  EXPECT_EQ(console.cursorRow(), 8);
  EXPECT_EQ(console.cursorColumn(), 1);
}

TEST_F(PrintNumberTest, EndsTheProgramOnAnIllegalTemplate) {
  console.MoveCursor(1, 1);
  // EXPECT_THROW catches the program's end, so the screen can still be read afterwards.
  EXPECT_THROW(PrintField(console, "##,##", 1.5f), ProgramEnd);
  EXPECT_EQ(RowText(1, 1, 5), "     ");  // nothing of the field was printed
  EXPECT_EQ(RowText(2, 1, 21), "Illegal function call");
}

TEST_F(PrintNumberTest, EndsTheProgramOnAFieldLineWithoutAField) {
  EXPECT_THROW(PrintFieldLine(console, ".", 1.5f), ProgramEnd);
  EXPECT_EQ(RowText(2, 1, 21), "Illegal function call");
}

}  // namespace
}  // namespace sprintova::console
