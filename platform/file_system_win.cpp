// FileReplacement's system calls on Windows.
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "file_system.h"
#include "link_target.h"

namespace platform::file_system {

namespace {

namespace fs = std::filesystem;

HANDLE AsHandle(File file) { return reinterpret_cast<HANDLE>(file); }

// The errno value for a Windows error, so both systems describe a trouble alike.
int ErrnoFrom(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
      return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT:
      return EACCES;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return EEXIST;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_FILENAME_EXCED_RANGE:
      return ENAMETOOLONG;
    case ERROR_INVALID_NAME:
      return EINVAL;
    case ERROR_DIRECTORY:
      return ENOTDIR;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      return ENOMEM;
    case ERROR_OPERATION_ABORTED:
      return EINTR;
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA:
      return EPIPE;
    default:
      return EIO;
  }
}

int LastError() { return ErrnoFrom(GetLastError()); }

Kind KindOfAttributes(DWORD attributes) {
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return Kind::Folder;
  return attributes & FILE_ATTRIBUTE_READONLY ? Kind::ReadOnly : Kind::Regular;
}

// What is at a name that no link leads away from.
Place Inspect(const std::wstring& path) {
  Place place{Kind::Missing, path, 0};
  // Opened for no access at all: a device (NUL, a pipe) says what it is, and a file another
  // program holds without sharing can still be looked at.
  HANDLE handle = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle != INVALID_HANDLE_VALUE) {
    DWORD type = GetFileType(handle);
    BY_HANDLE_FILE_INFORMATION info{};
    bool known = type == FILE_TYPE_DISK && GetFileInformationByHandle(handle, &info);
    CloseHandle(handle);
    if (type != FILE_TYPE_DISK) {
      place.kind = Kind::Device;
      return place;
    }
    if (known) {
      place.kind = KindOfAttributes(info.dwFileAttributes);
      return place;
    }
  }
  DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES) {
    place.kind = KindOfAttributes(attributes);
  } else if (DWORD error = GetLastError(); error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) {
    place.error = ErrnoFrom(error);
  }
  // Not found, the name or its folder: making the temporary file says which.
  return place;
}

// What a replacement keeps of the old file's attributes. Read-only never gets here (Locate
// refuses it), and archive says the bytes have changed since the last backup, which they have.
constexpr DWORD kKeptAttributes =
    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

// The parts of the old file's security descriptor a replacement is made with, most first: an
// owner or a group this process may not give is left to the system, which gives the writer's.
// The access list is never left out.
constexpr SECURITY_INFORMATION kSecurityTries[] = {
    OWNER_SECURITY_INFORMATION | GROUP_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION,
    GROUP_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION,
    DACL_SECURITY_INFORMATION,
};

// Those parts of the security descriptor of the file at path; a Windows error, or 0.
DWORD ReadSecurity(const fs::path& path, SECURITY_INFORMATION parts, std::vector<unsigned char>& security) {
  security.clear();
  DWORD size = 0;
  // The size asked for first may have grown by the second call, should the list change between.
  for (int tries = 0; tries < 4; ++tries) {
    if (GetFileSecurityW(path.c_str(), parts, security.empty() ? nullptr : security.data(), size, &size))
      return 0;
    DWORD error = GetLastError();
    if (error != ERROR_INSUFFICIENT_BUFFER) return error;
    security.resize(size);
  }
  return ERROR_INSUFFICIENT_BUFFER;
}

// A Windows error, or 0.
DWORD Create(const fs::path& path, SECURITY_ATTRIBUTES* security, File& file) {
  // DELETE too, so that a file made through a link can be taken back (DeleteWhenClosed). The
  // maker of a file gets what it asks for, whatever the access list given says.
  HANDLE handle = CreateFileW(path.c_str(), GENERIC_WRITE | DELETE, 0, security, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return GetLastError();
  file = reinterpret_cast<File>(handle);
  return 0;
}

}  // namespace

Place Locate(const fs::path& given) {
  platform::LinkTarget link = platform::ResolveLink(given.wstring());
  switch (link.kind) {
    case platform::LinkTarget::Kind::Dangling:
      return {Kind::DanglingLink, given, 0};
    case platform::LinkTarget::Kind::Failed:
      // The link's file opened, so it exists, but Windows would not name it: nothing can be
      // put beside it, and a new file made through the link would find it there. Refused, so
      // that it is never opened for writing (which would cut it short before the bytes are
      // whole).
      return {Kind::Missing, given, EIO};
    case platform::LinkTarget::Kind::Resolved:
      return Inspect(link.path);
    case platform::LinkTarget::Kind::NotALink:
      break;
  }
  return Inspect(given.wstring());
}

Kind KindHere(const fs::path& path) {
  DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? Kind::Missing : Kind::Other;
  }
  if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE))
    return Kind::Other;
  return Kind::Regular;
}

int CreateNew(const fs::path& path, File& file) {
  DWORD error = Create(path, nullptr, file);
  return error ? ErrnoFrom(error) : 0;
}

int CreateReplacement(const fs::path& path, const fs::path& old, File& file) {
  DWORD attributes = GetFileAttributesW(old.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND ? CreateNew(path, file) : ErrnoFrom(error);
  }
  // The security descriptor goes in with the making, so the file never has the folder's
  // (perhaps wider) access list. One that cannot be read (the old file's list withholds
  // READ_CONTROL) refuses the replacement rather than give the bytes to whoever the folder
  // lets in; a file system that keeps none has nothing to keep.
  DWORD error = 0;
  File made = kNoFile;
  for (SECURITY_INFORMATION parts : kSecurityTries) {
    std::vector<unsigned char> security;
    DWORD reading = ReadSecurity(old, parts, security);
    if (reading == ERROR_NOT_SUPPORTED || reading == ERROR_INVALID_FUNCTION) {
      security.clear();
    } else if (reading) {
      return ErrnoFrom(reading);
    }
    SECURITY_ATTRIBUTES given{sizeof given, security.empty() ? nullptr : security.data(), FALSE};
    error = Create(path, &given, made);
    if (error != ERROR_INVALID_OWNER && error != ERROR_INVALID_PRIMARY_GROUP) break;
  }
  if (error) return ErrnoFrom(error);
  FILE_BASIC_INFO basic{};  // times of 0 stay as they are
  basic.FileAttributes = (attributes & kKeptAttributes) | FILE_ATTRIBUTE_ARCHIVE;
  if (!SetFileInformationByHandle(AsHandle(made), FileBasicInfo, &basic, sizeof basic)) {
    int failure = LastError();
    DeleteWhenClosed(made);
    Close(made);
    return failure;
  }
  file = made;
  return 0;
}

int OpenExisting(const fs::path& path, File& file) {
  HANDLE handle = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return LastError();
  file = reinterpret_cast<File>(handle);
  return 0;
}

int WriteSome(File file, std::string_view bytes, std::size_t& written) {
  DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30)), done = 0;
  if (!WriteFile(AsHandle(file), bytes.data(), chunk, &done, nullptr)) return LastError();
  written = done;
  return 0;
}

int Flush(File file) { return FlushFileBuffers(AsHandle(file)) ? 0 : LastError(); }

int DeleteWhenClosed(File file) {
  FILE_DISPOSITION_INFO remove{TRUE};
  return SetFileInformationByHandle(AsHandle(file), FileDispositionInfo, &remove, sizeof remove)
             ? 0
             : LastError();
}

int Close(File file) { return CloseHandle(AsHandle(file)) ? 0 : LastError(); }

int Rename(const fs::path& from, const fs::path& to) {
  return MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
             ? 0
             : LastError();
}

void Remove(const fs::path& path) { DeleteFileW(path.c_str()); }

unsigned long ProcessId() { return GetCurrentProcessId(); }

}  // namespace platform::file_system
