/*
 * Implements the stream helpers and two streams: one over a string in memory, one over a POSIX
 * file descriptor. WriteBuffer and ReadToEnd loop over the virtual Write and Read until every byte
 * is moved or a call returns zero. The memory stream keeps a position that may lie past the end of
 * its string; the next write fills the gap with NUL bytes. The file stream retries reads and
 * writes that a signal interrupts.
 */
#include "classlib/Streams.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "classlib/Exceptions.h"
#include "classlib/Files.h"

namespace classlib {

void TStream::WriteBuffer(std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const std::size_t n = Write(bytes.data() + done, bytes.size() - done);
    // A call that writes nothing makes no progress, so the loop would never end without this
    // throw.
    if (n == 0) throw EWriteError(msg::kStreamWrite);
    done += n;
  }
}

void TStream::ReadToEnd(std::string& out) {
  // A rest of zero or less (a position past the end, or a file whose fstat failed) reserves
  // nothing.
  const std::int64_t rest = Size() - Position();
  if (rest > 0) out.reserve(out.size() + static_cast<std::size_t>(rest));
  char chunk[65536];
  for (;;) {
    // The loop ends at the first read that returns 0, which both streams return only at the end.
    const std::size_t n = Read(chunk, sizeof chunk);
    if (n == 0) break;
    out.append(chunk, n);
  }
}

// --- TMemoryStream ---

std::size_t TMemoryStream::Read(void* buffer, std::size_t count) {
  if (pos_ >= data_.size()) return 0;
  const std::size_t n = std::min(count, data_.size() - pos_);
  std::memcpy(buffer, data_.data() + pos_, n);
  pos_ += n;
  return n;
}

std::size_t TMemoryStream::Write(const void* buffer, std::size_t count) {
  // A position past the end is first padded with NUL bytes: size 3 and position 5 give two zero
  // bytes before the new data.
  if (pos_ > data_.size()) data_.resize(pos_);
  const std::size_t overlap = std::min(count, data_.size() - pos_);
  // replace overwrites the overlapping bytes and inserts the rest. With "abcde", position 3 and
  // count 4, the overlap is 2 and the size becomes 7.
  data_.replace(pos_, overlap, static_cast<const char*>(buffer), count);
  pos_ += count;
  return count;
}

void TMemoryStream::WriteOwned(std::string&& bytes) {
  // The buffer is moved in only for an empty stream at position 0; otherwise it is copied through
  // Write.
  if (!data_.empty() || pos_ != 0) {
    WriteBuffer(bytes);
    return;
  }
  data_ = std::move(bytes);
  pos_ = data_.size();
}

void TMemoryStream::SetPosition(std::int64_t position) {
  // Negative positions clamp to 0; positions past the end are kept.
  pos_ = position < 0 ? 0 : static_cast<std::size_t>(position);
}

void TMemoryStream::SetSize(std::int64_t size) {
  data_.resize(size < 0 ? 0 : static_cast<std::size_t>(size));
  if (pos_ > data_.size()) pos_ = data_.size();
}

// --- TFileStream ---

TFileStream::TFileStream(const std::string& file_name, TFileMode mode) : file_name_(file_name) {
  // Linux has no share-deny modes: a file opened for reading may still be
  // opened by others.
  fd_ = OpenFileDescriptor(file_name, mode != fmOpenRead);
  // POSIX lets a directory be opened for reading, so that descriptor is closed and turned into an
  // EISDIR failure.
  if (fd_ >= 0 && mode != fmCreate) {
    struct stat st;
    if (::fstat(fd_, &st) == 0 && S_ISDIR(st.st_mode)) {
      ::close(fd_);
      fd_ = -1;
      errno = EISDIR;
    }
  }
  if (fd_ < 0) {
    // errno is saved at once, since ExpandFileName and the message building may change it.
    const int err = errno;
    const std::string full = ExpandFileName(file_name);
    if (mode == fmCreate) throw EFCreateError(msg::CannotCreateFile(full, SysErrorMessage(err)));
    throw EFOpenError(msg::CannotOpenFile(full, SysErrorMessage(err)));
  }
}

TFileStream::~TFileStream() {
  if (fd_ >= 0) ::close(fd_);
}

std::size_t TFileStream::Read(void* buffer, std::size_t count) {
  auto* p = static_cast<char*>(buffer);
  std::size_t done = 0;
  while (done < count) {
    const ssize_t n = ::read(fd_, p + done, count - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw EReadError(std::string(msg::kStreamRead) + ": " + SysErrorMessage(errno));
    }
    // read returning 0 means end of file; a count below the requested one therefore means the end
    // was reached.
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return done;
}

std::size_t TFileStream::Write(const void* buffer, std::size_t count) {
  const auto* p = static_cast<const char*>(buffer);
  std::size_t done = 0;
  while (done < count) {
    const ssize_t n = ::write(fd_, p + done, count - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw EWriteError(std::string(msg::kStreamWrite) + ": " + SysErrorMessage(errno));
    }
    done += static_cast<std::size_t>(n);
  }
  return done;
}

std::int64_t TFileStream::Position() const {
  const off_t p = ::lseek(fd_, 0, SEEK_CUR);
  // When lseek fails, as on a pipe, the position reads as 0.
  return p < 0 ? 0 : p;
}

void TFileStream::SetPosition(std::int64_t position) {
  if (::lseek(fd_, position, SEEK_SET) < 0)
    throw EReadError(std::string(msg::kStreamRead) + ": " + SysErrorMessage(errno));
}

std::int64_t TFileStream::Size() const {
  struct stat st;
  if (::fstat(fd_, &st) != 0) return 0;
  return st.st_size;
}

void TFileStream::SetSize(std::int64_t size) {
  struct stat st;
  // Devices and pipes have no size to set; writing to them simply appends.
  if (::fstat(fd_, &st) == 0 && !S_ISREG(st.st_mode)) return;
  if (::ftruncate(fd_, size) != 0)
    throw EWriteError(std::string(msg::kStreamWrite) + ": " + SysErrorMessage(errno));
  // ftruncate does not move the file offset, so a position past the new end is pulled back to it.
  if (Position() > size) SetPosition(size);
}

}  // namespace classlib
