// Shared test helpers.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

// Expects `statement` to throw `type` whose what() is exactly `message`.
#define EXPECT_THROW_MSG(statement, type, message)                          \
  do {                                                                      \
    try {                                                                   \
      (void)(statement);                                                    \
      ADD_FAILURE() << "no exception from: " #statement;                    \
    } catch (const type& e) {                                               \
      EXPECT_EQ(std::string(e.what()), std::string(message)) << #statement; \
    } catch (const std::exception& e) {                                     \
      ADD_FAILURE() << "wrong exception from " #statement ": " << e.what(); \
    }                                                                       \
  } while (false)

// A fresh, empty directory for one test, removed afterwards.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  [[nodiscard]] const std::string& path() const { return path_; }
  // A path in the folder, with the system's own separator.
  [[nodiscard]] std::string operator/(const std::string& name) const {
#ifdef _WIN32
    return path_ + "\\" + name;
#else
    return path_ + "/" + name;
#endif
  }

 private:
  std::string path_;
};

// The path of a file in tests/data.
std::string TestData(const std::string& name);
// The path of a sample calendar in examples/ (meeting.ics is the worked
// example: one event with a Windows time zone).
std::string ExampleFile(const std::string& name);

// A UTF-8 path as the file system library takes it on every system.
std::filesystem::path FsPath(const std::string& utf8);

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);
