// Loading screen images through the console from a data root on disk, and
// the choice of that root.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include "console/data_root.hpp"
#include "console/headless/headless.hpp"
#include "console/regular_file.hpp"
#include "console/screen_image.hpp"
#include "console_test_support.hpp"

namespace radioexamen::console {
namespace {

namespace fs = std::filesystem;
using headless::HeadlessConsole;
using testing::error_of;

// A fresh directory, removed with everything in it at the end.
class TempDirectory {
 public:
  TempDirectory() {
    std::string pattern = (fs::temp_directory_path() / "radioexamen-console-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
  }
  ~TempDirectory() {
    std::error_code ec;
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

std::vector<std::uint8_t> pattern_bytes(std::size_t n, std::uint8_t seed) {
  std::vector<std::uint8_t> bytes(n);
  for (std::size_t i = 0; i < n; ++i)
    bytes[i] = static_cast<std::uint8_t>(seed + i * 7 + i / 251);
  return bytes;
}

int open_descriptors() {
  return static_cast<int>(std::distance(fs::directory_iterator("/proc/self/fd"), {}));
}

class LoadScreenImage : public ::testing::Test {
 protected:
  LoadScreenImage() : hc(root.path().string()) { fs::create_directory(root.path() / "TEORIA"); }

  void put(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(root.path() / "TEORIA" / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }
  // Loads, checking that no file is left open whatever happens.
  int load(std::string_view program_path) {
    const int before = open_descriptors();
    const int number = error_of([&] { hc.console().load_screen_image(program_path); });
    EXPECT_EQ(open_descriptors(), before) << "a file was left open";
    return number;
  }
  // Fills the whole screen memory with a known pattern.
  std::vector<std::uint8_t> fill_memory() {
    const auto bytes = pattern_bytes(screen_memory_bytes, 0x31);
    put("FILL.DN", encode_screen_image(bytes));
    EXPECT_EQ(load("TEORIA\\FILL.DN"), 0);
    return bytes;
  }
  const std::array<std::uint8_t, screen_memory_bytes>& memory() {
    return hc.console().screen().memory;
  }
  std::vector<std::uint8_t> memory_copy() { return {memory().begin(), memory().end()}; }

  TempDirectory root;
  HeadlessConsole hc;
};

TEST_F(LoadScreenImage, TextImageOf4000BytesFillsThePageAndLeavesTheRest) {
  const auto earlier = fill_memory();
  std::vector<std::uint8_t> page;
  for (int r = 1; r <= screen_rows; ++r)
    for (int c = 1; c <= screen_columns; ++c) {
      page.push_back(static_cast<std::uint8_t>('A' + (r + c) % 26));
      page.push_back(static_cast<std::uint8_t>(r));
    }
  put("RST1.DN", encode_screen_image(page));
  hc.console().set_colour(14, 1);
  hc.console().place_cursor(3, 4);

  EXPECT_EQ(load("TEORIA\\RST1.DN"), 0);
  EXPECT_EQ(hc.row(1).substr(0, 6), "CDEFGH");
  EXPECT_EQ(hc.row(25).substr(74), "WXYZAB");
  EXPECT_EQ(hc.attribute(25, 80), 25);
  const auto now = memory_copy();
  EXPECT_TRUE(std::equal(page.begin(), page.end(), now.begin()));
  EXPECT_TRUE(std::equal(now.begin() + 4000, now.end(), earlier.begin() + 4000));
  // A load moves no cursor and changes no colours.
  EXPECT_EQ(hc.console().screen().cursor.row, 3);
  EXPECT_EQ(hc.console().screen().cursor.column, 4);
  EXPECT_EQ(hc.console().screen().attribute(), 0x1E);
}

TEST_F(LoadScreenImage, ImageOf16384BytesFillsAllOfScreenMemory) {
  const auto bytes = pattern_bytes(screen_memory_bytes, 0x05);
  put("MAPA.DN", encode_screen_image(bytes));
  EXPECT_EQ(load("TEORIA\\MAPA.DN"), 0);
  EXPECT_EQ(memory_copy(), bytes);
}

TEST_F(LoadScreenImage, HeaderFieldsOtherThanTheLengthAreNotExamined) {
  fill_memory();
  const auto data = pattern_bytes(300, 0x77);
  auto image = encode_screen_image(data);
  image[0] = 0x00;                      // marker
  image[1] = 0x34, image[2] = 0x12;     // segment
  image[3] = 0x78, image[4] = 0x56;     // offset
  image.insert(image.end(), 50, 0xEE);  // bytes past 7 + L are ignored
  put("OTRO.DN", image);
  EXPECT_EQ(load("TEORIA\\OTRO.DN"), 0);
  const auto now = memory_copy();
  EXPECT_TRUE(std::equal(data.begin(), data.end(), now.begin()));
  EXPECT_NE(now[300], 0xEE);
}

TEST_F(LoadScreenImage, BytesPast16384AreDropped) {
  const auto data = pattern_bytes(0xFFFF, 0x09);
  put("LARGO.DN", encode_screen_image(data));
  EXPECT_EQ(load("TEORIA\\LARGO.DN"), 0);
  EXPECT_TRUE(std::equal(memory().begin(), memory().end(), data.begin()));
}

TEST_F(LoadScreenImage, ShortDataIsCopiedThenError54) {
  const auto earlier = fill_memory();
  const auto data = pattern_bytes(100, 0x60);
  auto image = encode_screen_image(data);
  image[5] = 4000 & 0xFF, image[6] = 4000 >> 8;  // claims 4000 bytes, holds 100
  put("CORTO.DN", image);
  EXPECT_EQ(load("TEORIA\\CORTO.DN"), error::bad_file_length);
  const auto now = memory_copy();
  EXPECT_TRUE(std::equal(data.begin(), data.end(), now.begin()));
  EXPECT_TRUE(std::equal(now.begin() + 100, now.end(), earlier.begin() + 100));
}

TEST_F(LoadScreenImage, FileShorterThanItsHeaderIsError54AndTouchesNothing) {
  const auto earlier = fill_memory();
  for (const std::size_t size : {0u, 3u, 5u, 6u}) {
    SCOPED_TRACE(size);
    put("TRES.DN", std::vector<std::uint8_t>(size, 0xFD));
    EXPECT_EQ(load("TEORIA\\TRES.DN"), error::bad_file_length);
    EXPECT_EQ(memory_copy(), earlier);
  }
}

TEST_F(LoadScreenImage, HostFailuresMapToTheirErrorNumbers) {
  const auto earlier = fill_memory();
  fs::create_directory(root.path() / "TEORIA" / "CARPETA.DN");
  struct Case {
    const char* path;
    int number;
  };
  const Case cases[] = {
      {"TEORIA\\NADA.DN", error::file_not_found}, {"TELEGRAF\\P8.DN", error::path_not_found},
      {"TEORIA\\CARPETA.DN", error::path_access}, {"..\\TEORIA\\FILL.DN", error::bad_file_name},
      {"TEORIA/FILL.DN", error::bad_file_name},   {"/etc/passwd", error::bad_file_name},
      {"TEORIA\\", error::bad_file_name},         {"", error::bad_file_name},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(load(c.path), c.number);
    EXPECT_EQ(memory_copy(), earlier);
  }
}

TEST_F(LoadScreenImage, WhatIsNotARegularFileIsError75AndNeverWaits) {
  const auto earlier = fill_memory();
  const fs::path dir = root.path() / "TEORIA";
  // A FIFO without a writer would block an ordinary open for ever.
  ASSERT_EQ(::mkfifo((dir / "TUBO.DN").c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", dir / "CEROS.DN");
  fs::create_symlink("/dev/null", dir / "NULO.DN");
  for (const char* path : {"TEORIA\\TUBO.DN", "TEORIA\\CEROS.DN", "TEORIA\\NULO.DN"}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(load(path), error::path_access);
    EXPECT_EQ(memory_copy(), earlier);
  }
}

// /dev/null's device through a node of the test's own, where the test may
// make one: watched for opens, /dev/null itself would count those of every
// process on the machine.
std::optional<fs::path> own_null_device(const fs::path& dir) {
  const fs::path node = dir / "nulo";
  if (::mknod(node.c_str(), S_IFCHR | 0600, makedev(1, 3)) != 0) return std::nullopt;
  return node;
}

// Opening a device has effects of its own (a serial port raises DTR and RTS,
// a terminal may become the controlling one), so what is not a regular file
// must be refused without being opened at all: inotify sees every open.
TEST_F(LoadScreenImage, WhatIsNotARegularFileIsNeverOpened) {
  const fs::path dir = root.path() / "TEORIA";
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(::grantpt(master), 0);
  ASSERT_EQ(::unlockpt(master), 0);
  const fs::path pty = ::ptsname(master);
  ASSERT_EQ(::mkfifo((dir / "TUBO.DN").c_str(), 0600), 0);
  fs::create_symlink(pty, dir / "PTY.DN");
  fs::create_symlink(dir / "TUBO.DN", dir / "ENLACE.DN");
  struct Case {
    const char* path;
    fs::path target;
  };
  std::vector<Case> cases = {{"TEORIA\\TUBO.DN", dir / "TUBO.DN"},
                             {"TEORIA\\ENLACE.DN", dir / "TUBO.DN"},
                             {"TEORIA\\PTY.DN", pty}};
  if (const auto null_node = own_null_device(root.path())) {
    fs::create_symlink(*null_node, dir / "NULO.DN");
    cases.push_back({"TEORIA\\NULO.DN", *null_node});
  }
  const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const int wd = ::inotify_add_watch(watch, c.target.c_str(), IN_OPEN);
    ASSERT_GE(wd, 0);
    EXPECT_EQ(load(c.path), error::path_access);
    char events[4096];
    EXPECT_LT(::read(watch, events, sizeof events), 0) << c.target << " was opened";
    ::inotify_rm_watch(watch, wd);
    while (::read(watch, events, sizeof events) > 0) {
    }
  }
  ::close(watch);

  // A session leader without a terminal that opened the pty would have taken
  // it as its controlling terminal.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::setsid();
    Screen screen;
    try {
      load_screen_image_file(screen, dir / "PTY.DN");
    } catch (const ConsoleError&) {
    }
    const int tty = ::open("/dev/tty", O_RDWR | O_NOCTTY);
    ::_exit(tty >= 0 ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the pty became a terminal";
  ::close(master);
}

// Any other file of a data folder (a table, the question bank) is read
// whole only when it is a regular file, and what is not one is never opened.
TEST_F(LoadScreenImage, OtherDataFilesAreReadOnlyWhenRegular) {
  const fs::path dir = root.path() / "TEORIA";
  put("TABLA.txt", {'a', '|', 'b', '\n'});
  ASSERT_EQ(::mkfifo((dir / "TUBO.txt").c_str(), 0600), 0);
  const auto null_node = own_null_device(root.path());
  fs::create_symlink(null_node.value_or("/dev/null"), dir / "NULO.txt");
  fs::create_directory(dir / "CARPETA.txt");
  EXPECT_EQ(read_regular_file(dir / "TABLA.txt"), "a|b\n");
  EXPECT_EQ(read_regular_file(dir / "TABLA.txt", 3), std::nullopt) << "larger than allowed";
  const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  ASSERT_GE(::inotify_add_watch(watch, (dir / "TUBO.txt").c_str(), IN_OPEN), 0);
  if (null_node) {
    ASSERT_GE(::inotify_add_watch(watch, null_node->c_str(), IN_OPEN), 0);
  }
  for (const char* name : {"TUBO.txt", "NULO.txt", "CARPETA.txt", "NADA.txt"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(read_regular_file(dir / name), std::nullopt);
  }
  char events[4096];
  EXPECT_LT(::read(watch, events, sizeof events), 0) << "a FIFO or a device was opened";
  ::close(watch);
}

TEST_F(LoadScreenImage, UnreadableFileIsError70) {
  if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
  put("CERRADO.DN", encode_screen_image(pattern_bytes(10, 1)));
  fs::permissions(root.path() / "TEORIA" / "CERRADO.DN", fs::perms::none);
  EXPECT_EQ(load("TEORIA\\CERRADO.DN"), error::permission_denied);
}

TEST_F(LoadScreenImage, ErrorsReachTheProgramsHandler) {
  testing::TestPoints points;
  int seen = 0;
  bool went_on = false;
  hc.run([&] {
    hc.console().install_error_handler(points([&] {
      seen = hc.console().error_number();
      hc.console().end_program();
    }));
    hc.console().load_screen_image("NADA\\RST9.DN");
    went_on = true;
  });
  EXPECT_EQ(seen, error::path_not_found);
  EXPECT_FALSE(went_on);
}

TEST(DataRootChoice, TakesTheFirstPlaceThatHoldsTheProgramsDirectory) {
  struct Case {
    const char* name;
    bool in_current, beside_executable, installed;
    const char* expected;  // "current", "beside" or "installed"
  };
  const Case cases[] = {
      {"all three", true, true, true, "current"},
      {"beside and installed", false, true, true, "beside"},
      {"installed only", false, false, true, "installed"},
      {"none", false, false, false, "current"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDirectory t;
    const auto current = t.path() / "work";
    const auto bin = t.path() / "build" / "bin";
    const auto beside = t.path() / "build" / "share" / "radioexamen";
    const auto installed = t.path() / "prefix" / "share" / "radioexamen";
    for (const auto& d : {current, bin, beside, installed})
      fs::create_directories(d);
    if (c.in_current) fs::create_directory(current / "TEORIA");
    if (c.beside_executable) fs::create_directory(beside / "TEORIA");
    if (c.installed) fs::create_directory(installed / "TEORIA");
    // The keyer's directory elsewhere must not count for the tutor.
    fs::create_directory(current / "TRANSMIS");

    const auto root = DataRoot::choose("TEORIA", current, bin, installed);
    const std::string expected = c.expected;
    const fs::path want = expected == "current"  ? current
                          : expected == "beside" ? beside
                                                 : installed;
    EXPECT_TRUE(fs::equivalent(root.path(), want)) << root.path();
    // Every path resolves under the chosen root.
    EXPECT_EQ(root.resolve("TEORIA\\RST1.DN"), root.path() / "TEORIA" / "RST1.DN");
  }
}

TEST(DataRootChoice, WithoutAnExecutableDirectorySkipsThatPlace) {
  TempDirectory t;
  const auto installed = t.path() / "share";
  fs::create_directories(installed / "TRANSMIS");
  EXPECT_EQ(DataRoot::choose("TRANSMIS", t.path(), std::nullopt, installed).path(), installed);
}

// What the programs name on stderr when they find no data: the places in
// the order they are tried, each once.
TEST(DataRootSearchPath, ListsThePlacesInOrderEachOnce) {
  EXPECT_EQ(
      DataRoot::search_path("/home/u", fs::path("/opt/kit/bin"), "/usr/share/radioexamen"),
      (std::vector<fs::path>{"/home/u", "/opt/kit/share/radioexamen", "/usr/share/radioexamen"}));
  // /usr/bin/tutor looks beside itself where the package put its data.
  EXPECT_EQ(DataRoot::search_path("/", fs::path("/usr/bin"), "/usr/share/radioexamen"),
            (std::vector<fs::path>{"/", "/usr/share/radioexamen"}));
  EXPECT_EQ(DataRoot::search_path("/w", std::nullopt, "/usr/share/radioexamen"),
            (std::vector<fs::path>{"/w", "/usr/share/radioexamen"}));
}

TEST(DataRootHolds, OnlyADirectoryOfThatName) {
  TempDirectory t;
  fs::create_directory(t.path() / "TEORIA");
  std::ofstream(t.path() / "TRANSMIS") << "not a directory";
  const DataRoot root(t.path());
  EXPECT_TRUE(root.holds("TEORIA"));
  EXPECT_FALSE(root.holds("TRANSMIS"));
  EXPECT_FALSE(root.holds("TELEGRAF"));
}

}  // namespace
}  // namespace radioexamen::console
