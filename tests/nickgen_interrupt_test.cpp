// An interrupted nickgen, as a user meets it: the real program, a real signal. A run writing a
// file leaves the old file and nothing beside it; a run blocked on a full pipe stops at once.
// POSIX only: signals.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "nickgen_fixture.h"

extern char** environ;

namespace {

using namespace nickgen_test;

class NickgenInterrupt : public ScratchFolderTest {
 protected:
  NickgenInterrupt() : ScratchFolderTest("nickgen-interrupt-") {}

  // Starts the real program with the three signals at their defaults (whatever the test runner
  // ignores), standard output to out, standard error to a file.
  pid_t Start(const std::vector<std::string>& args, int out) {
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_adddup2(&files, out, 1);
    posix_spawn_file_actions_addopen(&files, 2, Path("err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults, none;
    sigemptyset(&defaults);
    for (int s : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&defaults, s);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    std::vector<std::string> all = {NICKGEN_PATH};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& arg : all) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    EXPECT_EQ(posix_spawn(&pid, NICKGEN_PATH, &files, &attributes, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&files);
    posix_spawnattr_destroy(&attributes);
    return pid;
  }

  // The exit code, or -1 when it did not end within about the time or ended by a signal.
  static int Wait(pid_t pid, int milliseconds) {
    int status = 0;
    for (int waited = 0; waitpid(pid, &status, WNOHANG) == 0; waited += 5) {
      if (waited > milliseconds) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        return -1;
      }
      usleep(5000);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // The temporary file beside out.txt once it holds something, or "" after five seconds.
  std::string Temporary() {
    for (int i = 0; i < 1000; ++i) {
      for (const auto& entry : fs::directory_iterator(dir)) {
        std::error_code ec;
        if (entry.path().extension() == ".tmp" && fs::file_size(entry.path(), ec) > 0)
          return entry.path().string();
      }
      usleep(5000);
    }
    return "";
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
    EXPECT_EQ(Wait(pid, 5000), 128 + signal) << strsignal(signal);
    EXPECT_EQ(ReadFile(Path("out.txt")), "the old list") << strsignal(signal);
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(dir)) left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"err", "out.txt"})) << strsignal(signal);
    EXPECT_EQ(ReadFile(Path("err")), "") << "an interruption is not an error";
  }
}

TEST_F(NickgenInterrupt, ARunBlockedOnAFullPipeStopsAtOnce) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  pid_t pid = Start({"-n", "300000000", "-j", "2"}, fds[1]);
  close(fds[1]);
  char some[4096];
  ASSERT_GT(read(fds[0], some, sizeof some), 0);  // running, and soon blocked: nobody reads on
  usleep(200000);
  kill(pid, SIGINT);
  EXPECT_EQ(Wait(pid, 2000), 130);
  close(fds[0]);
}

}  // namespace
#endif  // _WIN32
