// Writing a file so that its old content stays until the new bytes are whole: the window's
// export and nickgen's -o both write through this.
//
// Where the bytes go is decided when the object is made:
// - a link is followed to the name it ends at, and the link stays;
// - a regular file, or a name that does not exist yet, gets a temporary file beside it that is
//   renamed over it at Commit; a regular file's replacement keeps its permissions (the mode,
//   owner and group on POSIX; the attributes and the security descriptor on Windows), as
//   file_system.h's CreateReplacement says;
// - a device, a FIFO or a socket is written directly;
// - a folder, a read-only file or a name in a missing folder gets nothing.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace results {

class FileReplacement {
 public:
  // Decides where the bytes go and opens it; ok() says whether that worked.
  explicit FileReplacement(const std::filesystem::path& path);
  // An uncommitted write is abandoned.
  ~FileReplacement();
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  // Opened, and no write has failed.
  bool ok() const { return problem_.empty(); }
  // Why not, in one line of UTF-8 (the system's error text, or "the file is read-only").
  const std::string& problem() const { return problem_; }

  // Writes every byte; false (problem set) when the system refuses one, or when a signal
  // interrupts a write (the caller then abandons).
  bool Write(std::string_view bytes);
  // Flushes and closes; a replacement's temporary file then takes the target's place. False
  // (problem set) when any of it fails, and then the old file is as it was and the temporary
  // file is gone.
  bool Commit();
  // Closes and removes what was made for the new bytes; the old file stays as it was. Nothing
  // happens after Commit or a first Abandon.
  void Abandon();

 private:
  enum class Way {
    Replace,      // into temporary_, renamed over target_ at Commit
    Direct,       // into target_ itself (a device, a FIFO)
    ThroughLink,  // into a file made through a dangling link, deleted again on failure
  };
  enum class State { Open, Committed, Closed };

  void Fail(int error);
  void Fail(std::string problem);
  void Close();
  bool OpenTemporary(bool replacing);

  Way way_ = Way::Replace;
  State state_ = State::Closed;
  std::intptr_t file_ = -1;  // a descriptor or a handle, as file_system.h has it
  std::filesystem::path target_, temporary_;
  std::string problem_;
};

// Writes all bytes to the file through a FileReplacement; false when it cannot be written or
// replaced, and then the old file is as it was.
bool WriteWholeFile(const std::filesystem::path& path, std::string_view bytes);

}  // namespace results
