// FileReplacement's system calls on Linux and the other POSIX systems.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <system_error>

#include "file_system.h"

namespace platform::file_system {

namespace {

namespace fs = std::filesystem;

constexpr int kMostLinks = 40;  // as the kernel allows in one path

// Follows a chain of symbolic links to the name it ends at, which may not exist; a relative
// link is read from the link's own folder.
int FollowLinks(fs::path& path) {
  for (int hops = 0;; ++hops) {
    struct stat own {};
    if (lstat(path.c_str(), &own) != 0 || !S_ISLNK(own.st_mode)) return 0;
    if (hops == kMostLinks) return ELOOP;
    std::error_code ec;
    fs::path link = fs::read_symlink(path, ec);
    if (ec) return ec.value();
    path = link.is_absolute() ? link : path.parent_path() / link;
  }
}

}  // namespace

Place Locate(const fs::path& given) {
  Place place{Kind::Missing, given, 0};
  struct stat status {};
  if (stat(given.c_str(), &status) != 0) {
    // Nothing there yet (or a link to nothing): the name the links end at is the one made.
    if (errno == ENOENT) {
      place.error = FollowLinks(place.path);
    } else {
      place.error = errno;
    }
    return place;
  }
  if (S_ISDIR(status.st_mode)) {
    place.kind = Kind::Folder;
  } else if (!S_ISREG(status.st_mode)) {
    place.kind = Kind::Device;
  } else {
    // The owner's write bit, not access(): root may write anything, yet a file its owner
    // marked read-only is left alone.
    place.kind = status.st_mode & S_IWUSR ? Kind::Regular : Kind::ReadOnly;
    place.error = FollowLinks(place.path);
    if (!place.error && KindHere(place.path) != Kind::Regular) {
      // A link the system follows in its own way (/proc/self/fd/N): ask it where it ends.
      if (char* real = realpath(given.c_str(), nullptr)) {
        place.path = real;
        std::free(real);
      } else {
        place.error = errno;
      }
    }
  }
  return place;
}

Kind KindHere(const fs::path& path) {
  struct stat own {};
  if (lstat(path.c_str(), &own) != 0) return errno == ENOENT ? Kind::Missing : Kind::Other;
  return S_ISREG(own.st_mode) ? Kind::Regular : Kind::Other;
}

int CreateNew(const fs::path& path, File& file) {
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
  if (fd < 0) return errno;
  file = fd;
  return 0;
}

int CreateReplacement(const fs::path& path, const fs::path& old, File& file) {
  struct stat was {};
  if (stat(old.c_str(), &was) != 0) return errno == ENOENT ? CreateNew(path, file) : errno;
  // Readable by its maker alone until it has old's mode.
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0600);
  if (fd < 0) return errno;
  // Without the right to give the file away (EPERM) the writer keeps it, perhaps with old's
  // group still, as any editor does; the mode is set for whoever the file ended up with.
  if (fchown(fd, was.st_uid, was.st_gid) != 0 && fchown(fd, static_cast<uid_t>(-1), was.st_gid) != 0) {
    // Neither: the writer's file, in the writer's group.
  }
  struct stat now {};
  mode_t mode = was.st_mode & 07777;
  int error = fstat(fd, &now) != 0 ? errno : 0;
  if (!error) {
    if (now.st_uid != was.st_uid) mode &= ~S_ISUID;
    if (now.st_gid != was.st_gid) {
      // Another group: it may do no more than everyone may.
      mode = (mode & ~(S_ISGID | S_IRWXG)) | (mode & S_IRWXG & ((mode & S_IRWXO) << 3));
    }
    if (fchmod(fd, mode) != 0) error = errno;
  }
  if (error) {
    close(fd);
    unlink(path.c_str());
    return error;
  }
  file = fd;
  return 0;
}

int OpenExisting(const fs::path& path, File& file) {
  int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return errno;
  file = fd;
  return 0;
}

int WriteSome(File file, std::string_view bytes, std::size_t& written) {
  ssize_t n = write(static_cast<int>(file), bytes.data(), std::min<std::size_t>(bytes.size(), 1u << 30));
  if (n < 0) return errno;
  written = static_cast<std::size_t>(n);
  return 0;
}

int Flush(File file) { return fsync(static_cast<int>(file)) == 0 ? 0 : errno; }

// Locate follows every link here, so no file is ever made through one.
int DeleteWhenClosed(File) { return ENOTSUP; }

int Close(File file) {
  // After EINTR the descriptor is gone all the same (Linux).
  return close(static_cast<int>(file)) == 0 || errno == EINTR ? 0 : errno;
}

int Rename(const fs::path& from, const fs::path& to) {
  return rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

void Remove(const fs::path& path) { unlink(path.c_str()); }

unsigned long ProcessId() { return static_cast<unsigned long>(getpid()); }

}  // namespace platform::file_system
