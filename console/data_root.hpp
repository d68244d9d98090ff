#pragma once
// Where the programs' data directories are, chosen once at start, and the
// mapping of the programs' own path constants ("TEORIA\RST1.DN") onto it.

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace radioexamen::console {

class DataRoot {
 public:
  explicit DataRoot(std::filesystem::path root) : root_(std::move(root)) {}

  // The first of these that holds `program_directory` (TEORIA for the tutor,
  // TRANSMIS for the keyer): the current directory; share/radioexamen next to
  // the executable's directory; the installed prefix's share/radioexamen. If
  // none does, the current directory.
  static DataRoot choose(std::string_view program_directory);
  static DataRoot choose(std::string_view program_directory,
                         const std::filesystem::path& current_directory,
                         const std::optional<std::filesystem::path>& executable_directory,
                         const std::filesystem::path& installed_directory);

  // The places choose() looks in, in its order, for this process and for
  // the given directories.
  static std::vector<std::filesystem::path> search_path();
  static std::vector<std::filesystem::path> search_path(
      const std::filesystem::path& current_directory,
      const std::optional<std::filesystem::path>& executable_directory,
      const std::filesystem::path& installed_directory);

  const std::filesystem::path& path() const { return root_; }
  // Whether `program_directory` (TEORIA, TRANSMIS) is a directory under the root.
  bool holds(std::string_view program_directory) const;

  // "DIR\NAME.EXT" under the root. A path that is not a plain relative name of
  // letters, digits and underscores (a dot before the extension) is refused
  // with error 52, so no name can reach outside the data root.
  std::filesystem::path resolve(std::string_view program_path) const;

 private:
  std::filesystem::path root_;
};

}  // namespace radioexamen::console
