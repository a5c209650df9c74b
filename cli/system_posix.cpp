// nickgen's system calls on POSIX systems.
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/random.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "system.h"

namespace nickgen::sys {

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;
constexpr std::size_t kMapped = kHugePage / 8;  // from here on, straight from the system
constexpr int kInterruptions[] = {SIGINT, SIGTERM, SIGHUP};

std::size_t MappedSize(std::size_t bytes) { return (bytes + kHugePage - 1) / kHugePage * kHugePage; }

void Note(int signal) {
  int expected = 0;
  detail::interruption.compare_exchange_strong(expected, signal);
}

}  // namespace

bool IsTerminal(std::FILE* stream) { return isatty(fileno(stream)) != 0; }

int WriteAll(std::FILE* stream, std::string_view bytes) {
  if (std::fflush(stream) != 0) return errno ? errno : EIO;
  int fd = fileno(stream);
  while (!bytes.empty()) {
    // A write to a full pipe that a signal cuts short returns what it wrote: look before
    // writing the rest.
    if (Interruption()) return EINTR;
    ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

void WidenPipe(std::FILE* stream) {
  // Refused for what is not a pipe, or above the system's limit: the pipe then stays as it is.
  fcntl(fileno(stream), F_SETPIPE_SZ, 1 << 20);
}

void* AllocateLarge(std::size_t bytes) {
  if (bytes < kMapped) return std::calloc(bytes == 0 ? 1 : bytes, 1);
  std::size_t mapped = MappedSize(bytes);
  if (mapped < bytes) return nullptr;
  void* memory = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (memory == MAP_FAILED) return nullptr;
#ifdef MADV_HUGEPAGE
  madvise(memory, mapped, MADV_HUGEPAGE);
#endif
  return memory;
}

void FreeLarge(void* memory, std::size_t bytes) {
  if (!memory) return;
  if (bytes < kMapped) {
    std::free(memory);
  } else {
    munmap(memory, MappedSize(bytes));
  }
}

std::uint64_t EntropySeed() {
  std::uint64_t seed = 0;
  auto* bytes = reinterpret_cast<unsigned char*>(&seed);
  std::size_t got = 0;
  while (got < sizeof seed) {
    ssize_t n = getrandom(bytes + got, sizeof seed - got, 0);
    if (n > 0) {
      got += static_cast<std::size_t>(n);
    } else if (n < 0 && errno != EINTR) {
      std::abort();  // a kernel without getrandom (before 3.17) is not supported
    }
  }
  return seed;
}

void CatchInterruptions() {
  struct sigaction action {};
  action.sa_handler = Note;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a write blocked on a full pipe returns at once
  for (int signal : kInterruptions) {
    // A signal ignored when the program started (nohup, a background job) stays ignored.
    struct sigaction old {};
    if (sigaction(signal, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
    sigaction(signal, &action, nullptr);
  }
}

int InterruptedExitCode(int interruption) { return 128 + interruption; }

void InterruptionHandled() {}

InterruptionsElsewhere::InterruptionsElsewhere() {
  static_assert(sizeof(sigset_t) <= sizeof saved_);
  sigset_t blocked;
  sigemptyset(&blocked);
  for (int signal : kInterruptions) sigaddset(&blocked, signal);
  pthread_sigmask(SIG_BLOCK, &blocked, reinterpret_cast<sigset_t*>(saved_));
}

InterruptionsElsewhere::~InterruptionsElsewhere() {
  pthread_sigmask(SIG_SETMASK, reinterpret_cast<sigset_t*>(saved_), nullptr);
}

}  // namespace nickgen::sys
