// dntool as the build and the reviewers run it: compile, text, png, and one
// line on stderr with a failure status for anything wrong.

#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

// A status of -1 stands for a command that could not be started or did not exit normally, so it
// matches neither the 0 nor the 1 the tests ask for.
struct Result {
  int status;
  std::string output;  // stdout, or stderr when asked
};

// Single quotes keep the shell from splitting a path at blanks or expanding it. The path itself
// must hold no single quote.
std::string quoted(const fs::path& path) {
  return "'" + path.string() + "'";
}

// Runs dntool through the shell and captures one of its two streams. The order of the redirections
// matters: "2>&1 >/dev/null" first points stderr at the pipe and then discards stdout; the other
// way round both would be discarded.
Result run(const std::string& arguments, bool errors = false) {
  const std::string command =
      quoted(RADIOEXAMEN_DNTOOL) + " " + arguments + (errors ? " 2>&1 >/dev/null" : " 2>/dev/null");
  Result result{-1, ""};
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return result;
  std::array<char, 4096> buffer;
  std::size_t n;
  // The pipe is read to its end before pclose, so that a long output cannot leave the program
  // waiting on a full pipe. Appending by count keeps zero bytes.
  while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
    result.output.append(buffer.data(), n);
  const int status = ::pclose(pipe);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

// A file that cannot be opened gives an empty string, which the size checks in the tests then
// report.
std::string file_bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class Dntool : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id too: runs of other build trees share the temporary
    // directory.
    dir_ = fs::path(::testing::TempDir()) /
           ("dntool_test_" + std::to_string(::getpid()) + "_" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // A process id can come round again, so whatever an earlier run left under the same name goes
    // first.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path write(const std::string& name, const std::string& contents) {
    const fs::path path = dir_ / name;
    // The temporary stream is closed at the end of this statement, so the contents are on disk
    // before a command reads them.
    std::ofstream(path, std::ios::binary) << contents;
    return path;
  }

  // Compiles the sample page; returns the image's path.
  fs::path compiled_sample() {
    const fs::path image = dir_ / "S.DN";
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot stand in a function
    // that returns a path.
    EXPECT_EQ(run("compile " + quoted(write("s.page", sample_source)) + " " + quoted(image)).status,
              0);
    return image;
  }

  static constexpr const char* sample_source =
      "legend . 7 0\nlegend b 14 1 blink\ndefault .\n=== text\n┌─☺─┐\n│ ⌂ │ página\n"
      "=== colour\nbbb\n";
  fs::path dir_;
};

TEST_F(Dntool, CompileWritesHeaderAndTextPage) {
  const std::string bytes = file_bytes(compiled_sample());
  ASSERT_EQ(bytes.size(), 7u + 4000u);
  // The length is given because the header holds zero bytes, which would end a plain literal. Its
  // last two bytes are the size, low byte first: 0x0FA0 is 4000, or 80 x 25 cells of two bytes.
  EXPECT_EQ(bytes.substr(0, 7), std::string("\xFD\x00\xB8\x00\x00\xA0\x0F", 7));
  EXPECT_EQ(bytes.substr(7, 4), "\xDA\x9E\xC4\x9E");  // ┌ and ─ in blinking yellow on blue
}

TEST_F(Dntool, TextGivesBackTheSource) {
  const fs::path image = compiled_sample();
  const Result text = run("text " + quoted(image));
  ASSERT_EQ(text.status, 0);
  // Rows are padded to 80 characters, not bytes: the first has 5 and gets 75 blanks, the second
  // has 12 and gets 68.
  std::string expected =
      "┌─☺─┐" + std::string(75, ' ') + "\n│ ⌂ │ página" + std::string(68, ' ') + "\n";
  for (int row = 3; row <= 25; ++row)
    expected += std::string(80, ' ') + "\n";
  EXPECT_EQ(text.output, expected);

  const Result colour = run("text --colour " + quoted(image));
  ASSERT_EQ(colour.status, 0);
  // This must stop the test on a mismatch: substr on the next line throws if the output is shorter
  // than the text layer.
  ASSERT_EQ(colour.output.substr(0, expected.size()), expected);
  const std::string layer = colour.output.substr(expected.size());
  // After the 11 bytes of the heading each cell is two hexadecimal digits: three cells of legend
  // b, then the default 07. A row is 160 digits and a newline, hence 161.
  EXPECT_EQ(layer.substr(0, 11 + 8), "=== colour\n9E9E9E07");
  EXPECT_EQ(layer.size(), 11u + 25u * 161u);
}

TEST_F(Dntool, PngIs640By400) {
  const fs::path picture = dir_ / "s.png";
  ASSERT_EQ(run("png " + quoted(compiled_sample()) + " " + quoted(picture)).status, 0);
  png_image png{};
  // libpng wants the structure zeroed and its version set before the read begins. The pixels are
  // not read here, so png_image_free has to release what the read holds.
  png.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&png, picture.c_str()));
  EXPECT_EQ(png.width, 640u);
  EXPECT_EQ(png.height, 400u);
  png_image_free(&png);
}

TEST_F(Dntool, GraphicsPageCompilesToTheWholeMemory) {
  std::string raster(80 * 200, '\xFF');  // black
  raster[80] = '\x7F';                   // but pixel (0, 1), white: lit on the screen
  const fs::path image = dir_ / "M.DN";
  ASSERT_EQ(run("compile " + quoted(write("m.pbm", "P4\n640 200\n" + raster)) + " " + quoted(image))
                .status,
            0);
  const std::string bytes = file_bytes(image);
  ASSERT_EQ(bytes.size(), 7u + 16384u);
  EXPECT_EQ(bytes.substr(5, 2), std::string("\x00\x40", 2));
  // Odd lines start at 8192 in screen memory, after the 7 bytes of header. The bits are inverted
  // on the way: 0x7F becomes 0x80.
  EXPECT_EQ(bytes[7 + 8192], '\x80');
  EXPECT_EQ(run("png " + quoted(image) + " " + quoted(dir_ / "m.png")).status, 0);
  EXPECT_NE(run("text " + quoted(image)).status, 0);
}

TEST_F(Dntool, FailuresSayOneLine) {
  struct Case {
    const char* name;
    std::string arguments;
    std::string begins;
  };
  const fs::path bad =
      write("BAD.page", "legend . 7 0\ndefault .\n=== text\nprecio: 5€\n=== colour\n");
  const fs::path short_image =
      write("SHORT.DN", std::string("\xFD\x00\xB8\x00\x00\xA0\x0F", 7) + "ab");
  const fs::path fifo = dir_ / "FIFO.DN";
  // Nobody writes to this FIFO, so a plain open for reading would wait for ever; the tool has to
  // refuse it by its kind.
  EXPECT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const fs::path directory = dir_ / "DIR.page";
  fs::create_directory(directory);
  // The 11 bytes before the digits take the file just past the limit of 1048576.
  const fs::path huge = write("HUGE.pbm", "P1\n640 200\n" + std::string(1 << 20, '0'));
  const Case cases[] = {
      {"no_arguments", "", "dntool: usage:"},
      {"fifo_image", "text " + quoted(fifo), "dntool: " + fifo.string() + ": not a regular file"},
      {"device_image", "png /dev/zero " + quoted(dir_ / "x.png"),
       "dntool: /dev/zero: not a regular file"},
      {"directory_source", "compile " + quoted(directory) + " " + quoted(dir_ / "B.DN"),
       "dntool: " + directory.string() + ": a directory, not a file"},
      {"directory_image", "text " + quoted(dir_), "dntool: " + dir_.string() + ": a directory"},
      {"huge_source", "compile " + quoted(huge) + " " + quoted(dir_ / "B.DN"),
       "dntool: " + huge.string() + ": larger than 1048576 bytes"},
      {"unknown_command", "show x", "dntool: usage:"},
      {"bad_source", "compile " + quoted(bad) + " " + quoted(dir_ / "B.DN"),
       "dntool: " + bad.string() + ":4:10: U+20AC"},
      {"missing_source", "compile " + quoted(dir_ / "NONE.page") + " " + quoted(dir_ / "N.DN"),
       "dntool: " + (dir_ / "NONE.page").string() + ": cannot open"},
      {"short_image", "text " + quoted(short_image),
       "dntool: " + short_image.string() + ": the header says 4000"},
      {"short_image_png", "png " + quoted(short_image) + " " + quoted(dir_ / "x.png"),
       "dntool: " + short_image.string() + ": the header says 4000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Result result = run(c.arguments, true);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.output.substr(0, c.begins.size()), c.begins) << result.output;
    // Needed before the next check: with no output, find gives npos and size() - 1 wraps to the
    // same value, so the two would agree.
    ASSERT_FALSE(result.output.empty());
    EXPECT_EQ(result.output.find('\n'), result.output.size() - 1) << result.output;
  }
  // A command that fails must not leave an output file behind, not even an empty one.
  EXPECT_FALSE(fs::exists(dir_ / "B.DN"));
  EXPECT_FALSE(fs::exists(dir_ / "x.png"));
}

}  // namespace
