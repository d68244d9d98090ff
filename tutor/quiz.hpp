#pragma once
// The Q-code quiz's tables: the phrases it asks about, the codes' prefixes,
// how its pool of phrases widens, its verdicts and its tunes. The quiz
// (quiz.cpp) and the tests both read them from here.
//
// One question, and where the quiz goes from it:
//
//   draw q in 1..N --> phrase q, prefix + "?" --> wait for a key
//      ^                                            |
//      |   right: count; at 40 N = 37, at 90 N = 43,|  Esc: leave
//      |          at 100 the verdict and its tune,  |  (counts back to 0)
//      |          at 101 the verdict line wiped     |
//      +--------------------------------------------+
//          wrong: count, the right code shown; the 70th failure ends
//                 the quiz with its message and tune after a key

#include <array>
#include <string_view>

namespace radioexamen::tutor::quiz {

// Each line is 29 characters of code page 437, written from column 48; a
// one-line phrase has 29 blanks as its second line, so that it wipes the
// previous question's.
struct Phrase {
  std::string_view line_1;
  std::string_view line_2;
  char answer;  // the code's third letter
};

inline constexpr int phrase_count = 43;
inline constexpr int line_length = 29;

// Numbered 1 to 43: the pool grows by number, QRA to QRY first.
extern const std::array<Phrase, phrase_count> phrase_table;

// The code's first two letters, by phrase number (1..43).
std::string_view answer_prefix(int phrase);

// The pool: questions are drawn from phrases 1..pool_size.
inline constexpr int first_pool_size = 20;
struct PoolStep {
  int right_count;  // the right answer that widens the pool
  int pool_size;
};
inline constexpr std::array<PoolStep, 2> pool_steps = {{{40, 37}, {90, 43}}};

// At the 100th right answer a verdict by the failures so far; the 101st
// right answer wipes it.
inline constexpr int verdict_right_count = 100;
inline constexpr int verdict_wipe_right_count = 101;
struct Verdict {
  int most_failures;      // the row holds failure counts up to this one
  std::string_view line;  // empty: no line is written
};
extern const std::array<Verdict, 6> verdicts;
// The verdict line for `failures` failures (empty for none).
std::string_view verdict_line(int failures);

// The 70th failure ends the quiz.
inline constexpr int last_failure = 70;
extern const std::string_view failure_message;

// Tunes: frequency in Hz (0 a silent pause) and duration in clock ticks,
// each note played after the one before.
struct Note {
  int frequency_hz;
  float duration_ticks;
};
// 37 Hz up in steps of 150 while not above 500, a tick each.
inline constexpr std::array<Note, 4> wrong_answer_tones = {{{37, 1}, {187, 1}, {337, 1}, {487, 1}}};
inline constexpr std::array<Note, 9> verdict_tune = {
    {{450, 1}, {0, 1}, {450, 1}, {0, 2}, {800, 4}, {0, 0.5}, {600, 2}, {0, 0.5}, {800, 5}}};
inline constexpr std::array<Note, 7> failure_tune = {
    {{700, 3}, {0, 2}, {600, 4}, {0, 2}, {550, 5}, {0, 1}, {500, 6}}};

// The quiz's counts; all 0 whenever a quiz starts and once it is left.
struct QuizState {
  int pool_size = first_pool_size;
  int question_count = 0;
  int right_count = 0;
  int failure_count = 0;
};

// Where the quiz writes, row and column (its labels and fields).
struct Label {
  int row;
  int column;
  std::string_view text;  // code page 437
};
extern const std::array<Label, 7> labels;

inline constexpr int question_count_row = 6, question_count_column = 60;
inline constexpr int phrase_row = 11, phrase_column = 48;  // line 2 on row 12
inline constexpr int last_answer_row = 14, last_answer_column = 71;
inline constexpr int right_code_row = 15, right_code_column = 69;
inline constexpr int right_code_wipe_column = 68, right_code_wipe_length = 5;
inline constexpr int right_count_row = 17, right_count_column = 59;
inline constexpr int failure_count_row = 18, failure_count_column = 56;
inline constexpr int verdict_row = 20, verdict_column = 49;
inline constexpr int verdict_wipe_column = 48;

}  // namespace radioexamen::tutor::quiz
