#include "file_replacement.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>

#include "file_system.h"

namespace results {

namespace sys = platform::file_system;

namespace {

// Numbers the temporary files of this process; one that is taken already is skipped.
std::atomic<unsigned> temporaryNumber{0};
constexpr int kTemporaryTries = 10000;

}  // namespace

FileReplacement::FileReplacement(const std::filesystem::path& path) {
  if (path.empty()) {
    Fail(ENOENT);
    return;
  }
  sys::Place place = sys::Locate(path);
  target_ = place.path;
  if (place.error) {
    Fail(place.error);
    return;
  }
  int error = 0;
  switch (place.kind) {
    case sys::Kind::Folder:
      error = EISDIR;
      break;
    case sys::Kind::ReadOnly:
      Fail("the file is read-only");
      return;
    case sys::Kind::Device:
      way_ = Way::Direct;
      error = sys::OpenExisting(target_, file_);
      break;
    case sys::Kind::DanglingLink:
      // There is no old file to keep: the bytes go straight into the file the link names.
      way_ = Way::ThroughLink;
      error = sys::CreateNew(target_, file_);
      break;
    case sys::Kind::Missing:
    case sys::Kind::Regular:
      way_ = Way::Replace;
      if (!OpenTemporary(place.kind == sys::Kind::Regular)) return;
      break;
    case sys::Kind::Other:  // Locate says what the links end at, never this
      error = EIO;
      break;
  }
  if (error) {
    Fail(error);
    return;
  }
  state_ = State::Open;
}

FileReplacement::~FileReplacement() { Abandon(); }

// A new file beside the target, made here and now: a name that is taken (even by a link
// planted there) is never opened, another number is tried instead. In place of an old file it
// has the old file's permissions from the start, so that the bytes are never readable by more
// than could read the old ones, under either name.
bool FileReplacement::OpenTemporary(bool replacing) {
  std::string stem = std::to_string(sys::ProcessId());
  stem.insert(stem.begin(), '.');
  stem += '-';
  for (int tries = 0; tries < kTemporaryTries; ++tries) {
    temporary_ = target_;
    temporary_ += stem + std::to_string(temporaryNumber++) + ".tmp";
    int error =
        replacing ? sys::CreateReplacement(temporary_, target_, file_) : sys::CreateNew(temporary_, file_);
    if (!error) return true;
    if (error != EEXIST) {
      Fail(error);
      break;
    }
  }
  if (ok()) Fail(EEXIST);
  temporary_.clear();
  return false;
}

void FileReplacement::Fail(int error) { Fail(std::strerror(error)); }

void FileReplacement::Fail(std::string problem) {
  if (problem_.empty()) problem_ = problem.empty() ? std::string(std::strerror(EIO)) : std::move(problem);
}

void FileReplacement::Close() {
  if (file_ != sys::kNoFile) sys::Close(file_);
  file_ = sys::kNoFile;
}

bool FileReplacement::Write(std::string_view bytes) {
  if (state_ != State::Open) Fail(EBADF);
  if (!ok()) return false;
  while (!bytes.empty()) {
    std::size_t written = 0;
    if (int error = sys::WriteSome(file_, bytes, written)) {
      Fail(error);
      return false;
    }
    if (written == 0) {  // a write that takes nothing and gives no reason: there is no room
      Fail(ENOSPC);
      return false;
    }
    bytes.remove_prefix(std::min(written, bytes.size()));
  }
  return true;
}

bool FileReplacement::Commit() {
  if (state_ == State::Committed) return ok();
  if (state_ != State::Open) Fail(EBADF);
  if (!ok()) {
    Abandon();
    return false;
  }
  int error = way_ == Way::Direct ? 0 : sys::Flush(file_);
  if (error && way_ == Way::ThroughLink) sys::DeleteWhenClosed(file_);
  int closing = sys::Close(file_);
  file_ = sys::kNoFile;
  if (!error) error = closing;
  if (!error && way_ == Way::Replace) {
    // The target may have changed since it was looked at: never rename over anything that has
    // become a folder, a device or a link meanwhile.
    if (sys::KindHere(target_) == sys::Kind::Other) {
      error = EEXIST;
    } else {
      error = sys::Rename(temporary_, target_);
    }
  }
  if (error) {
    Fail(error);
    if (way_ == Way::Replace) sys::Remove(temporary_);
    state_ = State::Closed;
    return false;
  }
  state_ = State::Committed;
  return true;
}

void FileReplacement::Abandon() {
  if (state_ != State::Open) return;
  state_ = State::Closed;
  if (way_ == Way::ThroughLink && file_ != sys::kNoFile) sys::DeleteWhenClosed(file_);
  Close();
  if (way_ == Way::Replace) sys::Remove(temporary_);
}

bool WriteWholeFile(const std::filesystem::path& path, std::string_view bytes) {
  FileReplacement file(path);
  return file.Write(bytes) && file.Commit();
}

}  // namespace results
