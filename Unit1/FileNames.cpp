#include "Unit1/FileNames.h"

#include "classlib/Streams.h"

namespace evlora {

bool IsValidFilenameWindows(std::string_view file_name,
                            const std::function<bool(const std::string&)>& directory_exists) {
  const std::size_t split = file_name.find_last_of("\\:");
  if (split == std::string_view::npos) return false;
  if (!directory_exists(std::string(file_name.substr(0, split + 1)))) return false;
  for (const char c : file_name.substr(split + 1)) {
    if (static_cast<unsigned char>(c) < 0x20) return false;
    if (std::string_view("\"*/:<>?\\|").find(c) != std::string_view::npos) return false;
  }
  return true;
}

bool IsValidFilenamePosix(std::string_view file_name,
                          const std::function<bool(const std::string&)>& directory_exists) {
  const std::size_t split = file_name.rfind('/');
  const std::string directory =
      split == std::string_view::npos ? "." : std::string(file_name.substr(0, split + 1));
  const std::string_view name =
      split == std::string_view::npos ? file_name : file_name.substr(split + 1);
  return directory_exists(directory) && !name.empty() && name.find('\0') == std::string_view::npos;
}

std::string ReadFirstLine(const std::string& path, std::size_t limit) {
  classlib::TFileStream file(path, classlib::fmOpenRead);
  std::string line;
  char buffer[256];
  while (line.size() < limit) {
    const std::size_t n = file.Read(buffer, sizeof buffer);
    if (n == 0) break;
    for (std::size_t i = 0; i < n; ++i) {
      if (buffer[i] == '\n' || line.size() == limit) return line;
      if (buffer[i] != '\r') line += buffer[i];
    }
  }
  return line;
}

}  // namespace evlora
