// nickgen as a user meets it when things go wrong: the real program, a real signal, a memory
// ceiling, a reader that goes away. A run writing a file leaves the old file and nothing beside
// it; a run blocked on a full pipe, reading an endless exclusion file or waiting for a FIFO's
// reader stops at once; what it holds follows what it must keep, not what it reads or is asked.
// POSIX only: signals and limits.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <functional>
#include <string_view>

#include "nickgen_fixture.h"

extern char** environ;

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define NICKNAME_SANITIZED 1
#endif

namespace {

using namespace nickgen_test;

constexpr rlim_t kMiB = 1 << 20;
#ifdef NICKNAME_SANITIZED
// The sanitizers reserve huge shadow ranges: no ceiling, and their memory is not the program's.
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

// Seconds on the monotonic clock. (No <chrono>: this file is compiled with GBK literals.)
double Now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// How a run of the real program ended.
struct Outcome {
  int code = -1;   // the exit code; -1 when it did not end in time or ended by a signal
  int signal = 0;  // the signal that ended it
};

class NickgenInterrupt : public ScratchFolderTest {
 protected:
  NickgenInterrupt() : ScratchFolderTest("nickgen-interrupt-") {}

  // Starts the real program with the three signals and SIGPIPE at their defaults (whatever the
  // test runner ignores), standard output to out, standard error to the file err, and, when
  // given, a ceiling on its address space.
  pid_t Start(const std::vector<std::string>& args, int out, rlim_t addressSpace = 0,
              const std::string& group = {}) {
    std::vector<std::string> all = {NICKGEN_PATH};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& arg : all) argv.push_back(arg.data());
    argv.push_back(nullptr);
    std::string err = Path("err");
    std::string joined = group.empty() ? "" : group + "/cgroup.procs";
    pid_t pid = fork();
    if (pid == 0) {  // only what is safe between fork and exec
      for (int s : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) signal(s, SIG_DFL);
      sigset_t none;
      sigemptyset(&none);
      sigprocmask(SIG_SETMASK, &none, nullptr);
      rlimit ceiling{addressSpace, addressSpace};
      if (addressSpace && setrlimit(RLIMIT_AS, &ceiling) != 0) _exit(120);
      if (!joined.empty()) {
        int procs = open(joined.c_str(), O_WRONLY);
        if (procs < 0 || write(procs, "0", 1) != 1) _exit(123);  // "0": the writer itself
        close(procs);
      }
      int errFd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (errFd < 0 || dup2(out, 1) < 0 || dup2(errFd, 2) < 0) _exit(121);
      execve(NICKGEN_PATH, argv.data(), environ);
      _exit(122);
    }
    EXPECT_GT(pid, 0);
    return pid;
  }
  pid_t StartQuiet(const std::vector<std::string>& args, rlim_t addressSpace = 0,
                   const std::string& group = {}) {
    int devNull = open("/dev/null", O_WRONLY | O_CLOEXEC);
    pid_t pid = Start(args, devNull, addressSpace, group);
    close(devNull);
    return pid;
  }
  // Starts it writing into a pipe of which this process keeps only the reading end, reader.
  pid_t StartPiped(const std::vector<std::string>& args, int& reader) {
    int fds[2];
    EXPECT_EQ(pipe2(fds, O_CLOEXEC), 0);
    pid_t pid = Start(args, fds[1]);
    close(fds[1]);
    reader = fds[0];
    return pid;
  }

  // Waits for the program to end, at most about the time (then kills it).
  Outcome Finish(pid_t pid, int milliseconds) {
    Outcome outcome;
    int status = 0;
    for (int waited = 0; waitpid(pid, &status, WNOHANG) == 0; waited += 5) {
      if (waited > milliseconds) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        return outcome;
      }
      usleep(5000);
    }
    outcome.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    outcome.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return outcome;
  }
  int Wait(pid_t pid, int milliseconds) { return Finish(pid, milliseconds).code; }

  // The most the running program has held, in KiB (its VmHWM; not wait4's rusage, which charges
  // a child forked from this large process with its size).
  static long PeakKiB(pid_t pid) { return StatusField(pid, "VmHWM:"); }
  // A number of the running program's /proc status ("Threads:", "VmHWM:"); -1 when it has none.
  static long StatusField(pid_t pid, std::string_view field) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
      if (line.rfind(field, 0) == 0) return std::stol(line.substr(field.size()));
    }
    return -1;
  }

  // The names in the scratch folder, sorted.
  std::vector<std::string> Left() {
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(dir)) left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    return left;
  }

  // The temporary file beside out.txt once it holds something, or "" after 30 seconds.
  std::string Temporary() {
    for (double deadline = Now() + 30; Now() < deadline; usleep(5000)) {
      for (const auto& entry : fs::directory_iterator(dir)) {
        std::error_code ec;
        if (entry.path().extension() == ".tmp" && fs::file_size(entry.path(), ec) > 0)
          return entry.path().string();
      }
    }
    return "";
  }

  // A number from the line of /proc/<pid>/<file> that starts with key, read in base; -1 when
  // there is none (the process is gone).
  static long long ProcNumber(pid_t pid, const char* file, const std::string& key, int base = 10) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/" + file);
    for (std::string line; std::getline(in, line);) {
      if (line.rfind(key, 0) == 0) return std::stoll(line.substr(key.size()), nullptr, base);
    }
    return -1;
  }
  static std::string ProcState(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);) {
      if (line.rfind("State:", 0) == 0) return line.substr(line.find_first_not_of(" \t", 6), 1);
    }
    return "";
  }

  // Waits, at most 30 seconds, for the program itself (not the child before exec) to catch
  // SIGHUP, SIGINT and SIGTERM and then for ready(pid); false if it did not come to that. A
  // sanitizer build under load takes a while to install its handlers, and a signal before
  // them would end it by the default action.
  bool WaitUntil(pid_t pid, const std::function<bool(pid_t)>& ready) {
    const long long interruptions = (1LL << (SIGHUP - 1)) | (1LL << (SIGINT - 1)) | (1LL << (SIGTERM - 1));
    for (double deadline = Now() + 30; Now() < deadline; usleep(2000)) {
      std::string name;
      std::getline(std::ifstream("/proc/" + std::to_string(pid) + "/comm"), name);
      long long caught = ProcNumber(pid, "status", "SigCgt:", 16);
      if (name == "nickgen" && caught >= 0 && (caught & interruptions) == interruptions && ready(pid))
        return true;
    }
    return false;
  }
};

TEST_F(NickgenInterrupt, ASignalLeavesTheOldFileAndNoTemporaryFile) {
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    std::ofstream(Path("out.txt")) << "the old list";
    int devNull = open("/dev/null", O_WRONLY);
    pid_t pid = Start({"-n", "300000000", "-o", Path("out.txt")}, devNull);
    close(devNull);
    ASSERT_NE(Temporary(), "") << "no temporary file appeared";
    kill(pid, signal);
    EXPECT_EQ(Wait(pid, 30000), 128 + signal) << strsignal(signal);
    EXPECT_EQ(ReadFile(Path("out.txt")), "the old list") << strsignal(signal);
    EXPECT_EQ(Left(), (std::vector<std::string>{"err", "out.txt"})) << strsignal(signal);
    EXPECT_EQ(ReadFile(Path("err")), "") << "an interruption is not an error";
  }
}

TEST_F(NickgenInterrupt, ARunBlockedOnAFullPipeStopsAtOnce) {
  int reader = -1;
  pid_t pid = StartPiped({"-n", "300000000", "-j", "2"}, reader);
  char some[4096];
  ASSERT_GT(read(reader, some, sizeof some), 0);  // running, and soon blocked: nobody reads on
  usleep(200000);
  kill(pid, SIGINT);
  EXPECT_EQ(Wait(pid, 30000), 130);
  close(reader);
}

// Before there is anything to undo, every signal ends the program at once with 128 + its
// number and nothing said: while it reads an exclusion file that never ends (holding no more than
// the characters it met) and while it waits for a FIFO's reader.
TEST_F(NickgenInterrupt, EverySignalEndsItWhileItReadsOrWaits) {
  ASSERT_EQ(mkfifo(Path("fifo").c_str(), 0644), 0);
  struct Case {
    std::vector<std::string> args;
    const char* what;
    std::function<bool(pid_t)> ready;
  };
  // Well past the 32 MiB it may hold, so holding what it read would show.
  auto readsOn = [](pid_t pid) {
    return ProcNumber(pid, "io", "rchar:") > static_cast<long long>(64 * kMiB);
  };
  auto waits = [](pid_t pid) { return ProcState(pid) == "S"; };
  const Case cases[] = {
      {{"-n", "1", "--exclude-file", "/dev/zero"}, "reading an endless --exclude-file", readsOn},
      {{"-n", "10", "-o", Path("fifo")}, "waiting for the FIFO's reader", waits}};
  for (const Case& c : cases) {
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
      pid_t pid = StartQuiet(c.args, kSanitized ? 0 : 256 * kMiB);
      EXPECT_TRUE(WaitUntil(pid, c.ready)) << c.what << ": it never came to that";
      long peak = PeakKiB(pid);
      kill(pid, signal);
      // It ends at once; one that reads on or waits on would hang, which this bounds.
      Outcome outcome = Finish(pid, 30000);
      EXPECT_EQ(outcome.code, 128 + signal) << c.what << ", " << strsignal(signal);
      EXPECT_GT(peak, 0) << c.what;
      if (!kSanitized) {
        EXPECT_LT(peak, 32 * 1024) << c.what;
      }
      EXPECT_EQ(ReadFile(Path("err")), "") << c.what;
      EXPECT_EQ(Left(), (std::vector<std::string>{"err", "fifo"})) << c.what;
    }
  }
}

// Under a ceiling on its address space, nickgen keeps what it must and refuses what cannot fit
// before it starts, in one line, leaving the folder as it was. (Before, the exclusion file was
// held whole, a body of 2147483647 characters ran out of memory, and --unique took the machine.)
TEST_F(NickgenInterrupt, MemoryFollowsWhatMustBeKept) {
  if (kSanitized) GTEST_SKIP() << "address-space limits do not work with the sanitizers' shadow memory";
  // 30 MB of exclusions, the same few characters over and over: the characters are kept, not the file.
  {
    std::ofstream file(Path("exclude.txt"), std::ios::binary);
    std::string line;
    for (int i = 0; i < 1000; ++i) line += U8(u8"的一是了我");
    line += "\n";
    for (int i = 0; i < 2000; ++i) file << line;
  }
  std::ofstream(Path("old.txt")) << "the old list";
  struct Case {
    std::vector<std::string> args;
    rlim_t ceiling;
    int code;
    std::string message;  // what standard error starts with
  };
  const Case cases[] = {
      {{"-n", "1000", "--exclude-file", Path("exclude.txt"), "-o", Path("names.txt")}, 64 * kMiB, 0, ""},
      // More than 2 GiB of nicknames asked for whole: refused by the rule, before anything is held.
      {{"-n", "1", "-l", "2147483647", "-o", Path("old.txt")},
       64 * kMiB,
       2,
       "nickgen: --length: at most 1000000 random characters"},
      // The longest allowed, held whole in every form it takes.
      {{"-n", "2", "-l", "1000000", "--format", "csv", "--pinyin", "-o", Path("long.csv")}, 64 * kMiB, 0, ""},
      // 24 GB of table for two thousand million: more than the ceiling leaves.
      {{"--unique", "-n", "2000000000", "-l", "3-4", "-o", Path("old.txt")},
       512 * kMiB,
       1,
       "nickgen: --unique needs 22.4 GiB of memory for 2000000000 nicknames (12 bytes each), and "},
      // What fits is made as ever; two threads, so their stacks and slots fit on any machine.
      {{"--unique", "-n", "1000000", "-l", "3-4", "-j", "2", "-o", Path("unique.txt")}, 512 * kMiB, 0, ""},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const auto& arg : c.args) {
      if (!shown.empty()) shown += ' ';
      shown += fs::path(arg).filename().string();
    }
    pid_t pid = StartQuiet(c.args, c.ceiling);
    Outcome outcome = Finish(pid, 60000);
    std::string err = ReadFile(Path("err"));
    EXPECT_EQ(outcome.code, c.code) << shown << ": " << err;
    EXPECT_EQ(err.substr(0, c.message.size()), c.message) << shown;
    EXPECT_LE(std::count(err.begin(), err.end(), '\n'), 1) << shown;
    EXPECT_EQ(ReadFile(Path("old.txt")), "the old list") << shown;
    for (const auto& name : Left())
      EXPECT_EQ(fs::path(name).extension() == ".tmp", false) << shown << ": " << name << " left behind";
  }
  EXPECT_EQ(Lines(ReadFile(Path("names.txt"))).size(), 1000u);
  EXPECT_GT(fs::file_size(Path("long.csv")), 2u * 3000000u);
  EXPECT_EQ(Lines(ReadFile(Path("unique.txt"))).size(), 1000000u);
}

// However many threads are asked for, the chunks in flight stay within their bound: fewer
// threads start when the chunks are large (long nicknames, CSV or JSON lines with readings), and
// the bytes are the same as with two. (Before, two chunks a thread: -j 1024 of such chunks took
// gigabytes.) Measured as the running program's own peak and threads, with no ceiling at all.
TEST_F(NickgenInterrupt, MemoryStaysBoundedWhateverTheJobs) {
  if (kSanitized) GTEST_SKIP() << "the sanitizers' shadow memory is part of the peak";
  struct Case {
    std::vector<std::string> shape;
    unsigned threads;  // that make nicknames, beside the main one
  };
  const Case cases[] = {
      // 29 chunks of 8 MiB at their largest (before: 29 threads, 240 MB)
      {{"-n", "30000", "-l", "500", "--format", "csv", "--pinyin"}, 7},
      // 20 chunks of 5 nicknames of 100,000 characters
      {{"-n", "100", "-l", "100000", "-H", "compound", "--format", "jsonl", "--pinyin"}, 7},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.shape;
    args.insert(args.end(), {"--seed", "5", "-j", "1024", "-o", Path("many.out")});
    pid_t pid = StartQuiet(args);
    long peak = 0, threads = 0;
    int status = 0;
    const double started = Now();
    while (waitpid(pid, &status, WNOHANG) == 0 && Now() - started < 300) {
      peak = std::max(peak, PeakKiB(pid));
      threads = std::max(threads, StatusField(pid, "Threads:"));
      usleep(2000);
    }
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.shape[3] << ": " << ReadFile(Path("err"));
    EXPECT_LE(threads, c.threads + 1) << c.shape[3];
    EXPECT_LT(peak, 96 * 1024) << c.shape[3] << ": KiB at the peak";
    args.end()[-3] = "2";
    args.back() = Path("two.out");
    EXPECT_EQ(Wait(StartQuiet(args), 300000), 0);
    EXPECT_TRUE(ReadFile(Path("many.out")) == ReadFile(Path("two.out"))) << c.shape[3];
  }
}

// A memory cgroup of its own for the test, limited to limit bytes, beside this process's (version
// 2, else version 1); "" when none can be made here (no permission, no memory controller).
std::string MakeMemoryGroup(std::uint64_t limit) {
  std::ifstream groups("/proc/self/cgroup");
  std::string line;
  while (std::getline(groups, line)) {
    std::string folder, limitName;
    if (line.rfind("0::", 0) == 0 && fs::exists("/sys/fs/cgroup/cgroup.controllers")) {
      folder = "/sys/fs/cgroup" + line.substr(3), limitName = "memory.max";
    } else if (std::size_t at = line.find(":memory:"); at != std::string::npos) {
      folder = "/sys/fs/cgroup/memory" + line.substr(at + 8), limitName = "memory.limit_in_bytes";
    } else {
      continue;
    }
    fs::path group = fs::path(folder) / ("nickgen-test-" + std::to_string(getpid()));
    std::error_code ec;
    if (!fs::create_directory(group, ec)) continue;
    std::ofstream(group / limitName) << limit;
    std::uint64_t set = 0;
    std::ifstream(group / limitName) >> set;
    if (set == limit) return group.string();
    fs::remove(group, ec);
  }
  return "";
}

// In a cgroup with a memory limit, --unique sees what the group leaves, not the machine's memory.
TEST_F(NickgenInterrupt, UniqueHeedsItsCgroupsLimit) {
  std::string group = MakeMemoryGroup(300 * kMiB);
  if (group.empty()) GTEST_SKIP() << "no memory cgroup can be made here";
  pid_t pid = StartQuiet({"--unique", "-n", "100000000", "-l", "3-4"}, 0, group);
  int code = Wait(pid, 30000);
  std::error_code ec;
  fs::remove(group, ec);
  std::string err = ReadFile(Path("err"));
  EXPECT_EQ(code, 1) << err;
  EXPECT_EQ(err.rfind("nickgen: --unique needs 1.2 GiB of memory for 100000000 nicknames", 0), 0u) << err;
  EXPECT_NE(err.find(" MiB is available\n"), std::string::npos) << "the group's 300 MiB: " << err;
}

// A reader that goes away is no error: the program ends by SIGPIPE, as filters do, and says
// nothing. A device that refuses the bytes is still one.
TEST_F(NickgenInterrupt, AClosedPipeEndsItQuietlyAFullDeviceDoesNot) {
  int reader = -1;
  pid_t pid = StartPiped({"-n", "100000000", "-j", "2"}, reader);
  char some[64];
  ASSERT_GT(read(reader, some, sizeof some), 0);
  close(reader);
  Outcome outcome = Finish(pid, 30000);
  EXPECT_EQ(outcome.signal, SIGPIPE);
  EXPECT_EQ(ReadFile(Path("err")), "");

  int full = open("/dev/full", O_WRONLY);
  ASSERT_GE(full, 0);
  pid = Start({"-n", "10"}, full);
  close(full);
  EXPECT_EQ(Wait(pid, 30000), 1);
  EXPECT_EQ(ReadFile(Path("err")),
            std::string("nickgen: cannot write to standard output: ") + std::strerror(ENOSPC) + "\n");
}

}  // namespace
#endif  // _WIN32
