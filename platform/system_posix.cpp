// nickgen's system calls on POSIX systems.
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/random.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <utility>

#include "system.h"

namespace platform::sys {

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;
constexpr std::size_t kMapped = kHugePage / 8;  // from here on, straight from the system
constexpr int kInterruptions[] = {SIGINT, SIGTERM, SIGHUP};

std::size_t MappedSize(std::size_t bytes) { return (bytes + kHugePage - 1) / kHugePage * kHugePage; }

std::atomic<bool> endAtOnce{true};
static_assert(std::atomic<bool>::is_always_lock_free);

void Note(int signal) {
  if (endAtOnce.load(std::memory_order_relaxed)) _exit(InterruptedExitCode(signal));
  int expected = 0;
  detail::interruption.compare_exchange_strong(expected, signal);
}

// The first number in the file after key ("" for the first in the file); nullopt when there is
// none.
std::optional<std::uint64_t> NumberIn(const std::string& path, std::string_view key = {}) {
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    if (line.compare(0, key.size(), key) != 0) continue;
    const char* start = line.c_str() + key.size();
    while (*start == ' ' || *start == '\t') ++start;
    char* end = nullptr;
    errno = 0;
    unsigned long long value = std::strtoull(start, &end, 10);
    if (end == start || errno) return std::nullopt;
    return value;
  }
  return std::nullopt;
}

// Lowers least to left, when left is known and lower.
void Lower(std::uint64_t& least, std::optional<std::uint64_t> left) {
  if (left && *left < least) least = *left;
}

// What the limit leaves above what is in use; nullopt when either is unknown.
std::optional<std::uint64_t> Left(std::optional<std::uint64_t> limit, std::optional<std::uint64_t> used) {
  if (!limit || !used) return std::nullopt;
  return *limit > *used ? *limit - *used : 0;
}

// Lowers least to what the memory limits of the process's cgroup and the groups above it leave
// (version 2, else version 1), where a limit is set and can be read.
void LowerToCgroups(std::uint64_t& least) {
  std::ifstream groups("/proc/self/cgroup");
  std::string line;
  while (std::getline(groups, line)) {
    std::string path;
    std::string base;
    const char* maxName;
    const char* currentName;
    if (line.rfind("0::", 0) == 0) {
      path = line.substr(3), base = "/sys/fs/cgroup", maxName = "/memory.max",
      currentName = "/memory.current";
    } else if (std::size_t at = line.find(":memory:"); at != std::string::npos) {
      path = line.substr(at + 8), base = "/sys/fs/cgroup/memory", maxName = "/memory.limit_in_bytes",
      currentName = "/memory.usage_in_bytes";
    } else {
      continue;
    }
    // From the group up to the root; "max" reads as no number: no limit at that level.
    for (;;) {
      if (path == "/") path.clear();
      Lower(least, Left(NumberIn(base + path + maxName), NumberIn(base + path + currentName)));
      std::size_t slash = path.find_last_of('/');
      if (slash == std::string::npos) break;
      path.resize(slash);
    }
  }
}

std::uint64_t PageBytes() { return static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE)); }

}  // namespace

namespace {
bool pipeIgnoredAlready = false;
}  // namespace

void StartProgram() {
  struct sigaction old {};
  pipeIgnoredAlready = sigaction(SIGPIPE, nullptr, &old) == 0 && old.sa_handler == SIG_IGN;
  std::signal(SIGPIPE, SIG_IGN);
  CatchInterruptions();
}

int EndProgram(int code, int closedPipe) {
  if (code == closedPipe && !pipeIgnoredAlready) {
    std::signal(SIGPIPE, SIG_DFL);
    std::raise(SIGPIPE);
  }
  return code;
}

bool IsTerminal(std::FILE* stream) { return isatty(fileno(stream)) != 0; }

void UseEncoding(std::FILE*, bool) {}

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

std::uint64_t MemoryAvailable() {
  std::uint64_t least = UINT64_MAX;
  if (auto kib = NumberIn("/proc/meminfo", "MemAvailable:")) Lower(least, *kib * 1024);
  // The pages of the address space and of the data, as /proc/self/statm gives them.
  std::optional<std::uint64_t> size, data;
  if (std::ifstream statm("/proc/self/statm"); statm) {
    std::uint64_t fields[6] = {};
    if (statm >> fields[0] >> fields[1] >> fields[2] >> fields[3] >> fields[4] >> fields[5])
      size = fields[0] * PageBytes(), data = fields[5] * PageBytes();
  }
  for (auto [resource, used] : {std::pair{RLIMIT_AS, size}, std::pair{RLIMIT_DATA, data}}) {
    rlimit limit{};
    if (getrlimit(resource, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
      Lower(least, Left(static_cast<std::uint64_t>(limit.rlim_cur), used));
  }
  LowerToCgroups(least);
  return least;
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

void DeferInterruptions() { endAtOnce.store(false, std::memory_order_relaxed); }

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

}  // namespace platform::sys
