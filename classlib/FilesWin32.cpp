// Files on Windows: UTF-8 paths handed to the UTF-16 API, and the whole-file
// save through a temporary file that then replaces the target.
#include <windows.h>
// after windows.h
#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>

#include <cerrno>

#include "classlib/Exceptions.h"
#include "classlib/Files.h"
#include "classlib/WideText.h"

namespace classlib {

std::string ExpandFileName(const std::string& file_name) {
  if (file_name.empty()) return file_name;
  const std::wstring wide = Widen(file_name);
  std::wstring full(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n =
        ::GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (n == 0) return file_name;
    if (n < full.size()) {
      full.resize(n);
      return Narrow(full);
    }
    full.resize(n);
  }
}

int OpenFileDescriptor(const std::string& path, bool create) noexcept {
  // Others may read a file we read, but not write it; a file we create is
  // ours alone until it is closed.
  const std::wstring wide = Widen(path);
  int fd = -1;
  const errno_t err =
      create
          ? ::_wsopen_s(&fd, wide.c_str(), _O_RDWR | _O_CREAT | _O_TRUNC | _O_BINARY | _O_NOINHERIT,
                        _SH_DENYRW, _S_IREAD | _S_IWRITE)
          : ::_wsopen_s(&fd, wide.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT, _SH_DENYWR, 0);
  if (err != 0) {
    errno = err;
    return -1;
  }
  return fd;
}

namespace {

DWORD Attributes(const std::string& path) noexcept {
  if (path.empty()) return INVALID_FILE_ATTRIBUTES;
  return ::GetFileAttributesW(Widen(path).c_str());
}

[[noreturn]] void Fail(const std::string& path, int err) {
  throw EFCreateError(msg::CannotCreateFile(ExpandFileName(path), SysErrorMessage(err)));
}

[[noreturn]] void FailWith(const std::string& path, DWORD windows_error) {
  Fail(path, ErrnoOf(windows_error));
}

bool WriteAll(HANDLE file, std::string_view data) {
  std::size_t done = 0;
  while (done < data.size()) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(data.size() - done, 1u << 30));
    DWORD written = 0;
    if (!::WriteFile(file, data.data() + done, chunk, &written, nullptr)) return false;
    if (written == 0) {
      ::SetLastError(ERROR_HANDLE_DISK_FULL);
      return false;
    }
    done += written;
  }
  return true;
}

// The position after the directory part of a path: after its last "\" or
// "/", or after a drive's colon ("C:name").
std::size_t NameStart(std::wstring_view path) {
  const std::size_t sep = path.find_last_of(L"\\/");
  if (sep != std::wstring_view::npos) return sep + 1;
  if (path.size() >= 2 && path[1] == L':') return 2;
  return 0;
}

}  // namespace

bool FileExists(const std::string& path) noexcept {
  const DWORD a = Attributes(path);
  return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

bool DirectoryExists(const std::string& path) noexcept {
  const DWORD a = Attributes(path);
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

namespace {

// False for an existing device (CON, NUL, a named pipe): it is written in
// place, never replaced.
bool IsDiskFile(const std::wstring& wide, DWORD attributes) {
  if (attributes == INVALID_FILE_ATTRIBUTES) return true;
  if (attributes & FILE_ATTRIBUTE_DEVICE) return false;
  HANDLE probe =
      ::CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
  if (probe == INVALID_HANDLE_VALUE) return true;
  const bool disk = ::GetFileType(probe) == FILE_TYPE_DISK;
  ::CloseHandle(probe);
  return disk;
}

// A new temporary file beside the target, so that the replacement is a
// rename within one volume; its name goes to `tmp`. The name is short
// (kSaveTemporaryPrefix, a unique part and ".tmp"), so it fits wherever the
// target's does.
HANDLE CreateTemporaryBeside(const std::wstring& wide, std::wstring& tmp) {
  const std::wstring dir = wide.substr(0, NameStart(wide));
  const std::wstring prefix = Widen(kSaveTemporaryPrefix);
  HANDLE file = INVALID_HANDLE_VALUE;
  for (unsigned attempt = 0; attempt < 100 && file == INVALID_HANDLE_VALUE; ++attempt) {
    wchar_t unique[32];
    ::swprintf(unique, 32, L"%08lx%02x.tmp",
               static_cast<unsigned long>(::GetCurrentProcessId()) ^ ::GetTickCount(), attempt);
    tmp = dir + prefix + unique;
    file = ::CreateFileW(tmp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                         nullptr);
    if (file == INVALID_HANDLE_VALUE && ::GetLastError() != ERROR_FILE_EXISTS) break;
  }
  return file;
}

// A sink writing to a file handle. After the first failure it writes no
// more and keeps the reason.
class HandleSink {
 public:
  explicit HandleSink(HANDLE file) : file_(file) {}
  void operator()(std::string_view piece) {
    if (error_ == ERROR_SUCCESS && !WriteAll(file_, piece)) error_ = ::GetLastError();
  }
  [[nodiscard]] DWORD Error() const noexcept { return error_; }

 private:
  HANDLE file_;
  DWORD error_ = ERROR_SUCCESS;
};

// Writes what `produce` makes to a temporary file and renames it over the
// target.
void WriteBesideAndRename(const std::string& path, const std::wstring& wide,
                          const std::function<void(const TWriteSink&)>& produce) {
  std::wstring tmp;
  HANDLE file = CreateTemporaryBeside(wide, tmp);
  if (file == INVALID_HANDLE_VALUE) FailWith(path, ::GetLastError());
  HandleSink sink(file);
  try {
    produce(std::ref(sink));
  } catch (...) {
    ::CloseHandle(file);
    ::DeleteFileW(tmp.c_str());
    throw;
  }
  DWORD err = sink.Error();
  if (!::CloseHandle(file) && err == ERROR_SUCCESS) err = ::GetLastError();
  if (err == ERROR_SUCCESS && !::MoveFileExW(tmp.c_str(), wide.c_str(), MOVEFILE_REPLACE_EXISTING))
    err = ::GetLastError();
  if (err != ERROR_SUCCESS) {
    ::DeleteFileW(tmp.c_str());
    FailWith(path, err);
  }
}

void WriteDevice(const std::string& path, const std::wstring& wide,
                 const std::function<void(const TWriteSink&)>& produce) {
  HANDLE device = ::CreateFileW(wide.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, 0, nullptr);
  if (device == INVALID_HANDLE_VALUE) FailWith(path, ::GetLastError());
  HandleSink sink(device);
  try {
    produce(std::ref(sink));
  } catch (...) {
    ::CloseHandle(device);
    throw;
  }
  ::CloseHandle(device);
  if (sink.Error() != ERROR_SUCCESS) FailWith(path, sink.Error());
}

}  // namespace

void SaveFileAtomic(const std::string& path, std::string_view data) {
  SaveFileAtomic(path, [data](const TWriteSink& write) { write(data); });
}

void SaveFileAtomic(const std::string& path,
                    const std::function<void(const TWriteSink&)>& produce) {
  if (path.empty()) Fail(path, ENOENT);
  const std::wstring wide = Widen(path);
  const DWORD attributes = ::GetFileAttributesW(wide.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES) {
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) Fail(path, EISDIR);
    if (attributes & FILE_ATTRIBUTE_READONLY) Fail(path, EACCES);
  }
  if (IsDiskFile(wide, attributes))
    WriteBesideAndRename(path, wide, produce);
  else
    WriteDevice(path, wide, produce);
}

}  // namespace classlib
