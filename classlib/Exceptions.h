// Error classes of the class library. Every error is a classlib::Exception
// (a std::exception) whose what() is the user-facing message, exactly.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace classlib {

class Exception : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A value that cannot be converted: impossible dates, bad integer text,
// and the "Cannot assign a X to a Y" copy error.
class EConvertError : public Exception {
 public:
  using Exception::Exception;
};

// A line index outside a string list: "List index out of bounds (%d)".
class EStringListError : public Exception {
 public:
  using Exception::Exception;
};

// An item index outside a collection: "Argument out of range".
class EArgumentOutOfRangeException : public Exception {
 public:
  using Exception::Exception;
};

// Stream and file errors.
class EStreamError : public Exception {
 public:
  using Exception::Exception;
};
class EFOpenError : public EStreamError {
 public:
  using EStreamError::EStreamError;
};
class EFCreateError : public EStreamError {
 public:
  using EStreamError::EStreamError;
};
class EReadError : public EStreamError {
 public:
  using EStreamError::EStreamError;
};
class EWriteError : public EStreamError {
 public:
  using EStreamError::EStreamError;
};

// The messages, built in one place.
namespace msg {
std::string ListIndexOutOfBounds(long long index);
std::string CannotAssign(std::string_view source_class, std::string_view target_class);
std::string CannotOpenFile(std::string_view full_path, std::string_view reason);
std::string CannotCreateFile(std::string_view full_path, std::string_view reason);
std::string NotAValidInteger(std::string_view text);
inline constexpr const char* kArgumentOutOfRange = "Argument out of range";
inline constexpr const char* kInvalidDate = "Invalid argument to date encode";
inline constexpr const char* kInvalidTime = "Invalid argument to time encode";
inline constexpr const char* kDateBeyond9999 = "Cannot write a date after the year 9999";
inline constexpr const char* kStreamRead = "Stream read error";
inline constexpr const char* kStreamWrite = "Stream write error";
}  // namespace msg

// The operating system's text for an errno value.
std::string SysErrorMessage(int error);

}  // namespace classlib
