// The timing editors: double press, steps, limits, rounding, prompts and
// what each writes back when it closes.
#include <string>
#include <vector>

#include "keyer_test_support.hpp"

namespace radioexamen::keyer::testing {
namespace {

using console::number_text;
using console::headless::describe;

struct EditorCase {
  const char* name;
  int level;
  bool doubled;
  char command;
  std::string keys;  // typed once the editor is open
  // The value shown after each of the last keys, in order.
  std::vector<float> shown;
};

void PrintTo(const EditorCase& c, std::ostream* out) {
  *out << c.name;
}

// Where an editor shows its prompt.
struct PromptPlace {
  int row, column;
  std::string text;  // UTF-8
};

PromptPlace prompt_of(char command) {
  switch (command) {
    case 'L':
      return {21, 5, " LONGITUD? "};
    case 'T':
      return {1, 24, "TONO?"};
    case 'P':
      return {1, 43, "PUNTO?"};
    case 'R':
      return {1, 55, "RAYA?"};
    case 'E':
      return {1, 66, "ESPACIO?"};
    default:
      return {1, 2, "SEPARACION?"};
  }
}

float value_of(const KeyerState& s, char command) {
  switch (command) {
    case 'L':
      return s.longitud;
    case 'T':
      return s.tono;
    case 'P':
      return s.punto;
    case 'R':
      return s.raya;
    case 'E':
      return s.espacio;
    default:
      return s.separacion;
  }
}

class Editors : public KeyerTest, public ::testing::WithParamInterface<EditorCase> {};

TEST_P(Editors, StepsLimitsAndRounding) {
  const auto& p = GetParam();
  choose(p.level, p.doubled);
  press(std::string(2, p.command));  // the first use takes two presses
  const std::size_t first_shown = p.keys.size() - p.shown.size();
  for (std::size_t i = 0; i < p.keys.size(); ++i) {
    hc.key(static_cast<std::uint8_t>(p.keys[i])).wait(0.02);
    if (i >= first_shown) hc.snapshot();
  }
  hc.key(enter).wait(0.1);
  run();
  const auto place = prompt_of(p.command);
  ASSERT_EQ(hc.shots(), p.shown.size());
  for (std::size_t i = 0; i < p.shown.size(); ++i) {
    SCOPED_TRACE("shown " + std::to_string(i));
    const std::string want = place.text + number_text(p.shown[i]);
    EXPECT_EQ(hc.shot(i).text(place.row, place.column, static_cast<int>(want.size())), want);
    EXPECT_EQ(hc.shot(i).attribute(place.row, place.column), prompt);
  }
  EXPECT_EQ(value_of(keyer.state(), p.command), p.shown.back());
  EXPECT_EQ(keyer.state().count_of(p.command), 1);
  EXPECT_FALSE(hc.ended());
}

std::string times(char k, int n) {
  return std::string(static_cast<std::size_t>(n), k);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Editors,
    ::testing::Values(
        EditorCase{"TonoHalvesDownToTheFloor", 1, false, 'T', "///", {350, 175, 100}},
        EditorCase{"TonoDoublesUpToTheCap", 1, false, 'T', "****", {1400, 2800, 5600, 10000}},
        EditorCase{"TonoPlusAndMinusOne", 1, false, 'T', "+--", {701, 700, 699}},
        EditorCase{
            "TonoDigitSetsALastingStep", 1, false, 'T', "5++-3+", {700, 705, 710, 705, 705, 708}},
        EditorCase{"TonoHalfOf203Is102",
                   1,
                   false,
                   'T',
                   "9" + times('-', 55) + "2-/",
                   {205, 205, 203, 102}},
        EditorCase{"TonoHalfOf201IsTheEvenNeighbour100",
                   1,
                   false,
                   'T',
                   "9" + times('-', 55) + "2--/",
                   {203, 201, 100}},
        EditorCase{"TonoStepsStopAtTheFloor", 1, false, 'T', "9" + times('-', 67), {106, 100}},
        EditorCase{"TonoStepsStopAtTheCap", 1, false, 'T', "****9+", {10000, 10000, 10000}},
        EditorCase{"TonoOtherKeysOnlyRewriteThePrompt",
                   1,
                   false,
                   'T',
                   "x\x1bNT0",
                   {700, 700, 700, 700, 700}},
        EditorCase{"PuntoStopsAt4", 1, false, 'P', "+++++", {2.5f, 3, 3.5f, 4, 4}},
        EditorCase{"PuntoBelowOneBecomesAHalf", 3, false, 'P', "--+", {0.5f, 0.5f, 1}},
        EditorCase{"RayaStopsAt8", 1, false, 'R', "+++++", {6.5f, 7, 7.5f, 8, 8}},
        EditorCase{"RayaDownToAHalf", 3, true, 'R', "---", {1, 0.5f, 0.5f}},
        EditorCase{"EspacioStopsAt8", 1, false, 'E', times('+', 13), {7.5f, 8, 8}},
        EditorCase{"EspacioDownToAHalf", 1, false, 'E', "---", {1.5f, 1, 0.5f}},
        EditorCase{"SeparacionQuartersStepDownToAHalf",
                   1,
                   true,
                   'S',
                   "-----",
                   {2.75f, 2.25f, 1.75f, 1.25f, 0.5f}},
        EditorCase{"SeparacionStopsAt9", 1, false, 'S', "++++++", {7, 7.5f, 8, 8.5f, 9, 9}},
        EditorCase{"LongitudStopsAt80", 1, false, 'L', "+-+", {80, 79, 80}},
        EditorCase{"LongitudStopsAt1", 1, false, 'L', times('-', 80), {2, 1, 1}},
        EditorCase{"LongitudEscChangesNothing", 1, false, 'L', "\x1b-", {80, 79}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(KeyerTest, AnEditorOpensOnTheSecondPressFirstAndOnOnePressAfter) {
  choose(1);
  press("T+");
  hc.snapshot();
  press("T");
  hc.snapshot();
  press("+\r");
  press("T+");
  hc.snapshot();
  press("\r");
  run();
  EXPECT_EQ(hc.shot(0).text(1, 24, 10), "Tono- 700 ");  // one T: no editor
  EXPECT_EQ(hc.shot(1).text(1, 24, 10), "Tono- 700 ");  // open, nothing shown yet
  EXPECT_EQ(hc.shot(2).text(1, 24, 10), "TONO? 702 ");  // one T opened it again
  EXPECT_EQ(keyer.state().tono, 702);
  EXPECT_EQ(keyer.state().count_of('T'), 1);
}

TEST_F(KeyerTest, EnterAsTheFirstKeyShowsThePromptAndCloses) {
  choose(1);
  press("PP");
  hc.key(enter).wait(0.1);
  run();
  EXPECT_EQ(hc.text(1, 43, 9), "Punto- 2 ");
  EXPECT_EQ(hc.attribute(1, 43), plain_text);
  EXPECT_EQ(keyer.state().count_of('P'), 1);
}

// Row 1 once an editor has closed: labels and values, nothing left over.
TEST_F(KeyerTest, ClosingWritesTheLabelsBackWithoutLeftovers) {
  choose(1, true);
  press("TT****\r");    // 10000
  press("T///////\r");  // down to 100
  press("SS-----\r");   // 3.25 down to 0.5
  press("PP+++\r");     // 1 up to 2.5
  press("RR+++\r");     // 3 up to 4.5
  press("EE+\r");       // 1 up to 1.5
  run();
  EXPECT_EQ(hc.row(1),
            " Separación- .5        Tono- 100          Punto- 2.5  Raya- 4.5  Espacio- 1.5   ");
  for (int c = 1; c <= 80; ++c)
    EXPECT_EQ(hc.attribute(1, c), plain_text) << "column " << c;
}

TEST_F(KeyerTest, ClosingTheLineLengthEditorWipesItsPromptAndRestartsTheEcho) {
  choose(3, true);
  press("abc");
  hc.wait(2);
  press("LL-");
  hc.snapshot();
  press("\r");
  hc.wait(0.5);
  run(3);
  EXPECT_EQ(hc.shot(0).text(21, 5, 15), " LONGITUD?  79 ");
  EXPECT_EQ(hc.shot(0).attribute(21, 5), prompt);
  EXPECT_EQ(hc.text(21, 5, 15), std::string(15, ' '));
  EXPECT_EQ(hc.attribute(21, 5), frame_blank);
  EXPECT_EQ(hc.row(4), std::string(80, ' '));
  EXPECT_EQ(keyer.state().echo_row, 4);
  EXPECT_EQ(keyer.state().echo_column, 1);
}

TEST_F(KeyerTest, TheNextCharacterUsesTheNewValue) {
  choose(1);
  press("PP+\r").press("TT*\r");
  hc.type("e");
  run(3);
  // A dot of 2.5 ticks (n = 55: 82 steps) at 1400 Hz.
  EXPECT_EQ(describe(hc.played()), describe({tone(82, 1400), gap(214)}));
}

}  // namespace
}  // namespace radioexamen::keyer::testing
