// The keyer's own texts pass the same spelling check as the pages:
// hunspell's Spanish dictionary plus the project word lists in data/words/.
// Capitals may lack their accent (code page 437 has no capital Á, Í, Ó or
// Ú): a word in capitals is known when some accented form of it is.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "console/cp437.hpp"
#include "keyer/tables.hpp"

namespace radioexamen::keyer {
namespace {

namespace fs = std::filesystem;

std::u32string code_points(std::string_view utf8) {
  std::u32string out;
  std::size_t pos = 0;
  while (pos < utf8.size())
    if (auto cp = console::decode_utf8(utf8, pos))
      out.push_back(*cp);
    else
      ++pos;
  return out;
}

std::string utf8_of(const std::u32string& text) {
  std::string out;
  for (char32_t c : text)
    console::append_utf8(out, c);
  return out;
}

class Spelling : public ::testing::Test {
 protected:
  Spelling() : dir_(fs::temp_directory_path() / ("keyer-spelling-" + std::to_string(getpid()))) {
    fs::create_directories(dir_);
    std::ofstream words(dir_ / "words.dic");
    for (const auto& entry : fs::directory_iterator(fs::path(RADIOEXAMEN_PAGE_DATA_DIR) / "words"))
      if (entry.path().extension() == ".txt") words << std::ifstream(entry.path()).rdbuf() << '\n';
  }
  ~Spelling() override { fs::remove_all(dir_); }

  // The words of `text` that hunspell does not know; a recorded failure
  // when it cannot run.
  std::set<std::string> unknown(const std::string& text) {
    const std::string hunspell = RADIOEXAMEN_HUNSPELL;
    if (hunspell.empty()) {
      ADD_FAILURE() << "hunspell is not installed (Debian: hunspell hunspell-es)";
      return {};
    }
    std::ofstream(dir_ / "in.txt") << text;
    const std::string command = "LC_ALL=C.UTF-8 '" + hunspell + "' -d es_ES -i utf-8 -p '" +
                                (dir_ / "words.dic").string() + "' -l < '" +
                                (dir_ / "in.txt").string() + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string output;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
      output.append(buffer, n);
    EXPECT_EQ(pclose(pipe), 0) << output;
    std::set<std::string> words;
    std::istringstream lines(output);
    for (std::string word; std::getline(lines, word);)
      if (code_points(word).size() >= 2) words.insert(word);  // one letter: F1, p.p.m
    return words;
  }

 private:
  fs::path dir_;
};

bool in_capitals(const std::u32string& word) {
  for (char32_t c : word)
    if (!((c >= U'A' && c <= U'Z') || c == U'Ñ')) return false;
  return true;
}

std::vector<std::string> accented_forms(const std::u32string& word) {
  const std::u32string plain = U"AEIOU", accented = U"ÁÉÍÓÚ";
  std::vector<std::string> forms;
  for (std::size_t i = 0; i < word.size(); ++i) {
    const auto vowel = plain.find(word[i]);
    if (vowel == std::u32string::npos) continue;
    std::u32string form = word;
    form[i] = accented[vowel];
    forms.push_back(utf8_of(form));
  }
  return forms;
}

TEST_F(Spelling, TheKeyersTextsAreSpelledRight) {
  const std::string texts = all_texts_utf8();
  ASSERT_NE(texts.find("desactívalas"), std::string::npos);
  ASSERT_NE(texts.find("Separación-"), std::string::npos);
  auto words = unknown(texts);
  std::string forms;
  for (const auto& word : words)
    if (in_capitals(code_points(word)))
      for (const auto& form : accented_forms(code_points(word)))
        forms += form + '\n';
  const auto unknown_forms = unknown(forms);
  for (const auto& word : words) {
    bool known = false;
    if (in_capitals(code_points(word)))
      for (const auto& form : accented_forms(code_points(word)))
        known = known || !unknown_forms.contains(form);
    EXPECT_TRUE(known) << "unknown word \"" << word << "\"";
  }
}

}  // namespace
}  // namespace radioexamen::keyer
