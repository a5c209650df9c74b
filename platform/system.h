// What nickgen asks of the operating system, in one place: how the process starts and ends,
// whether a stream is a terminal, large zeroed buffers, a seed from the system's entropy, and
// interruptions (Ctrl+C and its kin). system_posix.cpp and system_win.cpp answer it; nothing in
// cli/ asks the system itself.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>

namespace platform::sys {

// What a command-line program does first: the standard streams take and give bytes as they are
// (Windows' C runtime would turn LF into CR LF, and stop reading at a Ctrl+Z); a reader of
// standard output that goes away shows as a failed write (POSIX: SIGPIPE ignored, unless the
// caller had ignored it already); and interruptions are caught (CatchInterruptions).
void StartProgram();
// The program's exit code, given closedPipe, the code for a reader of standard output that went
// away: on POSIX the program then ends by SIGPIPE instead, as filters do (unless the caller had
// ignored it); otherwise the code is returned as it is.
int EndProgram(int code, int closedPipe);

bool IsTerminal(std::FILE* stream);

// Writes every byte to the stream, past anything it buffers; 0, or the system's error number
// (EINTR once an interruption has come, even part-way through a write; EPIPE when the reader
// of a pipe has gone). A console on Windows gets the text as characters (UseEncoding).
int WriteAll(std::FILE* stream, std::string_view bytes);

// What WriteAll's bytes to the stream are: GBK, or UTF-8 (what every stream has until told).
// A console on Windows is written as UTF-16, whatever its code page, which nickgen never
// changes; a pipe, a file or anything else gets the bytes as they are.
void UseEncoding(std::FILE* stream, bool gbk);

// Gives a pipe a buffer of a chunk's size where the system allows it, so that the writer and
// the reader wake each other a few times a chunk instead of every 64 KiB.
void WidenPipe(std::FILE* stream);

// At least bytes of zeroed memory, in huge pages where the system gives them (a fault per
// small page costs more than filling it); nullptr when there is none. Freed with the same size.
void* AllocateLarge(std::size_t bytes);
void FreeLarge(void* memory, std::size_t bytes);

// 64 bits from the system's entropy source.
std::uint64_t EntropySeed();

// The bytes this process can still take: the least of the memory the system has available
// and what its own limits leave (its address space and data limits and its cgroup's on Linux,
// its job's on Windows). UINT64_MAX when none of them can be read.
std::uint64_t MemoryAvailable();

// From CatchInterruptions on, an interruption (SIGINT, SIGTERM, SIGHUP; on Windows Ctrl+C,
// Ctrl+Break, closing the console) ends the process at once with InterruptedExitCode, wherever
// it waits (reading a file, computing, opening a FIFO): there is nothing to undo yet. From
// DeferInterruptions on, when the output is about to be opened, it is noted here instead: a
// running batch stops at once, and the program cleans up and ends with the same code.
void CatchInterruptions();
void DeferInterruptions();
namespace detail {
inline std::atomic<int> interruption{0};
}
// What interrupted the program (a signal's number, or a console event + 1), 0 when nothing has.
inline int Interruption() { return detail::interruption.load(std::memory_order_relaxed); }
// 128 + the signal's number on POSIX; STATUS_CONTROL_C_EXIT on Windows.
int InterruptedExitCode(int interruption);
// Tells a console that is closing that the clean-up is done (Windows); nothing elsewhere.
void InterruptionHandled();

// While one lives, the threads the calling thread starts take no interruption: it reaches
// the thread that writes, whose blocked write it cuts short.
class InterruptionsElsewhere {
 public:
  InterruptionsElsewhere();
  ~InterruptionsElsewhere();
  InterruptionsElsewhere(const InterruptionsElsewhere&) = delete;
  InterruptionsElsewhere& operator=(const InterruptionsElsewhere&) = delete;

 private:
  alignas(8) unsigned char saved_[128];
};

}  // namespace platform::sys
