// nickgen's system calls on Windows.
#include <windows.h>
// clang-format off
#include <bcrypt.h>
// clang-format on
#include <fcntl.h>
#include <io.h>
#include <psapi.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>

#include "console.h"
#include "system.h"
#include "system_dlls.h"

namespace platform::sys {

namespace {

constexpr std::size_t kLarge = std::size_t{256} << 10;  // from here on, straight from the system
HANDLE handled = nullptr;                               // set once the clean-up is done

std::atomic<bool> endAtOnce{true};
// The code page of what goes to standard output; every other stream carries UTF-8.
std::atomic<unsigned> outputCodePage{platform::kUtf8CodePage};

BOOL WINAPI Note(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT) return FALSE;
  // The system's own handler ends the process, with STATUS_CONTROL_C_EXIT.
  if (endAtOnce.load()) return FALSE;
  int expected = 0;
  detail::interruption.compare_exchange_strong(expected, static_cast<int>(event) + 1);
  // A closing console ends the process as soon as this returns: wait for the clean-up.
  if (event == CTRL_CLOSE_EVENT && handled) WaitForSingleObject(handled, 4000);
  return TRUE;
}

}  // namespace

void StartProgram() {
  for (std::FILE* stream : {stdin, stdout, stderr}) _setmode(_fileno(stream), _O_BINARY);
  CatchInterruptions();
}

// Windows has no SIGPIPE: the code says it.
int EndProgram(int code, int) { return code; }

bool IsTerminal(std::FILE* stream) { return _isatty(_fileno(stream)) != 0; }

void UseEncoding(std::FILE* stream, bool gbk) {
  if (stream == stdout) outputCodePage = gbk ? platform::kGbkCodePage : platform::kUtf8CodePage;
}

int WriteAll(std::FILE* stream, std::string_view bytes) {
  // Past the C runtime, as on POSIX: its text mode would add a CR before every LF, and it says
  // other things than the system of a pipe whose reader has gone.
  if (std::fflush(stream) != 0) return errno ? errno : EIO;
  if (platform::IsConsole(stream)) {
    const unsigned codePage = stream == stdout ? outputCodePage.load() : platform::kUtf8CodePage;
    return platform::WriteToConsole(stream, codePage, bytes) ? 0 : EIO;
  }
  const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
  while (!bytes.empty()) {
    const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), DWORD{1} << 30));
    DWORD written = 0;
    if (!WriteFile(handle, bytes.data(), piece, &written, nullptr)) {
      switch (GetLastError()) {
        case ERROR_NO_DATA:  // under Wine ERROR_PIPE_NOT_CONNECTED
        case ERROR_BROKEN_PIPE:
        case ERROR_PIPE_NOT_CONNECTED:
          return EPIPE;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
          return ENOSPC;
        case ERROR_ACCESS_DENIED:
          return EACCES;
        default:
          return EIO;
      }
    }
    bytes.remove_prefix(written);
  }
  return 0;
}

void WidenPipe(std::FILE*) {}

void* AllocateLarge(std::size_t bytes) {
  if (bytes < kLarge) return std::calloc(bytes == 0 ? 1 : bytes, 1);
  return VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
}

void FreeLarge(void* memory, std::size_t bytes) {
  if (!memory) return;
  if (bytes < kLarge) {
    std::free(memory);
  } else {
    VirtualFree(memory, 0, MEM_RELEASE);
  }
}

std::uint64_t EntropySeed() {
  // bcrypt.dll is not one of the DLLs Windows always takes from its own folder: an import of it
  // would be looked for beside the program first. Loaded by its full path instead, once.
  using GenRandom = NTSTATUS(WINAPI*)(BCRYPT_ALG_HANDLE, PUCHAR, ULONG, ULONG);
  static const auto generate =
      platform::FunctionOf<GenRandom>(platform::LoadSystemDll(L"bcrypt.dll"), "BCryptGenRandom");
  std::uint64_t seed = 0;
  if (!generate ||
      generate(nullptr, reinterpret_cast<PUCHAR>(&seed), sizeof seed, BCRYPT_USE_SYSTEM_PREFERRED_RNG) != 0) {
    std::abort();  // every Windows since Vista has it
  }
  return seed;
}

std::uint64_t MemoryAvailable() {
  std::uint64_t least = UINT64_MAX;
  auto take = [&least](std::uint64_t left) { least = std::min(least, left); };
  MEMORYSTATUSEX status{};
  status.dwLength = sizeof status;
  if (GlobalMemoryStatusEx(&status)) {
    take(status.ullAvailPhys);
    take(status.ullAvailVirtual);  // the address space left (a 32-bit program's few GiB)
  }
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION job{};
  if (QueryInformationJobObject(nullptr, JobObjectExtendedLimitInformation, &job, sizeof job, nullptr)) {
    PROCESS_MEMORY_COUNTERS_EX counters{};
    counters.cb = sizeof counters;
    std::uint64_t used =
        GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                             sizeof counters)
            ? counters.PrivateUsage
            : 0;
    auto left = [](std::uint64_t limit, std::uint64_t inUse) { return limit > inUse ? limit - inUse : 0; };
    if (job.BasicLimitInformation.LimitFlags & JOB_OBJECT_LIMIT_PROCESS_MEMORY)
      take(left(job.ProcessMemoryLimit, used));
    if (job.BasicLimitInformation.LimitFlags & JOB_OBJECT_LIMIT_JOB_MEMORY)
      take(left(job.JobMemoryLimit, job.PeakJobMemoryUsed));
  }
  return least;
}

void CatchInterruptions() {
  handled = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  SetConsoleCtrlHandler(Note, TRUE);
}

void DeferInterruptions() { endAtOnce.store(false); }

int InterruptedExitCode(int) { return static_cast<int>(STATUS_CONTROL_C_EXIT); }

void InterruptionHandled() {
  if (handled) SetEvent(handled);
}

InterruptionsElsewhere::InterruptionsElsewhere() {}
InterruptionsElsewhere::~InterruptionsElsewhere() {}

}  // namespace platform::sys
