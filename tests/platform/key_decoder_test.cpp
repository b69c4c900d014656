/*
 * Tests how terminal bytes become keys and how screen characters become UTF-8. The table lookup
 * judges the start of a byte string; the decoder keeps unfinished bytes in pending between
 * feedKeyBytes and takeKey. Callers pass the time in as seconds, so timeouts are tested without
 * waiting. The last two tests cover the code page conversion and the choice of a UTF-8 locale from
 * the environment.
 */
#include "platform/key_decoder.h"

#include <gtest/gtest.h>

#include "platform/console_screen.h"
#include "platform/cp437.h"

namespace key_decoder_test {

TEST(KeyDecoder, TableAnswersCompletePartialOrNone) {
  struct Case {
    const char* bytes;
    KeyMatch match;
    KeyKind kind;
    // Bytes the match uses up, 0 unless it is complete. In "\033[20~x" the sequence takes 5 and
    // the x is left for the next lookup.
    std::size_t length;
  } cases[] = {
      {"\033[19~", KeyMatch::complete, KeyKind::f8, 5},
      {"\033[20~x", KeyMatch::complete, KeyKind::f9, 5},
      {"\033[21~", KeyMatch::complete, KeyKind::f10, 5},
      {"\033[A", KeyMatch::complete, KeyKind::ignored, 3},     // an arrow key does nothing
      {"\033[1;5D", KeyMatch::complete, KeyKind::ignored, 6},
      {"\033OP", KeyMatch::complete, KeyKind::ignored, 3},
      {"\033", KeyMatch::partial, KeyKind::ignored, 0},
      {"\033[2", KeyMatch::partial, KeyKind::ignored, 0},
      {"\033[21", KeyMatch::partial, KeyKind::ignored, 0},
      {"\033[3~", KeyMatch::complete, KeyKind::character, 4},  // Delete, as the DEL byte
      {"\033[[A", KeyMatch::complete, KeyKind::ignored, 4},    // the Linux console's F1
      {"\033[[", KeyMatch::partial, KeyKind::ignored, 0},
      {"\033[[x", KeyMatch::complete, KeyKind::ignored, 3},
      {"\033x", KeyMatch::none, KeyKind::ignored, 0},
      {"\033\033[21~", KeyMatch::none, KeyKind::ignored, 0},
  };
  for (const Case& c : cases) {
    KeyLookup found = lookUpKeySequence(c.bytes);
    // The + 1 skips the Esc, so a failure message does not send a control sequence to the
    // terminal.
    EXPECT_EQ(found.match, c.match) << c.bytes + 1;
    EXPECT_EQ(found.kind, c.kind) << c.bytes + 1;
    EXPECT_EQ(found.length, c.length) << c.bytes + 1;
  }
  EXPECT_EQ(lookUpKeySequence("\033[3~").code, 127);
}

TEST(KeyDecoder, TheTimeoutRunsFromTheLastByteAndASequenceCannotGrowWithoutEnd) {
  KeyDecoder d;
  d.timeoutSeconds = kLineEscapeTimeoutSeconds;
  feedKeyBytes(d, "\033", 1.0);
  feedKeyBytes(d, "[", 1.15);
  EXPECT_FALSE(takeKey(d, 1.3));  // 0.3 s after the Esc, but only 0.15 s after the last byte
  feedKeyBytes(d, "B", 1.3);
  EXPECT_EQ(takeKey(d, 1.3), std::nullopt);  // a cursor key: taken whole and ignored
  EXPECT_TRUE(d.pending.empty());

  // With Esc and [ in front, this is two bytes over the longest sequence allowed, and no final
  // byte ends it.
  feedKeyBytes(d, "\033[" + std::string(kLongestKeySequence, '1'), 2.0);
  EXPECT_FALSE(takeKey(d, 2.0));
  EXPECT_TRUE(d.pending.empty());  // dropped at once, not kept until the timeout
  feedKeyBytes(d, "k", 2.0);
  // The next key has to decode normally, which shows that no digit of the dropped sequence is left
  // over.
  EXPECT_EQ(takeKey(d, 2.0)->code, 'k');
}

TEST(KeyDecoder, SequencesSplitAcrossReadsAndTheLoneEsc) {
  KeyDecoder d;
  feedKeyBytes(d, "a\033[2", 10.0);
  std::optional<Key> key = takeKey(d, 10.0);
  ASSERT_TRUE(key);
  EXPECT_EQ(key->code, 'a');
  EXPECT_FALSE(takeKey(d, 10.01));  // the rest of the sequence may still come
  feedKeyBytes(d, "1~", 10.02);
  key = takeKey(d, 10.02);
  ASSERT_TRUE(key);
  EXPECT_EQ(key->kind, KeyKind::f10);

  feedKeyBytes(d, "\033", 20.0);
  EXPECT_FALSE(takeKey(d, 20.01));
  // Positive while a lone Esc is still undecided, negative once nothing is pending; a caller can
  // use it as the limit of its wait.
  EXPECT_GT(secondsUntilKeySettles(d, 20.01), 0);
  key = takeKey(d, 20.0 + kEscapeTimeoutSeconds);
  ASSERT_TRUE(key);
  EXPECT_EQ(key->kind, KeyKind::character);
  EXPECT_EQ(key->code, 27);
  EXPECT_LT(secondsUntilKeySettles(d, 21), 0);

  // No known sequence starts this way, so the Esc is delivered at once and y follows as its own
  // key at the same time value.
  feedKeyBytes(d, "\033y", 30.0);  // Esc, then a key
  EXPECT_EQ(takeKey(d, 30.0)->code, 27);
  EXPECT_EQ(takeKey(d, 30.0)->code, 'y');

  feedKeyBytes(d, "\033[2", 40.0);  // a fragment that never completes is dropped
  EXPECT_FALSE(takeKey(d, 41.0));
  EXPECT_TRUE(d.pending.empty());
}

TEST(Cp437, ScreenCharactersBecomeTheirUnicodeForms) {
  EXPECT_EQ(cp437ToUtf8("Chart \xb0\xb1\xb2\xd9"), "Chart \u2591\u2592\u2593\u2518");
  EXPECT_EQ(cp437ToUtf8("\xc9\xcd\xbb \x9c \xe1 \xff"), "\u2554\u2550\u2557 \u00a3 \u00df \u00a0");
  EXPECT_EQ(cp437ToUtf8("\033[1;33mplain\r\n"), "\033[1;33mplain\r\n");
}

TEST(Cp437, AUtf8LocaleIsToldFromTheEnvironment) {
  struct Case {
    const char* all;
    const char* ctype;
    const char* lang;
    bool utf8;
  } cases[] = {
      {"", "", "en_GB.UTF-8", true}, {"", "", "C.utf8", true},   {"C", "", "en_GB.UTF-8", false},
      {"", "de_DE.ISO-8859-1", "C.UTF-8", false}, {"", "", "", false},
  };
  // The first variable that is not empty decides, in the order LC_ALL, LC_CTYPE, LANG. LC_ALL=C
  // therefore beats a UTF-8 LANG.
  for (const Case& c : cases) {
    setenv("LC_ALL", c.all, 1);
    setenv("LC_CTYPE", c.ctype, 1);
    setenv("LANG", c.lang, 1);
    EXPECT_EQ(localeIsUtf8(), c.utf8) << c.all << "|" << c.ctype << "|" << c.lang;
  }
  // The environment belongs to the whole process, so values left here would reach later tests.
  unsetenv("LC_ALL");
  unsetenv("LC_CTYPE");
  unsetenv("LANG");
}

}  // namespace key_decoder_test
