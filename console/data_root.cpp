#include "console/data_root.hpp"

#include <algorithm>
#include <cctype>
#include <system_error>

#include "console/errors.hpp"

#ifndef RADIOEXAMEN_INSTALL_DATA_DIR
#define RADIOEXAMEN_INSTALL_DATA_DIR "/usr/local/share/radioexamen"
#endif

namespace radioexamen::console {

namespace fs = std::filesystem;

namespace {

bool holds_directory(const fs::path& root, std::string_view directory) {
  std::error_code ec;
  return fs::is_directory(root / fs::path(directory), ec);
}

std::optional<fs::path> executable_directory() {
  std::error_code ec;
  const auto exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return std::nullopt;
  return exe.parent_path();
}

bool plain_component(std::string_view part, bool allow_extension) {
  if (part.empty()) return false;
  bool seen_dot = false;
  for (std::size_t i = 0; i < part.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(part[i]);
    if (c == '.') {
      if (!allow_extension || seen_dot || i == 0 || i + 1 == part.size()) return false;
      seen_dot = true;
    } else if (!std::isalnum(c) && c != '_') {
      return false;
    }
  }
  return true;
}

fs::path current_directory() {
  std::error_code ec;
  auto cwd = fs::current_path(ec);
  if (ec) cwd = ".";
  return cwd;
}

}  // namespace

DataRoot DataRoot::choose(std::string_view program_directory) {
  return choose(program_directory, current_directory(), executable_directory(),
                RADIOEXAMEN_INSTALL_DATA_DIR);
}

DataRoot DataRoot::choose(std::string_view program_directory, const fs::path& current_directory,
                          const std::optional<fs::path>& executable_dir,
                          const fs::path& installed_directory) {
  for (const auto& place : search_path(current_directory, executable_dir, installed_directory))
    if (holds_directory(place, program_directory)) return DataRoot(place);
  return DataRoot(current_directory);
}

std::vector<fs::path> DataRoot::search_path() {
  return search_path(current_directory(), executable_directory(), RADIOEXAMEN_INSTALL_DATA_DIR);
}

std::vector<fs::path> DataRoot::search_path(const fs::path& current_directory,
                                            const std::optional<fs::path>& executable_dir,
                                            const fs::path& installed_directory) {
  std::vector<fs::path> places;
  const auto add = [&places](const fs::path& place) {
    if (std::find(places.begin(), places.end(), place) == places.end()) places.push_back(place);
  };
  add(current_directory);
  if (executable_dir) add((*executable_dir / ".." / "share" / "radioexamen").lexically_normal());
  add(installed_directory);
  return places;
}

bool DataRoot::holds(std::string_view program_directory) const {
  return holds_directory(root_, program_directory);
}

fs::path DataRoot::resolve(std::string_view program_path) const {
  fs::path result = root_;
  std::size_t start = 0;
  while (true) {
    const auto sep = program_path.find('\\', start);
    const auto part = program_path.substr(start, sep == std::string_view::npos ? sep : sep - start);
    const bool last = sep == std::string_view::npos;
    if (!plain_component(part, last)) throw ConsoleError(error::bad_file_name);
    result /= fs::path(part);
    if (last) break;
    start = sep + 1;
  }
  return result;
}

}  // namespace radioexamen::console
