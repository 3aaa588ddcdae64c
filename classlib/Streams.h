// Byte streams: one narrow abstract interface with a memory and a file
// version. Positions and sizes are in bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace classlib {

class TStream {
 public:
  virtual ~TStream() = default;
  TStream() = default;
  TStream(const TStream&) = delete;
  TStream& operator=(const TStream&) = delete;

  // Reads up to `count` bytes at the position and advances it; returns how
  // many were read (fewer only at the end). Throws EReadError on failure.
  virtual std::size_t Read(void* buffer, std::size_t count) = 0;
  // Writes up to `count` bytes at the position and advances it; returns how
  // many were written. Throws EWriteError on failure.
  virtual std::size_t Write(const void* buffer, std::size_t count) = 0;

  [[nodiscard]] virtual std::int64_t Position() const = 0;
  virtual void SetPosition(std::int64_t position) = 0;
  [[nodiscard]] virtual std::int64_t Size() const = 0;
  // Truncates or extends the stream; the position stays unless it lies past
  // the new end, where it moves to the end. Throws EWriteError on failure.
  virtual void SetSize(std::int64_t size) = 0;

  // Writes all bytes or throws EWriteError "Stream write error".
  void WriteBuffer(std::string_view bytes);
  // The same for bytes the caller gives up: a stream may take the buffer
  // over instead of copying it.
  virtual void WriteOwned(std::string&& bytes) { WriteBuffer(bytes); }
  // Reads from the position to the end, appending to `out`.
  void ReadToEnd(std::string& out);
};

// A stream over bytes held in memory.
class TMemoryStream final : public TStream {
 public:
  TMemoryStream() = default;
  explicit TMemoryStream(std::string_view bytes) : data_(bytes) {}

  std::size_t Read(void* buffer, std::size_t count) override;
  std::size_t Write(const void* buffer, std::size_t count) override;
  [[nodiscard]] std::int64_t Position() const override { return static_cast<std::int64_t>(pos_); }
  void SetPosition(std::int64_t position) override;
  [[nodiscard]] std::int64_t Size() const override {
    return static_cast<std::int64_t>(data_.size());
  }
  void SetSize(std::int64_t size) override;
  void WriteOwned(std::string&& bytes) override;

  // The stream's bytes.
  [[nodiscard]] const std::string& DataString() const noexcept { return data_; }

 private:
  std::string data_;
  std::size_t pos_ = 0;
};

enum TFileMode : std::uint8_t {
  fmOpenRead,  // an existing file, read only
  fmCreate,    // creates the file or empties it, read and write
};

// A stream over an open file. Opening fails with EFOpenError "Cannot open file
// "%s". %s" (read modes) or EFCreateError "Cannot create file "%s". %s"
// (fmCreate), naming the absolute path and the system's reason.
class TFileStream final : public TStream {
 public:
  TFileStream(const std::string& file_name, TFileMode mode);
  ~TFileStream() override;

  std::size_t Read(void* buffer, std::size_t count) override;
  std::size_t Write(const void* buffer, std::size_t count) override;
  [[nodiscard]] std::int64_t Position() const override;
  void SetPosition(std::int64_t position) override;
  [[nodiscard]] std::int64_t Size() const override;
  void SetSize(std::int64_t size) override;

  [[nodiscard]] const std::string& FileName() const noexcept { return file_name_; }

 private:
  std::string file_name_;
  int fd_ = -1;
};

}  // namespace classlib
