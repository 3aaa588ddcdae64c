#include "classlib/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "classlib/Exceptions.h"

namespace classlib {
namespace fs = std::filesystem;

std::string ExpandFileName(const std::string& file_name) {
  std::error_code ec;
  fs::path p = fs::absolute(fs::path(file_name), ec);
  if (ec) return file_name;
  return p.lexically_normal().string();
}

bool FileExists(const std::string& path) noexcept {
  struct stat st;
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool DirectoryExists(const std::string& path) noexcept {
  struct stat st;
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

namespace {

[[noreturn]] void Fail(const std::string& path, int err) {
  throw EFCreateError(msg::CannotCreateFile(ExpandFileName(path), SysErrorMessage(err)));
}

bool WriteAll(int fd, std::string_view data) {
  std::size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) {
      errno = ENOSPC;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Follows a chain of symbolic links to the path they finally name, which may
// not exist yet.
std::string ResolveLinks(std::string path) {
  for (int hops = 0; hops < 40; ++hops) {
    std::error_code ec;
    if (!fs::is_symlink(fs::path(path), ec)) return path;
    const fs::path target = fs::read_symlink(fs::path(path), ec);
    if (ec) return path;
    path =
        target.is_absolute() ? target.string() : (fs::path(path).parent_path() / target).string();
  }
  errno = ELOOP;
  return {};
}

}  // namespace

void SaveFileAtomic(const std::string& path, std::string_view data) {
  if (path.empty()) Fail(path, ENOENT);
  struct stat st;
  const bool exists = ::stat(path.c_str(), &st) == 0;
  if (exists && S_ISDIR(st.st_mode)) Fail(path, EISDIR);
  if (exists && !S_ISREG(st.st_mode)) {
    // A device, FIFO or socket (also behind /dev/stdout when that is a
    // pipe): write in place, never rename over it.
    int fd;
    do fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) Fail(path, errno);
    const bool ok = WriteAll(fd, data);
    const int err = errno;
    ::close(fd);
    if (!ok) Fail(path, err);
    return;
  }
  // A file we may not write stays as it is, even where its directory would
  // let us replace it.
  if (exists && ::access(path.c_str(), W_OK) != 0) Fail(path, errno);

  // The temporary file goes beside the file the links finally name.
  const std::string real = ResolveLinks(path);
  if (real.empty()) Fail(path, errno);
  const fs::path target(real);
  const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
  std::string name = ".";
  name.append(target.filename().string()).append(".XXXXXX");
  std::string tmp = (dir / name).string();
  const int fd = ::mkstemp(tmp.data());
  if (fd < 0) Fail(path, errno);

  mode_t mode;
  if (exists) {
    mode = st.st_mode & 07777;
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  // No fsync: the rename makes the replacement atomic for every reader and
  // against any failure of this process; flushing to the disk is left to the
  // file system, as for any program that writes files.
  bool ok = ::fchmod(fd, mode) == 0 && WriteAll(fd, data);
  int err = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (ok && ::rename(tmp.c_str(), real.c_str()) != 0) {
    ok = false;
    err = errno;
  }
  if (!ok) {
    ::unlink(tmp.c_str());
    Fail(path, err);
  }
}

}  // namespace classlib
