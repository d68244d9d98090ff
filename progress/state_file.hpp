#pragma once
// The progress a program keeps between runs (examen, escucha; the tutor and
// the keyer write nothing): one state file per program, in
// $XDG_STATE_HOME/radioexamen/ (~/.local/state/radioexamen/ when unset).
//
// The file is text, line by line, in UTF-8:
//
//   radioexamen-examen 1          <- program and the version of its format
//   ...the program's own lines...
//   fin 42                        <- how many lines came before: a cut file is seen
//
// The count includes the first line; no program line begins with "fin ".
// progress/README.md has the whole format.
//
// Rules the library keeps for every program:
// - Saving writes a new file beside the old one, fsync()s it, rename()s it
//   over and fsync()s the directory: a crash, kill -9 or a power cut leaves
//   the old file or the new one, never half of one.
// - A file that cannot be used (cut short, garbage, a newer version, not
//   readable, not a regular file) is never overwritten: it is renamed aside as
//   "NAME.txt.apartado-YYYYMMDD-HHMMSS" and the program starts afresh, with a
//   notice saying so in Spanish.
// - A directory that cannot be written: the program runs without saving and
//   says so once; what it has in memory is kept.
// - A second instance of the same program finds the lock (flock() on a lock
//   file of its own beside the state file, since the state file's inode is
//   replaced on every save) and runs without saving, saying so.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace radioexamen::progress {

// $XDG_STATE_HOME/radioexamen, or $HOME/.local/state/radioexamen (XDG Base
// Directory: a relative XDG_STATE_HOME is ignored).
std::filesystem::path state_directory();

class StateFile {
 public:
  // Takes the lock and reads `directory`/`program`.txt (the directory is made
  // when missing). `version` is the program's format version: a file of a
  // higher version is kept aside, one of a lower version is handed over as it
  // is for the program to convert.
  StateFile(std::string_view program, int version,
            std::filesystem::path directory = state_directory());
  ~StateFile();
  StateFile(const StateFile&) = delete;
  StateFile& operator=(const StateFile&) = delete;

  // The program's lines as last saved (header and "fin" line removed); empty
  // on a fresh start.
  const std::vector<std::string>& lines() const { return lines_; }
  // The version the lines were written in (0 on a fresh start).
  int found_version() const { return found_version_; }

  // What the user must be told, in Spanish UTF-8 (a file kept aside and its
  // new name, the state that cannot be saved and why); empty when all is well.
  // A program shows it once at start, and again after a failed save(); a
  // save() that succeeds clears it.
  const std::string& notice() const { return notice_; }

  // False when the lock is held by another instance or the directory cannot
  // be written; save() then does nothing and returns false.
  bool can_save() const { return can_save_; }

  // The program found the lines unusable (its own parse failed): the file is
  // kept aside as above, lines() is emptied and the notice says so.
  void reject(std::string_view why);

  // Replaces the file with `lines` atomically. On failure returns false, sets
  // the notice and leaves the old file as it was. A line holds UTF-8 text
  // without control characters (a tab is allowed) and never begins with
  // "fin ": such a line is refused, as the file could not be told apart
  // from a cut one.
  bool save(const std::vector<std::string>& lines);

  const std::filesystem::path& path() const { return path_; }

 private:
  std::string program_;
  int version_;
  std::filesystem::path directory_;
  std::filesystem::path path_;
  std::vector<std::string> lines_;
  int found_version_ = 0;
  std::string notice_;
  bool can_save_ = false;
  int lock_fd_ = -1;
  int directory_fd_ = -1;
  // Whether a usable file is there (read at start or saved since): reject()
  // then keeps it aside.
  bool file_read_ = false;

  void add_notice(const std::string& sentence);
  void cannot_save(int error);
  void take_lock();
  void remove_temporaries();
  void read();
  void keep_aside(const std::string& why);
  bool save_failed(int error);
};

}  // namespace radioexamen::progress
