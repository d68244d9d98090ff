// The state file: what is saved comes back, a file that cannot be used is kept
// aside byte for byte and never overwritten, a directory that cannot be
// written or a second instance runs without saving, and a writer killed at
// any moment leaves the old file or the new one.

#include "progress/state_file.hpp"
#include "progress/fields.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using radioexamen::progress::state_directory;
using radioexamen::progress::StateFile;
using Lines = std::vector<std::string>;

// Tables and expected files spell version 2 out in their header lines, with 1 as the older version
// and 3 as the newer. A change here needs those strings changed too.
constexpr int kVersion = 2;

// Returns void because gtest's fatal assertions need it. A failed assertion leaves this helper,
// not the test that called it.
void write_bytes(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  ASSERT_TRUE(out.good()) << path;
}

// The length comes from `file_size`, which throws when there is nothing at `path`, so a missing
// file ends the test with an exception. Sizing the buffer first also lets NUL bytes through
// unharmed.
std::string read_bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::string bytes(fs::file_size(path), '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return bytes;
}

// What is at `path`, without following a link: its kind and, for a file,
// its bytes; for a link, its target; for a directory, its entries.
std::string describe(const fs::path& path) {
  // `status` would look through a link and report its target, so a link to a good file would look
  // like a plain file and the link rows could not be told apart.
  const fs::file_status status = fs::symlink_status(path);
  switch (status.type()) {
    case fs::file_type::not_found:
      return "nothing";
    case fs::file_type::symlink:
      return "link to " + fs::read_symlink(path).string();
    case fs::file_type::fifo:
      return "fifo";
    // Names only, in whatever order the iterator gives them: a directory holding `dentro` becomes
    // "directory: dentro".
    case fs::file_type::directory: {
      std::string entries = "directory:";
      for (const fs::directory_entry& entry : fs::directory_iterator(path))
        entries += " " + entry.path().filename().string();
      return entries;
    }
    case fs::file_type::regular:
      return "file " + read_bytes(path);
    default:
      return "other";
  }
}

// The names in `directory` that begin with `prefix`.
std::vector<std::string> entries_starting(const fs::path& directory, const std::string& prefix) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(directory)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with(prefix)) names.push_back(name);
  }
  // Directory order is unspecified; sorting makes the result repeatable for callers that index it
  // or compare it.
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> kept_aside(const fs::path& directory) {
  return entries_starting(directory, "examen.txt.apartado-");
}

// `dir_` is named but not created here, so a test can watch `StateFile` create it. Tests that
// plant a file first must call `create_directories` themselves.
class StateFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // `mkdtemp` overwrites the six X's in place, hence a writable string; afterwards `pattern`
    // holds the real directory name.
    std::string pattern = (fs::temp_directory_path() / "progress-test-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    dir_ = root_ / "state";
  }
  void TearDown() override {
    // The read-only row takes the write permission off `dir_`, and without it the entries inside
    // could not be deleted. The error is dropped because `dir_` may not exist in some tests.
    std::error_code ignored;
    fs::permissions(dir_, fs::perms::owner_all, ignored);
    fs::remove_all(root_, ignored);
  }
  fs::path file() const { return dir_ / "examen.txt"; }

  fs::path root_;
  fs::path dir_;
};

// The awkward but legal lines: an empty one, a tab, UTF-8 letters, and a bare "fin", which must
// not be taken for the closing line because it carries no count.
const Lines kSample = {"pregunta 12 bien 3 mal 1", "", "nota\tcon tabulador", "canal 1 ñandú",
                       "fin"};

TEST_F(StateFileTest, SavedLinesComeBackInTheDocumentedFormat) {
  {
    // The inner scope ends this instance, and with it its lock, before `again` opens the same file
    // below; otherwise `again` would be a second instance.
    StateFile state("examen", kVersion, dir_);
    EXPECT_TRUE(state.can_save());
    EXPECT_EQ(state.notice(), "");
    EXPECT_TRUE(state.lines().empty());
    EXPECT_EQ(state.found_version(), 0);
    EXPECT_EQ(state.path(), file());
    ASSERT_TRUE(state.save(kSample));
    EXPECT_EQ(state.lines(), kSample);
  }
  // The closing count covers the header and the lines but not itself: 1 header + 5 sample lines =
  // "fin 6".
  EXPECT_EQ(read_bytes(file()),
            "radioexamen-examen 2\n"
            "pregunta 12 bien 3 mal 1\n"
            "\n"
            "nota\tcon tabulador\n"
            "canal 1 ñandú\n"
            "fin\n"
            "fin 6\n");
  // The directory is created for its owner alone, mode 0700.
  EXPECT_EQ(fs::status(dir_).permissions() & fs::perms::all, fs::perms::owner_all);

  StateFile again("examen", kVersion, dir_);
  EXPECT_EQ(again.lines(), kSample);
  EXPECT_EQ(again.found_version(), kVersion);
  EXPECT_EQ(again.notice(), "");
  ASSERT_TRUE(again.save({}));
  // With no lines just the header is counted, hence "fin 1".
  EXPECT_EQ(read_bytes(file()), "radioexamen-examen 2\nfin 1\n");
  // The dot at the end of the prefix leaves out `examen.txt` itself, so this finds both kept-aside
  // files and temporary ones.
  EXPECT_TRUE(entries_starting(dir_, "examen.txt.").empty());
}

// An old file is not an error and is not converted: the caller gets the lines plus
// `found_version`, and must interpret them by that version.
TEST_F(StateFileTest, AnOlderVersionIsHandedOverAsItIs) {
  fs::create_directories(dir_);
  write_bytes(file(), "radioexamen-examen 1\nvieja linea\nfin 2\n");
  StateFile state("examen", kVersion, dir_);
  EXPECT_EQ(state.lines(), Lines{"vieja linea"});
  EXPECT_EQ(state.found_version(), 1);
  EXPECT_EQ(state.notice(), "");
  EXPECT_TRUE(kept_aside(dir_).empty());
}

// One kind of unusable entry. `make` has to create it at exactly the path it is given, and `name`
// becomes part of the test's name, so it may hold only letters, digits and underscores.
struct BadFile {
  const char* name;
  std::function<void(const fs::path&)> make;
  const char* reason;  // part of the notice
  // Root passes file permission checks, so a row that relies on them has to be skipped for root.
  bool needs_unprivileged = false;
};

// gtest finds this by argument lookup and uses it to print the parameter; without it the struct
// would be shown as raw bytes.
void PrintTo(const BadFile& bad, std::ostream* out) {
  *out << bad.name;
}

// The lambda holds its own copy of the bytes, since the table outlives the argument. Taking a
// `std::string` keeps embedded NULs, provided the caller gives the length.
std::function<void(const fs::path&)> with_bytes(std::string bytes) {
  return [bytes](const fs::path& path) { write_bytes(path, bytes); };
}

// The counts follow the header-included rule: a header and "una" make 2, so "fin 3" claims too
// many, while a header, "una" and "dos" make 3, so "fin 2" claims too few. The explicit 31 in the
// NUL row is 21 header bytes + 4 for the line + 6 for the closing line; without it the string
// would stop at the NUL.
const BadFile kBadFiles[] = {
    {"empty", with_bytes(""), "vacío"},
    {"garbage",
     with_bytes(std::string("\x7F"
                            "ELF\x02\x01\x01\0\0\xFF\xFE",
                            12)),
     "formato"},
    {"no_fin_line", with_bytes("radioexamen-examen 2\nuna\ndos\n"), "cortado"},
    {"no_final_newline", with_bytes("radioexamen-examen 2\nuna\nfin 2"), "cortado"},
    {"fin_counts_too_many", with_bytes("radioexamen-examen 2\nuna\nfin 3\n"), "cortado"},
    {"fin_counts_too_few", with_bytes("radioexamen-examen 2\nuna\ndos\nfin 2\n"), "cortado"},
    {"lines_after_fin", with_bytes("radioexamen-examen 2\nuna\nfin 2\notra\n"), "formato"},
    {"newer_version", with_bytes("radioexamen-examen 3\nuna\nfin 2\n"), "más nueva"},
    {"other_program", with_bytes("radioexamen-escucha 2\nuna\nfin 2\n"), "otro programa"},
    {"version_not_a_number", with_bytes("radioexamen-examen dos\nfin 1\n"), "formato"},
    {"version_zero_padded", with_bytes("radioexamen-examen 02\nfin 1\n"), "formato"},
    {"version_zero", with_bytes("radioexamen-examen 0\nfin 1\n"), "formato"},
    {"invalid_utf8", with_bytes("radioexamen-examen 2\nca\xF1on\nfin 2\n"), "formato"},
    {"nul_byte", with_bytes(std::string("radioexamen-examen 2\na\0b\nfin 2\n", 31)), "formato"},
    {"crlf_lines", with_bytes("radioexamen-examen 2\r\nuna\r\nfin 2\r\n"), "formato"},
    {"oversize",
     [](const fs::path& path) {
       write_bytes(path, "radioexamen-examen 2\n");
       // Growing the file fills it with zeros, up to one byte over 16 MiB. The zeros would also
       // fail as format, so the expected reason requires size to be judged first.
       fs::resize_file(path, 16 * 1024 * 1024 + 1);
     },
     "demasiado grande"},
    {"directory",
     [](const fs::path& path) {
       fs::create_directory(path);
       // An entry inside lets `describe` show that the directory was moved with its contents, not
       // replaced by an empty one.
       write_bytes(path / "dentro", "algo");
     },
     "no es un archivo normal"},
    {"fifo", [](const fs::path& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); },
     "no es un archivo normal"},
    {"link_to_dev_null", [](const fs::path& path) { fs::create_symlink("/dev/null", path); },
     "enlace simbólico"},
    // Even one to a good file: a save would replace the link, not its target.
    {"link_to_a_good_file",
     [](const fs::path& path) {
       // Two levels above the file is `root_`, so the target lies outside the state directory and
       // the link reaches it through "..".
       write_bytes(path.parent_path().parent_path() / "otro.txt",
                   "radioexamen-examen 2\nuna\nfin 2\n");
       fs::create_symlink("../otro.txt", path);
     },
     "enlace simbólico"},
    {"dangling_link", [](const fs::path& path) { fs::create_symlink("no-existe", path); },
     "enlace simbólico"},
    {"unreadable",
     [](const fs::path& path) {
       write_bytes(path, "radioexamen-examen 2\nuna\nfin 2\n");
       // The permissions go last, since the file could not be written after them.
       fs::permissions(path, fs::perms::none);
     },
     "permiso", true},
};

// The fixture already derives from `Test`, so the parameter comes through `WithParamInterface`;
// `TestWithParam` would bring in a second `Test` base.
class BadFileTest : public StateFileTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadFileTest, IsKeptAsideByteForByteAndTheProgramStartsAfresh) {
  const BadFile& bad = GetParam();
  if (bad.needs_unprivileged && ::geteuid() == 0) GTEST_SKIP() << "root reads any file";
  fs::create_directories(dir_);
  bad.make(file());
  // Must be taken before the `StateFile` is built, because its constructor is what moves the entry
  // away.
  const std::string before = describe(file());

  StateFile state("examen", kVersion, dir_);
  EXPECT_TRUE(state.lines().empty());
  EXPECT_EQ(state.found_version(), 0);
  EXPECT_TRUE(state.can_save());
  const std::vector<std::string> aside = kept_aside(dir_);
  // `ASSERT`, because `aside[0]` is used from here on.
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_TRUE(aside[0].starts_with("examen.txt.apartado-2")) << aside[0];
  EXPECT_EQ(describe(dir_ / aside[0]), before);
  EXPECT_EQ(describe(file()), "nothing");
  EXPECT_NE(state.notice().find(bad.reason), std::string::npos) << state.notice();
  EXPECT_NE(state.notice().find("se ha apartado como " + aside[0] + " y se empieza de nuevo"),
            std::string::npos)
      << state.notice();

  // After a rejected file saving still works: it writes a new file, clears the notice and leaves
  // the kept-aside entry alone.
  ASSERT_TRUE(state.save({"nuevo"}));
  EXPECT_EQ(state.notice(), "");
  EXPECT_EQ(describe(dir_ / aside[0]), before);
  // `state` still holds the lock here, so this temporary is a second instance: it can read the
  // saved line but could not save.
  EXPECT_EQ(StateFile("examen", kVersion, dir_).lines(), Lines{"nuevo"});
}

INSTANTIATE_TEST_SUITE_P(Kinds, BadFileTest, ::testing::ValuesIn(kBadFiles),
                         [](const auto& info) { return std::string(info.param.name); });

// A file cut at any byte is never read as a shorter progress.
TEST_F(StateFileTest, AFileCutAtAnyByteIsReadWholeOrKeptAside) {
  // Contains lines that resemble the closing one, "fin" and "b 2 3", so that a cut just after them
  // is a tempting false end.
  const Lines good = {"a 1", "fin", "b 2 3", "", "c"};
  std::string bytes;
  {
    StateFile state("examen", kVersion, dir_);
    ASSERT_TRUE(state.save(good));
    bytes = read_bytes(file());
  }
  // Runs from an empty file to one lacking its last byte; the whole file is left out.
  for (std::size_t size = 0; size < bytes.size(); ++size) {
    SCOPED_TRACE("cut at " + std::to_string(size));
    // A fresh directory for each cut, so that exactly one kept-aside file can be expected.
    const fs::path dir = root_ / ("cut-" + std::to_string(size));
    fs::create_directories(dir);
    write_bytes(dir / "examen.txt", bytes.substr(0, size));
    StateFile state("examen", kVersion, dir);
    // Any lines at all must be the full list. No lines means the cut was noticed, and then the
    // bytes must be found kept aside.
    if (!state.lines().empty()) {
      EXPECT_EQ(state.lines(), good);
      continue;
    }
    const std::vector<std::string> aside = kept_aside(dir);
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(read_bytes(dir / aside[0]), bytes.substr(0, size));
  }
}

TEST_F(StateFileTest, AKeptAsideFileIsNeverReplacedByAnother) {
  fs::create_directories(dir_);
  const std::string contents[] = {"primero\n", "segundo\n", "tercero\n"};
  // Each round ends its instance, freeing the lock; the next one could not move its bad file
  // without it.
  for (const std::string& bytes : contents) {
    write_bytes(file(), bytes);
    StateFile state("examen", kVersion, dir_);
    EXPECT_TRUE(state.can_save());
  }
  std::vector<std::string> found;
  for (const std::string& name : kept_aside(dir_))
    found.push_back(read_bytes(dir_ / name));
  // The order of the kept-aside names need not be the order of creation. Sorting the contents
  // works because `contents` is already alphabetical.
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, std::vector<std::string>(std::begin(contents), std::end(contents)));
}

// The file is well formed as far as `StateFile` can tell; only the program knows that the line
// makes no sense. `reject` then gives the same outcome as a bad file found on opening, with the
// caller's reason in the notice.
TEST_F(StateFileTest, TheProgramsOwnRejectionKeepsTheFileAside) {
  fs::create_directories(dir_);
  const std::string bytes = "radioexamen-examen 2\npregunta sin numero\nfin 2\n";
  write_bytes(file(), bytes);
  StateFile state("examen", kVersion, dir_);
  ASSERT_EQ(state.lines(), Lines{"pregunta sin numero"});
  state.reject("una pregunta no existe");
  EXPECT_TRUE(state.lines().empty());
  EXPECT_EQ(state.found_version(), 0);
  const std::vector<std::string> aside = kept_aside(dir_);
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(read_bytes(dir_ / aside[0]), bytes);
  EXPECT_NE(state.notice().find("una pregunta no existe"), std::string::npos) << state.notice();
  EXPECT_NE(state.notice().find(aside[0]), std::string::npos) << state.notice();
  EXPECT_TRUE(state.save({"limpio"}));
}

struct UnusableDirectory {
  const char* name;
  // Makes the unusable place under `root` and returns the directory to use.
  std::function<fs::path(const fs::path&)> make;
  bool needs_unprivileged = false;
};

void PrintTo(const UnusableDirectory& row, std::ostream* out) {
  *out << row.name;
}

// Two rows where the directory cannot be created because a file is in the way, and one where it
// exists but nothing can be created in it.
const UnusableDirectory kUnusableDirectories[] = {
    {"is_a_file",
     [](const fs::path& root) {
       write_bytes(root / "state", "no soy una carpeta");
       return root / "state";
     }},
    {"parent_is_a_file",
     [](const fs::path& root) {
       write_bytes(root / "state", "no soy una carpeta");
       return root / "state" / "radioexamen";
     }},
    {"read_only",
     [](const fs::path& root) {
       fs::create_directories(root / "state");
       write_bytes(root / "state" / "examen.txt", "radioexamen-examen 2\nguardado\nfin 2\n");
       // Read and search permission remain, so the directory can still be listed and its file
       // opened; only creating, renaming and deleting entries fail. It comes after the file has
       // been planted.
       fs::permissions(root / "state", fs::perms::owner_read | fs::perms::owner_exec);
       return root / "state";
     },
     true},
};

class UnusableDirectoryTest : public StateFileTest,
                              public ::testing::WithParamInterface<UnusableDirectory> {};

TEST_P(UnusableDirectoryTest, TheProgramRunsWithoutSavingAndTouchesNothing) {
  if (GetParam().needs_unprivileged && ::geteuid() == 0)
    GTEST_SKIP() << "root writes any directory";
  const fs::path dir = GetParam().make(root_);
  // Describes `state` rather than `dir`, since in the parent row `dir` lies beneath a regular
  // file.
  const std::string before = describe(root_ / "state");

  StateFile state("examen", kVersion, dir);
  EXPECT_FALSE(state.can_save());
  EXPECT_NE(state.notice().find("No se puede guardar su progreso"), std::string::npos)
      << state.notice();
  EXPECT_FALSE(state.save({"algo"}));
  EXPECT_EQ(describe(root_ / "state"), before);
}

INSTANTIATE_TEST_SUITE_P(Kinds, UnusableDirectoryTest, ::testing::ValuesIn(kUnusableDirectories),
                         [](const auto& info) { return std::string(info.param.name); });

// Both instances live in one process, so the lock must conflict between instances and not merely
// between processes.
TEST_F(StateFileTest, ASecondInstanceReadsButDoesNotSave) {
  StateFile first("examen", kVersion, dir_);
  ASSERT_TRUE(first.save({"primera"}));
  const std::string saved = read_bytes(file());
  {
    StateFile second("examen", kVersion, dir_);
    EXPECT_FALSE(second.can_save());
    EXPECT_EQ(second.lines(), Lines{"primera"});
    EXPECT_NE(second.notice().find("ya está abierto"), std::string::npos) << second.notice();
    EXPECT_FALSE(second.save({"segunda"}));
    EXPECT_EQ(read_bytes(file()), saved);
    // Another program's lock is its own.
    EXPECT_TRUE(StateFile("escucha", kVersion, dir_).can_save());
  }
  // The second instance coming and going must not have released the first one's lock.
  ASSERT_TRUE(first.save({"tercera"}));
}

TEST_F(StateFileTest, TheLockIsFreedWhenTheInstanceEnds) {
  { StateFile first("examen", kVersion, dir_); }
  StateFile next("examen", kVersion, dir_);
  EXPECT_TRUE(next.can_save());
  EXPECT_EQ(next.notice(), "");
}

// Leftover temporary files belong to the lock holder: a killed writer's are
// removed at the next start, but a second instance must not remove the
// first one's save in flight, nor move a bad file the first one may own.
TEST_F(StateFileTest, OnlyTheLockHolderTidiesTheDirectory) {
  fs::create_directories(dir_);
  write_bytes(file(), "radioexamen-examen 2\nbueno\nfin 2\n");
  // Stands for a killed writer's temporary file: cut off in the middle of a line.
  write_bytes(dir_ / "examen.txt.nuevo-123-0000abcd", "radioexamen-examen 2\nmed");
  write_bytes(dir_ / "escucha.txt.nuevo-123-0000abcd", "de otro programa");
  {
    StateFile holder("examen", kVersion, dir_);
    EXPECT_EQ(holder.lines(), Lines{"bueno"});
    EXPECT_TRUE(entries_starting(dir_, "examen.txt.nuevo-").empty());
    EXPECT_EQ(entries_starting(dir_, "escucha.txt.nuevo-").size(), 1u);

    // Planted after `holder` has done its tidying, so these two stand for a save in flight and a
    // bad file that only the holder may touch.
    write_bytes(dir_ / "examen.txt.nuevo-456-0000abcd", "en curso");
    write_bytes(file(), "basura");
    StateFile second("examen", kVersion, dir_);
    EXPECT_TRUE(second.lines().empty());
    // The second instance reports that it could not read the file, but leaves it where it is.
    EXPECT_NE(second.notice().find("no se pudo leer"), std::string::npos) << second.notice();
    EXPECT_EQ(read_bytes(file()), "basura");
    EXPECT_TRUE(kept_aside(dir_).empty());
    EXPECT_EQ(entries_starting(dir_, "examen.txt.nuevo-").size(), 1u);
  }
}

TEST_F(StateFileTest, ALineThatWouldBreakTheFormatIsRefused) {
  // "fin 2" and "fin " would pass for a closing line, whereas the bare "fin" of `kSample` is
  // accepted. The others hold a line break, a carriage return, a NUL, a control character or
  // invalid UTF-8.
  const std::string bad_lines[] = {
      "fin 2",          "fin ",    "dos\nlineas", "retorno\r", std::string("a\0b", 3),
      "escape \x1B[2J", "ca\xF1on"};
  StateFile state("examen", kVersion, dir_);
  ASSERT_TRUE(state.save({"bueno"}));
  const std::string saved = read_bytes(file());
  for (const std::string& line : bad_lines) {
    SCOPED_TRACE(line);
    // The bad line comes after a good one, so a save that checked while writing in place would
    // show up as a changed file.
    EXPECT_FALSE(state.save({"otra", line}));
    EXPECT_NE(state.notice().find("no se pudo guardar"), std::string::npos) << state.notice();
    EXPECT_EQ(read_bytes(file()), saved);
    // After a refused save `lines()` still matches what is on disk, not what was offered.
    EXPECT_EQ(state.lines(), Lines{"bueno"});
  }
  EXPECT_TRUE(entries_starting(dir_, "examen.txt.nuevo-").empty());
}

// Runs `body` in a child process and returns its exit status.
int in_child(const std::function<int()>& body) {
  const pid_t child = ::fork();
  // `_exit` skips the exit handlers and stream flushing inherited from the parent, so the child
  // does not repeat gtest's output or cleanup.
  if (child == 0) ::_exit(body());
  int status = 0;
  ::waitpid(child, &status, 0);
  // Death by signal becomes 128 + its number, as in a shell: SIGKILL, 9, gives 137. It thus cannot
  // pass for success.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// A write that fails half-way (here the file size limit, as a full disk
// would) leaves the old file and no temporary one.
TEST_F(StateFileTest, AFailedSaveLeavesTheOldFile) {
  {
    StateFile state("examen", kVersion, dir_);
    ASSERT_TRUE(state.save({"anterior"}));
  }
  const std::string saved = read_bytes(file());
  // In a child because the limit applies to the whole process and a lowered hard limit cannot be
  // raised again without privileges. The codes 10 to 13 tell which step failed.
  const int status = in_child([this] {
    StateFile state("examen", kVersion, dir_);
    ::signal(SIGXFSZ, SIG_IGN);
    // With SIGXFSZ ignored, going over the limit makes the write fail with an error instead of
    // killing the process.
    const rlimit limit{4096, 4096};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 10;
    // 1000 lines of 80 characters and a newline are 81,000 bytes, far beyond the 4096 allowed.
    if (state.save(Lines(1000, std::string(80, 'x')))) return 11;
    if (state.notice().find("no se pudo guardar") == std::string::npos) return 12;
    if (state.lines() != Lines{"anterior"}) return 13;
    return 0;
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(read_bytes(file()), saved);
  EXPECT_TRUE(entries_starting(dir_, "examen.txt.nuevo-").empty());
}

// A writer killed at any point of its save leaves one of the two contents it
// alternates between, whole. The kills land anywhere within two saves, as
// long as this machine takes for one; over the rounds some land in the write
// itself (a writer that truncates the file in place fails here).
TEST_F(StateFileTest, AWriterKilledAtAnyMomentLeavesAWholeFile) {
  // About 300 kB each, differing in letter, line length and line count, so a mixture of the two
  // equals neither.
  const Lines contents[] = {Lines(3000, std::string(99, 'a')), Lines(2000, std::string(150, 'b'))};
  std::chrono::microseconds save_time{};
  {
    StateFile state("examen", kVersion, dir_);
    const auto start = std::chrono::steady_clock::now();
    // Saved in this order so that `contents[0]` is on disk when the children start; their loop
    // begins with `contents[1]`, and so with a change.
    ASSERT_TRUE(state.save(contents[1]));
    ASSERT_TRUE(state.save(contents[0]));
    save_time = std::chrono::duration_cast<std::chrono::microseconds>(
                    std::chrono::steady_clock::now() - start) /
                2;
  }
  // The fixed seed repeats the engine's sequence, but the delays still scale with the measured
  // save time.
  std::mt19937 random(20270103);
  std::uniform_int_distribution<long> delay_us(0, 2 * save_time.count());
  for (int round = 0; round < 60; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    // The child sends a byte once its `StateFile` is open, so the delay is counted from the start
    // of the saving loop and not from the fork.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    if (child == 0) {
      ::close(ready[0]);
      StateFile state("examen", kVersion, dir_);
      (void)!::write(ready[1], "x", 1);
      for (unsigned n = 1;; ++n)
        state.save(contents[n % 2]);
    }
    ::close(ready[1]);
    // If the child dies early the read returns 0 instead of blocking, because the parent has
    // closed its own write end.
    char byte;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ::close(ready[0]);
    ::usleep(static_cast<useconds_t>(delay_us(random)));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);

    // The kernel dropped the child's lock when it died, and `waitpid` makes sure that has
    // happened. This instance ends with the round, so the next child is not locked out.
    StateFile state("examen", kVersion, dir_);
    ASSERT_TRUE(state.can_save()) << state.notice();
    ASSERT_EQ(state.notice(), "");
    // Plain `==` inside `ASSERT_TRUE` keeps a failure from printing thousands of lines.
    ASSERT_TRUE(state.lines() == contents[0] || state.lines() == contents[1]);
    // Opening `state` has already removed whatever temporary file the killed writer left.
    EXPECT_TRUE(entries_starting(dir_, "examen.txt.nuevo-").empty());
  }
}

// `nullopt` means the variable is unset and "" that it is set but empty. An empty `expected` means
// no directory can be named.
struct DirectoryCase {
  const char* name;
  std::optional<std::string> state_home;
  std::optional<std::string> home;
  std::string expected;
};

void PrintTo(const DirectoryCase& row, std::ostream* out) {
  *out << row.name;
}

// An absolute XDG_STATE_HOME wins; a relative or empty one falls back to HOME, which must itself
// be absolute.
const DirectoryCase kDirectoryCases[] = {
    {"state_home", "/var/estado", "/home/ana", "/var/estado/radioexamen"},
    {"relative_state_home_ignored", "estado", "/home/ana", "/home/ana/.local/state/radioexamen"},
    {"empty_state_home_ignored", "", "/home/ana", "/home/ana/.local/state/radioexamen"},
    {"unset_state_home", std::nullopt, "/home/ana", "/home/ana/.local/state/radioexamen"},
    {"no_home", std::nullopt, std::nullopt, ""},
    {"relative_home", std::nullopt, "ana", ""},
};

// The environment belongs to the whole process, so both variables are put back after each case,
// including the state of being unset.
class StateDirectoryTest : public ::testing::TestWithParam<DirectoryCase> {
 protected:
  void SetUp() override {
    for (const char* name : {"XDG_STATE_HOME", "HOME"}) {
      // Copied into a string at once, since a later `setenv` may invalidate the pointer.
      const char* value = std::getenv(name);
      saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
  }
  void TearDown() override {
    for (const auto& [name, value] : saved_)
      set(name.c_str(), value);
  }
  static void set(const char* name, const std::optional<std::string>& value) {
    if (value)
      ::setenv(name, value->c_str(), 1);
    else
      ::unsetenv(name);
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_P(StateDirectoryTest, FollowsTheXdgRules) {
  set("XDG_STATE_HOME", GetParam().state_home);
  set("HOME", GetParam().home);
  EXPECT_EQ(state_directory(), fs::path(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Cases, StateDirectoryTest, ::testing::ValuesIn(kDirectoryCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Without a directory to keep it in, the program runs without saving.
TEST_F(StateFileTest, NoDirectoryMeansNoSaving) {
  // The empty path is what `state_directory` returns when there is no usable HOME.
  StateFile state("examen", kVersion, fs::path());
  EXPECT_FALSE(state.can_save());
  EXPECT_NE(state.notice().find("No se puede guardar su progreso"), std::string::npos);
  EXPECT_FALSE(state.save({"algo"}));
}

// The programs' own lines: a number is all digits and inside its limits,
// so a damaged line is refused rather than read as something else.
TEST(Fields, WholeNumbersOnlyAndWithinTheirLimits) {
  using radioexamen::progress::whole_number;
  EXPECT_EQ(whole_number("42"), 42);
  EXPECT_EQ(whole_number("0"), 0);
  // A minus sign is accepted only when the limits allow negative values; with the default ones
  // "-1" is refused below.
  EXPECT_EQ(whole_number("-3", -5, 5), -3);
  for (const char* bad : {"", "-1", "4x", " 4", "4 ", "+4", "99999999999"})
    EXPECT_EQ(whole_number(bad), std::nullopt) << bad;
  // The upper limit is inclusive: 50 passes for 1 to 50, 51 does not.
  EXPECT_EQ(whole_number("50", 1, 50), 50);
  EXPECT_EQ(whole_number("51", 1, 50), std::nullopt);
  // Runs of spaces and tabs count as one separator, and those at either end yield no empty words.
  EXPECT_EQ(radioexamen::progress::words_of("  koch   5\t7 "),
            (std::vector<std::string>{"koch", "5", "7"}));
}

}  // namespace
