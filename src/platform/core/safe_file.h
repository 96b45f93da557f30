#pragma once
// One rule for every reader of outside files, and exclusive creation for every writer of new ones.
//
// Reading: only a regular file (a folder, a FIFO, a device is refused before anything is read, and a
// FIFO is opened without waiting for a writer), at most `maxBytes`, and a read error is an error:
// the caller gets a message to show, never a short or empty read taken as the content.
//
// Writing: a new file is created with O_CREAT | O_EXCL | O_NOFOLLOW, so a name that exists in any
// form (a dangling symbolic link included) is never written through; numbered names ("play-N.scn")
// take the next free number; a file replaced as a whole is written to a uniquely named temporary
// file in the same folder and renamed over it.
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace vh {

// No content file (scene, template, settings, network set-up) is read past this.
inline constexpr std::size_t kMaxContentFileBytes = 64u << 20;  // bytes

// Reads the whole file into `out`. On failure returns false and sets `error` to a short reason
// ("is a folder, not a file", "is larger than 1048576 bytes", "cannot be read: ...").
bool ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes, std::string& out, std::string& error);

// A file created for writing, closed (and its errors collected) by Close() or the destructor.
class NewFile {
 public:
  NewFile() = default;
  ~NewFile();
  NewFile(NewFile&& other) noexcept;
  NewFile& operator=(NewFile&& other) noexcept;
  NewFile(const NewFile&) = delete;
  NewFile& operator=(const NewFile&) = delete;

  // Creates `path`, which must not exist in any form.
  static NewFile Create(const std::filesystem::path& path, std::string& error);
  // Opens `path` for writing, emptying it: for a file the user named (it may be a link they made).
  static NewFile Open(const std::filesystem::path& path, std::string& error);
  // Creates dir/<stem><n><ext> for the first n from 1 whose name is free.
  static NewFile CreateNumbered(const std::filesystem::path& dir, std::string_view stem, std::string_view ext,
                                std::string& error);

  [[nodiscard]] bool IsOpen() const { return file_ != nullptr; }
  [[nodiscard]] const std::filesystem::path& path() const { return path_; }
  // Appends bytes; false (and `ok()` false from then on) when they could not all be written.
  bool Write(std::string_view bytes);
  // Pushes what is buffered to the operating system; false on an error (a full disk).
  bool Flush();
  // Flushes, fsyncs when asked, closes; false if any write, the flush or the close failed.
  bool Close(bool sync = false);
  [[nodiscard]] bool ok() const { return ok_; }
  [[nodiscard]] const std::string& error() const { return error_; }

 private:
  static NewFile OpenFd(const std::filesystem::path& path, int flags, std::string& error);

  std::FILE* file_ = nullptr;
  std::filesystem::path path_;
  bool ok_ = true;
  std::string error_;
};

// Replaces `path` with `bytes`: written to a new, uniquely named file beside it, synced, then
// renamed over it. Nothing outside the folder is touched even if a link was planted at a
// predictable temporary name. On failure `path` is left as it was.
bool ReplaceFile(const std::filesystem::path& path, std::string_view bytes, std::string& error);

}  // namespace vh
