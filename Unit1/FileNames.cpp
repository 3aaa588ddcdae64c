#include "Unit1/FileNames.h"

#include <algorithm>

#include "classlib/Files.h"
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

bool IsValidOutputName(const std::string& file_name) {
#ifdef _WIN32
  return IsValidFilenameWindows(file_name, classlib::DirectoryExists);
#else
  return IsValidFilenamePosix(file_name, classlib::DirectoryExists);
#endif
}

std::string ReadFirstLine(const std::string& path, std::size_t limit) {
  classlib::TFileStream file(path, classlib::fmOpenRead);
  // The file is read in pieces until the line is complete: NUL bytes, which
  // are left out as the reader leaves them out, make it longer in bytes.
  std::string head(std::max<std::size_t>(2 * limit + 4, 4096), '\0');
  const auto fill = [&file, &head](std::size_t from) {
    std::size_t size = from;
    for (std::size_t n; size < head.size() && (n = file.Read(&head[size], head.size() - size)) > 0;)
      size += n;
    return size;
  };
  std::string_view bytes(head.data(), fill(0));

  const bool utf16le = bytes.starts_with("\xFF\xFE");
  const bool utf16 = utf16le || bytes.starts_with("\xFE\xFF");
  if (utf16) {
    bytes.remove_prefix(2);
  } else if (bytes.starts_with("\xEF\xBB\xBF")) {
    bytes.remove_prefix(3);
  }
  std::string line;
  const std::size_t step = utf16 ? 2 : 1;
  for (std::size_t i = 0; line.size() < limit; i += step) {
    if (i + step > bytes.size()) {
      // More of the file: the unread rest of this piece moves to the front.
      if (bytes.data() + bytes.size() < head.data() + head.size()) break;  // the file ended
      const std::string rest(bytes.substr(i));
      head.replace(0, rest.size(), rest);
      const std::size_t size = fill(rest.size());
      if (size == rest.size()) break;
      bytes = std::string_view(head.data(), size);
      i = 0;
      if (i + step > bytes.size()) break;
    }
    unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (utf16) {
      const auto lo = static_cast<unsigned char>(bytes[i + (utf16le ? 0 : 1)]);
      const auto hi = static_cast<unsigned char>(bytes[i + (utf16le ? 1 : 0)]);
      c = hi == 0 && lo < 0x80 ? lo : 0xFF;  // only ASCII matters to the caller
    }
    if (c == '\n') break;
    if (c != '\r' && c != '\0') line += static_cast<char>(c);
  }
  return line;
}

}  // namespace evlora
