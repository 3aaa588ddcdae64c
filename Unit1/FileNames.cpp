#include "Unit1/FileNames.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "classlib/Exceptions.h"
#include "classlib/Files.h"
#include "classlib/Streams.h"
#include "vCal/Codecs.h"

#ifdef _WIN32
#include <windows.h>
// windows.h first: shlobj.h needs its types.
#include <shlobj.h>

#include "classlib/WideText.h"
#endif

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
  // Windows takes a forward slash for a backslash in a path; a bare name
  // ("out.rtf") names a file in the current folder, as on Linux.
  std::string name = file_name;
  std::replace(name.begin(), name.end(), '/', '\\');
  const bool bare = name.find_first_of("\\:") == std::string::npos;
  return IsValidFilenameWindows(bare ? ".\\" + name : name, classlib::DirectoryExists);
#else
  return IsValidFilenamePosix(file_name, classlib::DirectoryExists);
#endif
}

std::string SheetFileName(std::string_view input) {
  const std::size_t slash = input.find_last_of("/\\");
  std::string_view name = slash == std::string_view::npos ? input : input.substr(slash + 1);
  if (name.empty() || name == kStandardStream) return "sheet.rtf";
  const std::size_t dot = name.rfind('.');
  if (dot != std::string_view::npos && dot > 0) name = name.substr(0, dot);
  return std::string(name) + ".rtf";
}

std::string UserDocumentsFolder() {
#ifdef _WIN32
  PWSTR path = nullptr;
  std::string folder;
  if (SUCCEEDED(::SHGetKnownFolderPath(FOLDERID_Documents, 0, nullptr, &path)))
    folder = classlib::Narrow(path);
  ::CoTaskMemFree(path);
  return folder;
#else
  const char* home = std::getenv("HOME");
  return home ? home : "";
#endif
}

std::string ProposedSavePath(const std::string& input) {
#ifdef _WIN32
  constexpr char kSeparator = '\\';
  constexpr std::string_view kSeparators = "/\\";
#else
  constexpr char kSeparator = '/';
  constexpr std::string_view kSeparators = "/";
#endif
  std::string name = SheetFileName(input);
  std::string folder;
  if (!input.empty() && input != kStandardStream) {
    const std::string path = classlib::ExpandFileName(input);
    const std::size_t split = path.find_last_of(kSeparators);
    if (split != std::string::npos) folder = path.substr(0, split);
  } else {
    folder = UserDocumentsFolder();
  }
  if (folder.empty()) return name;
  return folder.back() == kSeparator ? folder + name : folder + kSeparator + name;
}

namespace {

// A file's bytes one at a time, read in pieces, so that a line padded with
// NUL bytes may be longer than one piece.
class ByteReader {
 public:
  explicit ByteReader(classlib::TStream& stream) : stream_(stream) {}

  // The next byte, or -1 at the end of the file.
  int Next() {
    if (pos_ == size_ && !Fill()) return -1;
    return static_cast<unsigned char>(buffer_[pos_++]);
  }

  // The first bytes of the file, before any is taken.
  std::string_view Head() {
    if (size_ == 0) Fill();
    return {buffer_.data(), size_};
  }
  // Skips n bytes of what Head gave.
  void Skip(std::size_t n) { pos_ += n; }

 private:
  bool Fill() {
    size_ = stream_.Read(buffer_.data(), buffer_.size());
    pos_ = 0;
    return size_ > 0;
  }

  classlib::TStream& stream_;
  std::array<char, 4096> buffer_{};
  std::size_t pos_ = 0, size_ = 0;
};

using vcal::TTextUnits;

// The next character as the first-line check sees it: a byte, or for UTF-16
// an ASCII unit as its byte and any other unit as FF; -1 at the end.
int NextUnit(ByteReader& reader, TTextUnits units) {
  const int first = reader.Next();
  if (units == TTextUnits::Bytes || first < 0) return first;
  const int second = reader.Next();
  if (second < 0) return -1;
  const int lo = units == TTextUnits::Utf16Le ? first : second;
  const int hi = units == TTextUnits::Utf16Le ? second : first;
  return hi == 0 && lo < 0x80 ? lo : 0xFF;  // only ASCII matters to the caller
}

}  // namespace

std::string ReadFirstLine(const std::string& path, std::size_t limit) {
  classlib::TFileStream file(path, classlib::fmOpenRead);
  return ReadFirstLine(file, limit);
}

std::string ReadFirstLine(classlib::TStream& stream, std::size_t limit) {
  ByteReader reader(stream);
  // Read as the reader reads the text: UTF-16 with or without a mark.
  const vcal::TTextStart start = vcal::TextStartOf(reader.Head());
  reader.Skip(start.Mark);
  const TTextUnits units = start.Units;
  // Lines end at CR, LF or CR LF, and empty lines before the first are
  // skipped, as the reader cuts them; NUL bytes are left out as it leaves
  // them out.
  std::string line;
  for (int c; line.size() < limit && (c = NextUnit(reader, units)) >= 0;) {
    if (c == '\r' || c == '\n') {
      if (!line.empty()) break;
    } else if (c != '\0') {
      line += static_cast<char>(c);
    }
  }
  return line;
}

std::string ReadStandardInput() {
  std::string bytes;
  std::array<char, 65536> buffer{};
  std::size_t n = 0;
  while ((n = std::fread(buffer.data(), 1, buffer.size(), stdin)) > 0)
    bytes.append(buffer.data(), n);
  if (std::ferror(stdin)) throw classlib::EReadError("Cannot read standard input");
  return bytes;
}

void WriteStandardOutput(std::string_view bytes) {
  if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() ||
      std::fflush(stdout) != 0) {
    throw classlib::EWriteError("Cannot write standard output");
  }
}

}  // namespace evlora
