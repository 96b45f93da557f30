/*
 * Reads outside files whole under a size cap and writes new files through a wrapper that owns a
 * stdio stream and remembers its first error. Reading opens the path once and does its checks and
 * reads on that one descriptor. The factories of NewFile all meet in OpenFd, which turns a
 * descriptor into a stream. ReplaceFile builds on them: create beside the target, write, sync,
 * close, then rename.
 */
#include "platform/core/safe_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>

#include <fmt/format.h>

namespace vh {

namespace fs = std::filesystem;

namespace {

std::string Errno(int e) { return std::strerror(e); }

std::string KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a pipe";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

}  // namespace

// On failure `out` ends up empty, so a partial read never reaches the caller; `error` is written
// only on failure.
bool ReadRegularFile(const fs::path& path, std::size_t maxBytes, std::string& out, std::string& error) {
  out.clear();
  // O_NONBLOCK: opening a FIFO does not wait for a writer; it is refused by the check below.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = fmt::format("cannot be opened: {}", Errno(errno));
    return false;
  }
  struct stat st {};
  // fstat on the open descriptor, not the path, so the file checked is the file read even if the
  // name is replaced meanwhile.
  bool ok = ::fstat(fd, &st) == 0;
  if (!ok) {
    error = fmt::format("cannot be read: {}", Errno(errno));
  } else if (!S_ISREG(st.st_mode)) {
    error = fmt::format("is {}, not a file", KindOf(st.st_mode));
    ok = false;
  } else if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) {
    error = fmt::format("is larger than {} bytes", maxBytes);
    ok = false;
  }
  if (ok) {
    // Regular files ignore O_NONBLOCK. Read to the end, but never past the cap even if the file grows.
    out.reserve(static_cast<std::size_t>(st.st_size));
    char buf[65536];
    for (;;) {
      const ssize_t n = ::read(fd, buf, sizeof buf);
      // A signal interrupted the read before any data arrived; try again.
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        error = fmt::format("cannot be read: {}", Errno(errno));
        ok = false;
        break;
      }
      if (n == 0) break;
      // The size check above is only a snapshot, so the cap is tested again per chunk. With
      // maxBytes 1048576, a file of exactly that size passes and one more byte fails.
      if (out.size() + static_cast<std::size_t>(n) > maxBytes) {
        error = fmt::format("is larger than {} bytes", maxBytes);
        ok = false;
        break;
      }
      out.append(buf, static_cast<std::size_t>(n));
    }
  }
  ::close(fd);
  if (!ok) out.clear();
  return ok;
}

NewFile::~NewFile() { Close(); }

NewFile::NewFile(NewFile&& other) noexcept
    : file_(other.file_), path_(std::move(other.path_)), ok_(other.ok_), error_(std::move(other.error_)) {
  // The stream has one owner; left set, both destructors would close it.
  other.file_ = nullptr;
}

NewFile& NewFile::operator=(NewFile&& other) noexcept {
  if (this != &other) {
    // The file held so far is closed first, and its final result is lost when ok_ and error_ are
    // overwritten.
    Close();
    file_ = other.file_;
    path_ = std::move(other.path_);
    ok_ = other.ok_;
    error_ = std::move(other.error_);
    other.file_ = nullptr;
  }
  return *this;
}

NewFile NewFile::Create(const fs::path& path, std::string& error) {
  return OpenFd(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, error);
}

NewFile NewFile::Open(const fs::path& path, std::string& error) {
  return OpenFd(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, error);
}

NewFile NewFile::OpenFd(const fs::path& path, int flags, std::string& error) {
  NewFile f;
  // The mode counts only when the file is created, and the process umask narrows it.
  const int fd = ::open(path.c_str(), flags, 0644);
  if (fd < 0) {
    error = Errno(errno);
    return f;
  }
  f.file_ = ::fdopen(fd, "wb");
  if (f.file_ == nullptr) {
    error = Errno(errno);
    ::close(fd);
    return f;
  }
  f.path_ = path;
  return f;
}

// Creation itself is the test for a free name, so two writers cannot both get one number. With
// play-1.scn and play-2.scn present, stem "play-" and ext ".scn" give play-3.scn. Any error but
// EEXIST ends the search at once.
NewFile NewFile::CreateNumbered(const fs::path& dir, std::string_view stem, std::string_view ext, std::string& error) {
  for (long n = 1; n < 1000000; ++n) {
    NewFile f = Create(dir / fmt::format("{}{}{}", stem, n, ext), error);
    if (f.IsOpen() || errno != EEXIST) return f;
  }
  error = "no free number";
  return {};
}

// After one failure later writes are refused, so error_ keeps the first cause. Bytes may still sit
// in the stdio buffer, so a full disk can show up only in Flush or Close.
bool NewFile::Write(std::string_view bytes) {
  if (file_ == nullptr || !ok_) return false;
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
    ok_ = false;
    error_ = Errno(errno);
  }
  return ok_;
}

bool NewFile::Flush() {
  if (file_ == nullptr || !ok_) return false;
  if (std::fflush(file_) != 0) {
    ok_ = false;
    error_ = Errno(errno);
  }
  return ok_;
}

bool NewFile::Close(bool sync) {
  if (file_ == nullptr) return ok_;
  // Must come before fsync, which covers only what has left the stdio buffer.
  Flush();
  if (ok_ && sync && ::fsync(::fileno(file_)) != 0) {
    ok_ = false;
    error_ = Errno(errno);
  }
  // Runs even after an earlier failure, to release the stream, but does not replace the earlier
  // error.
  if (std::fclose(file_) != 0 && ok_) {
    ok_ = false;
    error_ = Errno(errno);
  }
  file_ = nullptr;
  return ok_;
}

bool ReplaceFile(const fs::path& path, std::string_view bytes, std::string& error) {
  std::random_device rd;
  NewFile tmp;
  for (int attempt = 0; attempt < 100 && !tmp.IsOpen(); ++attempt) {
    fs::path name = path;
    // Appending to the whole path keeps the temporary in the target's folder, hence on one file
    // system, as rename requires. For "a.dat" and a random 42 the name is "a.dat.tmp-0000002a".
    name += fmt::format(".tmp-{:08x}", rd());
    tmp = NewFile::Create(name, error);
    if (!tmp.IsOpen() && errno != EEXIST) return false;
  }
  if (!tmp.IsOpen()) return false;
  const fs::path tmpPath = tmp.path();
  tmp.Write(bytes);
  // Also reports a failed Write, whose own result is not looked at, since ok_ stays false.
  if (!tmp.Close(true)) {
    error = tmp.error();
    ::unlink(tmpPath.c_str());
    return false;
  }
  if (::rename(tmpPath.c_str(), path.c_str()) != 0) {
    error = Errno(errno);
    ::unlink(tmpPath.c_str());
    return false;
  }
  return true;
}

}  // namespace vh
