// The system calls behind FileReplacement, one implementation per system
// (file_system_posix.cpp, file_system_win.cpp). Errors are errno values, so that both systems
// give the same text for the same trouble.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace platform::file_system {

using File = std::intptr_t;  // a descriptor, or a HANDLE
inline constexpr File kNoFile = -1;

enum class Kind {
  Missing,       // nothing has that name (its folder may be missing too)
  Regular,       // a file
  ReadOnly,      // a file that may not be written
  Folder,        //
  Device,        // anything else: a device, a FIFO, a socket; written in place
  DanglingLink,  // a link to nothing, which writing through makes (Windows)
  Other,         // not a regular file, as seen without following a link (KindHere)
};

struct Place {
  Kind kind = Kind::Missing;
  std::filesystem::path path;  // where the links end, or the link itself for DanglingLink
  int error = 0;               // when not 0, nothing can be said of the place
};

// Follows the links at path to the name they end at, and says what is there.
Place Locate(const std::filesystem::path& path);
// What is at path itself, a link not followed: Missing, Regular or Other.
Kind KindHere(const std::filesystem::path& path);

// Each returns 0 or an errno value.
int CreateNew(const std::filesystem::path& path, File& file);  // fails with EEXIST when path exists
// As CreateNew, for a file that is to take the place of the regular file at old: before a byte
// is written it has what old has besides its bytes, as far as this process may give it, and
// never lets anyone read it who could not read old.
// - POSIX: the mode bits, owner and group. An owner or group that cannot be kept becomes the
//   writer's; then the set-user-ID or set-group-ID bit goes, and the writer's group may do no
//   more than everyone may.
// - Windows: the hidden, system and not-indexed attributes (archive is set, the bytes being
//   new), and the security descriptor: its access list, and its owner and group where they may
//   be set. An access list that cannot be read refuses the file.
// A missing old makes a plain new file.
int CreateReplacement(const std::filesystem::path& path, const std::filesystem::path& old, File& file);
int OpenExisting(const std::filesystem::path& path, File& file);
int WriteSome(File file, std::string_view bytes, std::size_t& written);  // one write
int Flush(File file);                                                    // to the disk
int DeleteWhenClosed(File file);  // the file made through a link by CreateNew
int Close(File file);
int Rename(const std::filesystem::path& from, const std::filesystem::path& to);  // replacing to
void Remove(const std::filesystem::path& path);

unsigned long ProcessId();

}  // namespace platform::file_system
