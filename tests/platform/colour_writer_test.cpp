#include <string>

#include <gtest/gtest.h>

#include "platform/terminal_output.h"

namespace colour_writer_test {

TEST(ColourWriter, BothFormsSpellEveryKindOfPair) {
  struct Case {
    ColourForm form;
    int foreground, background;
    const char* expected;
  };
  const Case cases[] = {
      {ColourForm::brightCodes, 7, 0, "\033[0;37;40m"},    // the door's default
      {ColourForm::brightCodes, 9, 0, "\033[0;94;40m"},    // bright blue: blue before red on the PC
      {ColourForm::brightCodes, 12, 0, "\033[0;91;40m"},
      {ColourForm::brightCodes, 0, 15, "\033[0;30;107m"},  // black on white
      {ColourForm::brightCodes, 4, 15, "\033[0;31;107m"},
      {ColourForm::brightCodes, 15, 1, "\033[0;97;44m"},   // the status line
      {ColourForm::boldOnBlack, 0, 0, "\033[0;30;40m"},
      {ColourForm::boldOnBlack, 3, 0, "\033[0;36;40m"},
      {ColourForm::boldOnBlack, 8, 0, "\033[1;30;40m"},
      {ColourForm::boldOnBlack, 12, 0, "\033[1;31;40m"},
      {ColourForm::boldOnBlack, 15, 0, "\033[1;37;40m"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(colourSequence(c.form, c.foreground, c.background), c.expected)
        << "foreground " << c.foreground << ", background " << c.background;
  }
}

TEST(ColourWriter, SendsOnlyWhatTheTerminalDoesNotShow) {
  ShownColour shown;
  EXPECT_EQ(colourChange(shown, ColourForm::brightCodes, 7, 0), "\033[0;37;40m");  // unknown at first
  EXPECT_EQ(colourChange(shown, ColourForm::brightCodes, 7, 0), "");
  EXPECT_EQ(colourChange(shown, ColourForm::brightCodes, 7, 1), "\033[0;37;44m");  // the background alone
  EXPECT_EQ(colourChange(shown, ColourForm::brightCodes, 14, 1), "\033[0;93;44m");
  EXPECT_EQ(shown.foreground, 14);
  EXPECT_EQ(shown.background, 1);
  shown = {};  // raw bytes went out: whatever they left is unknown
  EXPECT_EQ(colourChange(shown, ColourForm::brightCodes, 14, 1), "\033[0;93;44m");
}

}  // namespace colour_writer_test
