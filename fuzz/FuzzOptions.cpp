// The option parser and the file-name checks on arbitrary argument lists
// (the input, cut at NUL bytes, is the list). A path is the whole value
// of the last "-From:" or "-To:" parameter, every parameter stands in the
// joined text, and a name the Windows check accepts
// holds no character that Windows forbids in a file name.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"
#include "Unit1/FileNames.h"
#include "Unit1/RunOptions.h"

namespace {

bool AnyDirectory(const std::string&) { return true; }

void CheckFileName(std::string_view name) {
  (void)evlora::IsValidFilenamePosix(name, AnyDirectory);
  if (!evlora::IsValidFilenameWindows(name, AnyDirectory)) return;
  const std::size_t cut = name.find_last_of("\\:");
  const std::string_view file = cut == std::string_view::npos ? name : name.substr(cut + 1);
  for (const char c : file)
    FUZZ_CHECK(static_cast<unsigned char>(c) >= 0x20 &&
                   std::string_view("\"*/:<>?\\|").find(c) == std::string_view::npos,
               fuzz::Quote(name));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> params;
  for (std::size_t start = 0; start <= bytes.size();) {
    const std::size_t end = std::min(bytes.find('\0', start), bytes.size());
    params.emplace_back(bytes.substr(start, end - start));
    start = end + 1;
  }
  const evlora::TRunOptions options = evlora::ParseOptions(params);
  // The last "-From:" and "-To:" parameters give the paths, whole.
  std::string input, output;
  const auto has = [](const std::string& p, std::string_view name) {
    if (p.size() < name.size()) return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
      const char c = p[i] >= 'a' && p[i] <= 'z' ? static_cast<char>(p[i] - 32) : p[i];
      if (c != name[i]) return false;
    }
    return true;
  };
  for (const std::string& p : params) {
    if (has(p, "-FROM:")) input = p.substr(6);
    if (has(p, "-TO:")) output = p.substr(4);
  }
  FUZZ_CHECK(options.InputPath == input, fuzz::Quote(options.InputPath));
  FUZZ_CHECK(options.OutputPath == output, fuzz::Quote(options.OutputPath));
  std::size_t at = 0;
  for (const std::string& p : params) {
    at = options.Joined.find(" " + p, at);
    FUZZ_CHECK(at != std::string::npos,
               "parameter " + fuzz::Quote(p) + " not in " + fuzz::Quote(options.Joined));
    at += p.size() + 1;
  }
  for (const std::string& p : params) CheckFileName(p);
  CheckFileName(options.OutputPath);
  return 0;
}
