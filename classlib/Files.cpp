#include "classlib/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "classlib/Exceptions.h"

// Paths are plain strings here: std::filesystem would bring the C++
// library's locale machinery into every program that saves a file, which
// doubles the converter's size and the time it takes to start.

namespace classlib {

std::string ExpandFileName(const std::string& file_name) {
  if (file_name.empty() || file_name.front() == '/') return LexicallyNormal(file_name);
  std::string cwd(256, '\0');
  while (!::getcwd(cwd.data(), cwd.size())) {
    if (errno != ERANGE) return file_name;
    cwd.resize(cwd.size() * 2);
  }
  cwd.resize(cwd.find('\0'));
  return LexicallyNormal(cwd + "/" + file_name);
}

int OpenFileDescriptor(const std::string& path, bool create) noexcept {
  const int flags = create ? O_RDWR | O_CREAT | O_TRUNC : O_RDONLY;
  int fd;
  do fd = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
  while (fd < 0 && errno == EINTR);
  return fd;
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

// The directory part of a path, without its last separator ("/" for a name
// right under the root), or "" when the path has none.
std::string_view DirectoryOf(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return {};
  return slash == 0 ? path.substr(0, 1) : path.substr(0, slash);
}

// Follows a chain of symbolic links to the path they finally name, which may
// not exist yet.
std::string ResolveLinks(std::string path) {
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    // The link's size can be 0 (links under /proc): the buffer grows until
    // the target fits.
    std::string target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
    ssize_t n;
    while ((n = ::readlink(path.c_str(), target.data(), target.size())) >= 0 &&
           static_cast<std::size_t>(n) >= target.size())
      target.resize(target.size() * 2);
    if (n <= 0) return path;
    target.resize(static_cast<std::size_t>(n));
    if (target.front() == '/') {
      path = std::move(target);
    } else {
      const std::string_view dir = DirectoryOf(path);
      path = dir.empty() ? target : std::string(dir) + (dir == "/" ? "" : "/") + target;
    }
  }
  errno = ELOOP;
  return {};
}

// A sink writing to a descriptor. After the first failure it writes no more
// and keeps the reason.
class DescriptorSink {
 public:
  explicit DescriptorSink(int fd) : fd_(fd) {}
  void operator()(std::string_view piece) {
    if (error_ == 0 && !WriteAll(fd_, piece)) error_ = errno;
  }
  [[nodiscard]] int Error() const noexcept { return error_; }

 private:
  int fd_;
  int error_ = 0;
};

// Writes what `produce` makes into a device, FIFO or socket that `path`
// names (also behind /dev/stdout when that is a pipe), in place.
void WriteInPlace(const std::string& path, const std::function<void(const TWriteSink&)>& produce) {
  int fd;
  do fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) Fail(path, errno);
  DescriptorSink sink(fd);
  try {
    produce(std::ref(sink));
  } catch (...) {
    ::close(fd);
    throw;
  }
  ::close(fd);
  if (sink.Error() != 0) Fail(path, sink.Error());
}

}  // namespace

void SaveFileAtomic(const std::string& path, std::string_view data) {
  SaveFileAtomic(path, [data](const TWriteSink& write) { write(data); });
}

void SaveFileAtomic(const std::string& path,
                    const std::function<void(const TWriteSink&)>& produce) {
  if (path.empty()) Fail(path, ENOENT);
  struct stat st;
  const bool exists = ::stat(path.c_str(), &st) == 0;
  if (exists && S_ISDIR(st.st_mode)) Fail(path, EISDIR);
  if (exists && !S_ISREG(st.st_mode)) {
    WriteInPlace(path, produce);  // never rename over a device
    return;
  }
  // A file we may not write stays as it is, even where its directory would
  // let us replace it.
  if (exists && ::access(path.c_str(), W_OK) != 0) Fail(path, errno);

  // The temporary file goes beside the file the links finally name, under a
  // short name of its own (created exclusively, unique), which fits wherever
  // the target's name does, however long that is.
  const std::string real = ResolveLinks(path);
  if (real.empty()) Fail(path, errno);
  const std::string_view dir = DirectoryOf(real);
  std::string tmp = dir.empty() ? std::string(".") : std::string(dir);
  if (tmp != "/") tmp += '/';
  tmp.append(kSaveTemporaryPrefix).append("XXXXXX");
  const int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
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
  int err = ::fchmod(fd, mode) == 0 ? 0 : errno;
  if (err == 0) {
    DescriptorSink sink(fd);
    try {
      produce(std::ref(sink));
    } catch (...) {
      ::close(fd);
      ::unlink(tmp.c_str());
      throw;
    }
    err = sink.Error();
  }
  if (::close(fd) != 0 && err == 0) err = errno;
  if (err == 0 && ::rename(tmp.c_str(), real.c_str()) != 0) err = errno;
  if (err != 0) {
    ::unlink(tmp.c_str());
    Fail(path, err);
  }
}

}  // namespace classlib
