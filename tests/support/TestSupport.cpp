/*
 * Implements the shared test helpers. Paths pass through FsPath as UTF-8, and TempDir creates a
 * randomly named folder under the system temp directory and removes it with its contents.
 */
#include "TestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

std::filesystem::path FsPath(const std::string& utf8) {
  // Building from u8string makes the bytes read as UTF-8 even on Windows, rather than in the local
  // code page.
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

TempDir::TempDir() {
  const std::filesystem::path base = std::filesystem::temp_directory_path();
  std::random_device random;
  // If the name already exists, create_directory returns false and another random name is tried.
  // After 101 failures the constructor throws.
  for (int attempt = 0;; ++attempt) {
    char name[32];
    std::snprintf(name, sizeof name, "evlora-test-%08x", static_cast<unsigned>(random()));
    std::error_code ec;
    if (std::filesystem::create_directory(base / name, ec)) {
      const std::u8string path = (base / name).u8string();
      path_.assign(path.begin(), path.end());
      return;
    }
    if (attempt == 100) throw std::runtime_error("cannot create a temporary directory");
  }
}

TempDir::~TempDir() {
  std::error_code ec;
  // Owner rights are restored first so that folders a test made read-only do not block remove_all.
  // Errors are ignored, so the destructor never throws.
  std::filesystem::permissions(FsPath(path_), std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(FsPath(path_), ec);
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(FsPath(path), std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(FsPath(path), std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string TestData(const std::string& name) {
  return std::string(EVLORA_TEST_DATA_DIR) + "/" + name;
}

std::string ExampleFile(const std::string& name) {
  return std::string(EVLORA_EXAMPLES_DIR) + "/" + name;
}
