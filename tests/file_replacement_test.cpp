// FileReplacement on each kind of target the two front ends meet: the bytes arrive whole or
// the old file stays, and no temporary file is ever left behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <vector>

#ifdef _WIN32
#include <windows.h>
// After windows.h.
#include <sddl.h>
#else
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "file_replacement.h"

namespace {

namespace fs = std::filesystem;
using results::FileReplacement;
using Names = std::vector<std::string>;

std::string U8(const char8_t* text) { return reinterpret_cast<const char*>(text); }
fs::path FromUtf8(const std::string& text) { return fs::path(std::u8string(text.begin(), text.end())); }

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}
void WriteFile(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Bytes that differ from one piece to the next, so a piece out of place shows.
std::string Pattern(std::size_t size, unsigned seed) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i)
    bytes[i] = static_cast<char>((i * 131 + seed * 17 + i / 4093) & 0xFF);
  return bytes;
}

unsigned long ProcessId() {
#ifdef _WIN32
  return GetCurrentProcessId();
#else
  return static_cast<unsigned long>(getpid());
#endif
}

// The id of the process that began this test, for a folder that two runs on one machine do not
// share. A death test's child runs the test again from the start in a process of its own and must
// find the same folder, so the id passes to it through the environment.
const std::string& RunId() {
  static const std::string id = [] {
    const char* name = "NICKNAME_TEST_RUN_ID";
    if (const char* inherited = std::getenv(name); inherited && *inherited) return std::string(inherited);
    std::string own = std::to_string(ProcessId());
#ifdef _WIN32
    _putenv((std::string(name) + "=" + own).c_str());
#else
    setenv(name, own.c_str(), 1);
#endif
    return own;
  }();
  return id;
}

bool IsLink(const fs::path& path) {
#ifdef _WIN32
  DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
#else
  std::error_code ec;
  return fs::is_symlink(fs::symlink_status(path, ec));
#endif
}

// A symbolic link at link to target (UTF-8, '/' between names, relative to link's folder).
bool MakeLink(const fs::path& link, const std::string& target, bool toFolder = false) {
#ifdef _WIN32
  DWORD flags = 0x2;  // SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE
  if (toFolder) flags |= SYMBOLIC_LINK_FLAG_DIRECTORY;
  std::wstring to = FromUtf8(target).make_preferred().wstring();
  return CreateSymbolicLinkW(link.c_str(), to.c_str(), flags) && IsLink(link);
#else
  (void)toFolder;
  std::error_code ec;
  fs::create_symlink(FromUtf8(target), link, ec);
  return !ec;
#endif
}

// Everything under folder, links not followed, as UTF-8: "name/" for a folder, "name@" for a
// link.
Names Listing(const fs::path& folder) {
  Names names;
  for (auto it = fs::recursive_directory_iterator(folder); it != fs::recursive_directory_iterator(); ++it) {
    auto relative = it->path().lexically_relative(folder).generic_u8string();
    std::string name(relative.begin(), relative.end());
    if (IsLink(it->path())) {
      name += '@';
      it.disable_recursion_pending();
    } else if (it->is_directory()) {
      name += '/';
    }
    names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The one temporary file in folder while a replacement of name is being written.
fs::path TemporaryBeside(const fs::path& folder, const std::string& name) {
  Names names = Listing(folder);
  names.erase(std::remove(names.begin(), names.end(), name), names.end());
  return names.size() == 1 ? folder / names[0] : fs::path();
}

class FileReplacementTest : public ::testing::Test {
 protected:
  fs::path dir;

  void SetUp() override {
    dir = fs::temp_directory_path() /
          (std::string("file-replacement-") +
           ::testing::UnitTest::GetInstance()->current_test_info()->name() + "-" + RunId());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override {
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(dir, ec); it != fs::recursive_directory_iterator();
         it.increment(ec)) {
      if (!IsLink(it->path())) fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    }
    fs::remove_all(dir, ec);
  }

  // A folder of its own for each case of a table.
  fs::path Fresh() {
    fs::path folder = dir / std::to_string(cases_++);
    fs::create_directories(folder);
    return folder;
  }

 private:
  int cases_ = 0;
};

// A target and what must become of it.
struct Case {
  const char* what;
  std::function<void(const fs::path& folder)> arrange;
  const char* target;                           // UTF-8, in the case's folder; nullptr for an empty path
  std::string problem;                          // empty when the bytes must arrive
  Names listing;                                // what the folder holds afterwards
  std::map<std::string, std::string> contents;  // and what some of its files hold
};

const std::string kFirst = "new list\r\n", kSecond = "second line";
const std::string kNew = kFirst + kSecond;

void Check(const Case& c, const fs::path& folder) {
  SCOPED_TRACE(c.what);
  if (c.arrange) c.arrange(folder);
  {
    FileReplacement file(c.target ? folder / FromUtf8(c.target) : fs::path());
    const bool refused = !c.problem.empty();
    EXPECT_EQ(file.ok(), !refused);
    EXPECT_EQ(file.problem(), c.problem);
    EXPECT_EQ(file.Write(kFirst) && file.Write(kSecond) && file.Commit(), !refused);
    EXPECT_EQ(file.problem(), c.problem) << "a refusal keeps its first reason";
  }
  EXPECT_EQ(Listing(folder), c.listing);
  for (const auto& [name, content] : c.contents)
    EXPECT_EQ(ReadFile(folder / FromUtf8(name)), content) << name;
}

void MakeReadOnly(const fs::path& path, const std::string& content) {
  WriteFile(path, content);
  fs::permissions(path, fs::perms::owner_read);  // on Windows, the read-only attribute
}

TEST_F(FileReplacementTest, EachKindOfTargetGetsTheWholeBytesOrIsLeftAsItWas) {
  const std::string old(5000, 'x');
  const Case cases[] = {
      {"a plain file is replaced whole",
       [&](auto& f) { WriteFile(f / "list.txt", old); },
       "list.txt",
       "",
       {"list.txt"},
       {{"list.txt", kNew}}},
      {"a new name is made",
       nullptr,
       reinterpret_cast<const char*>(u8"新名单.txt"),
       "",
       {U8(u8"新名单.txt")},
       {{U8(u8"新名单.txt"), kNew}}},
      {"a read-only file",
       [](auto& f) { MakeReadOnly(f / "locked.txt", "keep"); },
       "locked.txt",
       "the file is read-only",
       {"locked.txt"},
       {{"locked.txt", "keep"}}},
      {"a folder",
       [](auto& f) { fs::create_directory(f / "taken"); },
       "taken",
       std::strerror(EISDIR),
       {"taken/"},
       {}},
      {"a missing folder", nullptr, "missing/out.txt", std::strerror(ENOENT), {}, {}},
      {"an empty path", nullptr, nullptr, std::strerror(ENOENT), {}, {}},
  };
  for (const Case& c : cases) Check(c, Fresh());
}

TEST_F(FileReplacementTest, LinksAreFollowedToTheNameTheyEndAt) {
  if (!MakeLink(dir / "probe", "nothing")) {
    GTEST_SKIP() << "no symbolic link can be made here (Wine 8 answers CreateSymbolicLinkW with success "
                    "and makes nothing)";
  }
  std::vector<Case> cases = {
      // A relative link is read from its own folder: sub/link.txt names sub/list.txt.
      {"a chain of links: the file at its end is replaced, the links stay",
       [](auto& f) {
         fs::create_directory(f / "sub");
         WriteFile(f / "sub/list.txt", "the old list");
         ASSERT_TRUE(MakeLink(f / "sub/link.txt", "list.txt"));
         ASSERT_TRUE(MakeLink(f / "chain.txt", "sub/link.txt"));
       },
       "chain.txt",
       "",
       {"chain.txt@", "sub/", "sub/link.txt@", "sub/list.txt"},
       {{"sub/list.txt", kNew}, {"chain.txt", kNew}}},
      {"a dangling link makes the file it names",
       [](auto& f) { ASSERT_TRUE(MakeLink(f / "dangling.txt", "made.txt")); },
       "dangling.txt",
       "",
       {"dangling.txt@", "made.txt"},
       {{"made.txt", kNew}}},
      {"a link into a missing folder",
       [](auto& f) { ASSERT_TRUE(MakeLink(f / "lost.txt", "nowhere/lost.txt")); },
       "lost.txt",
       std::strerror(ENOENT),
       {"lost.txt@"},
       {}},
      {"a link to a folder",
       [](auto& f) {
         fs::create_directory(f / "real");
         ASSERT_TRUE(MakeLink(f / "folder", "real", true));
       },
       "folder",
       std::strerror(EISDIR),
       {"folder@", "real/"},
       {}},
      {"a link to a read-only file",
       [](auto& f) {
         MakeReadOnly(f / "locked.txt", "keep");
         ASSERT_TRUE(MakeLink(f / "ro.txt", "locked.txt"));
       },
       "ro.txt",
       "the file is read-only",
       {"locked.txt", "ro.txt@"},
       {{"locked.txt", "keep"}}},
  };
#ifndef _WIN32
  cases.push_back({"a loop of links",
                   [](auto& f) {
                     ASSERT_TRUE(MakeLink(f / "a.txt", "b.txt"));
                     ASSERT_TRUE(MakeLink(f / "b.txt", "a.txt"));
                   },
                   "a.txt",
                   std::strerror(ELOOP),
                   {"a.txt@", "b.txt@"},
                   {}});
#endif
  for (const Case& c : cases) Check(c, Fresh());
}

TEST_F(FileReplacementTest, TheOldFileStaysUntilCommitAndAfterAbandon) {
  const fs::path list = dir / "list.txt";
  WriteFile(list, "old");
  {
    FileReplacement file(list);
    ASSERT_TRUE(file.Write("new")) << file.problem();
    EXPECT_EQ(ReadFile(list), "old") << "replaced before Commit";
    Names during = Listing(dir);
    ASSERT_EQ(during.size(), 2u);
    EXPECT_TRUE(during[1].starts_with("list.txt.") && during[1].ends_with(".tmp")) << during[1];
    file.Abandon();
    EXPECT_EQ(Listing(dir), Names{"list.txt"});
    file.Abandon();
    EXPECT_FALSE(file.Write("more"));
    EXPECT_FALSE(file.Commit());
  }
  {
    FileReplacement dropped(list);  // goes out of scope uncommitted
    EXPECT_TRUE(dropped.Write("dropped"));
  }
  {
    FileReplacement fresh(dir / "new.txt");
    EXPECT_TRUE(fresh.Write("never"));
    fresh.Abandon();
  }
  EXPECT_EQ(ReadFile(list), "old");
  EXPECT_EQ(Listing(dir), Names{"list.txt"});

  FileReplacement done(list);
  ASSERT_TRUE(done.Write("new") && done.Commit()) << done.problem();
  done.Abandon();
  EXPECT_EQ(ReadFile(list), "new");
  EXPECT_EQ(Listing(dir), Names{"list.txt"});
}

TEST_F(FileReplacementTest, LargeWritesArriveWholeAndInOrder) {
  std::string expected;
  {
    FileReplacement file(dir / "large.txt");
    for (std::size_t size : {std::size_t{1} << 20, std::size_t{0}, std::size_t{3} << 20, std::size_t{7}}) {
      std::string piece = Pattern(size, static_cast<unsigned>(expected.size()));
      ASSERT_TRUE(file.Write(piece)) << file.problem();
      expected += piece;
    }
    ASSERT_TRUE(file.Commit()) << file.problem();
  }
  EXPECT_TRUE(ReadFile(dir / "large.txt") == expected);
  EXPECT_EQ(Listing(dir), Names{"large.txt"});
}

// The temporary file is made, never opened: names already taken (this process has made fewer
// than 256 temporary files before) are passed over and keep what they hold.
TEST_F(FileReplacementTest, TakenTemporaryNamesAreSkippedAndLeftAlone) {
  WriteFile(dir / "list.txt", "old");
  Names expected = {"list.txt"};
  for (int n = 0; n < 256; ++n) {
    expected.push_back("list.txt." + std::to_string(ProcessId()) + "-" + std::to_string(n) + ".tmp");
    WriteFile(dir / expected.back(), "planted");
  }
  FileReplacement file(dir / "list.txt");
  ASSERT_TRUE(file.Write("new") && file.Commit()) << file.problem();
  EXPECT_EQ(ReadFile(dir / "list.txt"), "new");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Listing(dir), expected);
  int changed = 0;
  for (std::size_t i = 1; i < expected.size(); ++i) changed += ReadFile(dir / expected[i]) != "planted";
  EXPECT_EQ(changed, 0);
}

// Between the look at the target and Commit, something else took its name: it is not renamed
// over.
TEST_F(FileReplacementTest, ATargetThatStopsBeingAFileIsNotRenamedOver) {
  struct Change {
    const char* what;
    std::function<void(const fs::path& target)> make;
    Names listing;
  };
  std::vector<Change> changes = {{"a folder", [](auto& t) { fs::create_directory(t); }, {"list.txt/"}}};
#ifndef _WIN32
  changes.push_back({"a link", [](auto& t) { MakeLink(t, "other.txt"); }, {"list.txt@", "other.txt"}});
  changes.push_back({"a FIFO", [](auto& t) { mkfifo(t.c_str(), 0600); }, {"list.txt"}});
#endif
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    fs::path folder = Fresh(), target = folder / "list.txt";
    WriteFile(folder / "other.txt", "other");
    FileReplacement file(target);
    ASSERT_TRUE(file.Write("new")) << file.problem();
    change.make(target);
    EXPECT_FALSE(file.Commit());
    EXPECT_EQ(file.problem(), std::strerror(EEXIST));
    Names listing = change.listing;
    if (std::find(listing.begin(), listing.end(), "other.txt") == listing.end())
      listing.push_back("other.txt");
    std::sort(listing.begin(), listing.end());
    EXPECT_EQ(Listing(folder), listing);
    EXPECT_EQ(ReadFile(folder / "other.txt"), "other");
  }
}

#ifndef _WIN32

// In a child whose files may grow to 100,000 bytes, as on a disk that fills up: a write of a
// MiB fails part-way, and then Commit or Abandon leaves the old file. Exits 0 when all is as it
// should be.
[[noreturn]] void WriteUnderFileSizeLimit(const fs::path& path, bool commit) {
  signal(SIGXFSZ, SIG_IGN);
  rlimit bounds{100000, 100000};
  if (setrlimit(RLIMIT_FSIZE, &bounds) != 0) std::_Exit(3);
  FileReplacement file(path);
  if (!file.ok() || file.Write(Pattern(1 << 20, 1))) std::_Exit(4);
  if (file.problem() != std::strerror(EFBIG)) std::_Exit(5);
  if (commit && file.Commit()) std::_Exit(6);
  if (!commit) file.Abandon();
  std::_Exit(0);
}

TEST_F(FileReplacementTest, AFailedWriteLeavesTheOldFileAndNoTemporaryFile) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  WriteFile(dir / "old.txt", "the old list");
  for (bool commit : {true, false}) {
    EXPECT_EXIT(WriteUnderFileSizeLimit(dir / "old.txt", commit), ::testing::ExitedWithCode(0), "")
        << (commit ? "Commit" : "Abandon");
  }
  EXPECT_EQ(ReadFile(dir / "old.txt"), "the old list");
  EXPECT_EQ(Listing(dir), Names{"old.txt"});
}

mode_t ModeOf(const fs::path& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

TEST_F(FileReplacementTest, AReplacementHasTheOldFilesModeFromItsFirstByte) {
  // The special bits too: the owner and group stay (this process makes the file its own only
  // when it may not give it away, which the next tests see to).
  for (mode_t mode : {0600, 0640, 0604, 0660, 0644, 0700, 0755, 04755, 02750, 01644}) {
    SCOPED_TRACE(std::to_string(mode));
    fs::path folder = Fresh(), list = folder / "list.txt";
    WriteFile(list, "old");
    ASSERT_EQ(chmod(list.c_str(), mode), 0);
    FileReplacement file(list);
    ASSERT_TRUE(file.Write("new")) << file.problem();
    EXPECT_EQ(ModeOf(TemporaryBeside(folder, "list.txt")), mode) << "while the bytes are written";
    ASSERT_TRUE(file.Commit()) << file.problem();
    EXPECT_EQ(ModeOf(list), mode);
    EXPECT_EQ(ReadFile(list), "new");
  }
  // A new name is made as any program makes a file: for everyone, less the umask.
  mode_t mask = umask(0);
  umask(mask);
  ASSERT_TRUE(results::WriteWholeFile(dir / "new.txt", "new"));
  EXPECT_EQ(ModeOf(dir / "new.txt"), 0666 & ~mask);
}

struct Ownership {
  uid_t uid;
  gid_t gid;
  mode_t mode;
};

Ownership OwnershipOf(const fs::path& path) {
  struct stat status {};
  stat(path.c_str(), &status);
  return {status.st_uid, status.st_gid, status.st_mode & 07777};
}

void ExpectOwnership(const fs::path& path, Ownership expected) {
  Ownership got = OwnershipOf(path);
  EXPECT_EQ(got.uid, expected.uid) << path;
  EXPECT_EQ(got.gid, expected.gid) << path;
  EXPECT_EQ(got.mode, expected.mode) << path;
}

TEST_F(FileReplacementTest, AReplacementKeepsTheOldFilesOwnerAndGroup) {
  if (geteuid() != 0) GTEST_SKIP() << "only root may make a file another user's";
  const fs::path list = dir / "list.txt";
  WriteFile(list, "old");
  ASSERT_EQ(chown(list.c_str(), 1234, 5678), 0);
  ASSERT_EQ(chmod(list.c_str(), 02640), 0);
  FileReplacement file(list);
  ASSERT_TRUE(file.Write("new")) << file.problem();
  ExpectOwnership(TemporaryBeside(dir, "list.txt"), {1234, 5678, 02640});
  ASSERT_TRUE(file.Commit()) << file.problem();
  ExpectOwnership(list, {1234, 5678, 02640});
}

// A writer that may not give the file to its old owner (nor to its old group) keeps it, and
// then no one gets more than the old file gave them: not the set-ID bits, and not the old
// group's rights for the writer's group, which gets what everyone gets.
constexpr uid_t kNobody = 65534;

[[noreturn]] void ReplaceAsNobody(const std::vector<fs::path>& lists) {
  if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) std::_Exit(3);
  umask(022);
  for (const fs::path& list : lists) {
    if (!results::WriteWholeFile(list, "new")) std::_Exit(4);
  }
  std::_Exit(0);
}

TEST_F(FileReplacementTest, AWriterThatCannotGiveTheFileAwayKeepsItAndWidensNothing) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root, to write as another user";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  struct Row {
    const char* what;
    Ownership old, expected;
  };
  const Row rows[] = {
      {"another group: its rights go", {0, 4321, 0670}, {kNobody, kNobody, 0600}},
      {"another group: as much as everyone", {0, 4321, 0664}, {kNobody, kNobody, 0644}},
      {"the set-ID bits go with the owner and group", {0, 4321, 06775}, {kNobody, kNobody, 0755}},
      {"the writer's own group stays, with its rights", {0, kNobody, 02660}, {kNobody, kNobody, 02660}},
  };
  std::vector<fs::path> lists;
  for (const Row& row : rows) {
    fs::path folder = Fresh();
    fs::permissions(folder, fs::perms::all);  // the writer may replace what is in it
    lists.push_back(folder / "list.txt");
    WriteFile(lists.back(), "old");
    ASSERT_EQ(chown(lists.back().c_str(), row.old.uid, row.old.gid), 0);
    ASSERT_EQ(chmod(lists.back().c_str(), row.old.mode), 0);
  }
  EXPECT_EXIT(ReplaceAsNobody(lists), ::testing::ExitedWithCode(0), "");
  for (std::size_t i = 0; i < lists.size(); ++i) {
    SCOPED_TRACE(rows[i].what);
    ExpectOwnership(lists[i], rows[i].expected);
    EXPECT_EQ(ReadFile(lists[i]), "new");
  }
}

// A scratch character device with the numbers of /dev/null or /dev/full; never the real ones.
bool MakeDevice(const fs::path& path, const char* like) {
  struct stat real {};
  if (stat(like, &real) != 0 || !S_ISCHR(real.st_mode)) return false;
  return mknod(path.c_str(), S_IFCHR | 0666, real.st_rdev) == 0;
}

TEST_F(FileReplacementTest, DevicesAreWrittenInPlace) {
  if (!MakeDevice(dir / "null", "/dev/null") || !MakeDevice(dir / "full", "/dev/full")) {
    GTEST_SKIP() << "mknod refused here (" << std::strerror(errno) << "): not root, or no device nodes";
  }
  {
    FileReplacement null(dir / "null");
    EXPECT_TRUE(null.Write(Pattern(1 << 20, 2)) && null.Commit()) << null.problem();
  }
  {
    FileReplacement full(dir / "full");
    EXPECT_TRUE(full.ok()) << full.problem();
    EXPECT_FALSE(full.Write("a few names") && full.Commit());
    EXPECT_EQ(full.problem(), std::strerror(ENOSPC));
  }
  EXPECT_TRUE(fs::is_character_file(dir / "null"));
  EXPECT_TRUE(fs::is_character_file(dir / "full"));
  EXPECT_EQ(Listing(dir), (Names{"full", "null"})) << "no temporary file beside a device";
}

TEST_F(FileReplacementTest, AFifoGetsTheBytesInPlace) {
  const fs::path pipe = dir / "pipe";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  // The read end is open before the write, and the reader waits at most 10 s for bytes: should
  // the FIFO never be opened for writing, the test fails instead of waiting for ever.
  int in = open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(in, 0);
  std::string received;
  std::thread reader([&] {
    char buffer[65536];
    for (pollfd wait{in, POLLIN, 0}; poll(&wait, 1, 10000) > 0;) {
      ssize_t n = read(in, buffer, sizeof buffer);
      if (n == 0) break;  // every writer has gone
      if (n > 0) received.append(buffer, static_cast<std::size_t>(n));
    }
    close(in);
  });
  const std::string bytes = Pattern(3 << 20, 3);
  {
    FileReplacement file(pipe);
    EXPECT_TRUE(file.Write(bytes) && file.Commit()) << file.problem();
  }
  reader.join();
  EXPECT_TRUE(received == bytes) << received.size() << " bytes received";
  EXPECT_TRUE(fs::is_fifo(pipe));
  EXPECT_EQ(Listing(dir), Names{"pipe"});
}

#else

TEST_F(FileReplacementTest, TheNulDeviceIsWrittenInPlace) {
  for (const fs::path& nul : {fs::path(L"NUL"), dir / L"NUL"}) {
    SCOPED_TRACE(nul.string());
    FileReplacement file(nul);
    EXPECT_TRUE(file.Write(Pattern(1 << 20, 2)) && file.Commit()) << file.problem();
  }
  EXPECT_EQ(Listing(dir), Names{}) << "no temporary file beside a device";
}

// The Windows attributes a replacement keeps, as the old file has them, and archive.
constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                  FILE_ATTRIBUTE_NOT_CONTENT_INDEXED | FILE_ATTRIBUTE_ARCHIVE;

TEST_F(FileReplacementTest, AReplacementKeepsTheOldFilesAttributes) {
  // Wine keeps hidden and system (in an extended attribute, user.DOSATTRIB) but not
  // not-indexed: what the old file holds after it is set is what must be kept.
  for (DWORD attributes : {FILE_ATTRIBUTE_HIDDEN, FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM,
                           FILE_ATTRIBUTE_NOT_CONTENT_INDEXED | FILE_ATTRIBUTE_ARCHIVE,
                           FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED}) {
    SCOPED_TRACE(attributes);
    const fs::path list = Fresh() / "list.txt";
    WriteFile(list, "old");
    ASSERT_TRUE(SetFileAttributesW(list.c_str(), attributes));
    DWORD kept = GetFileAttributesW(list.c_str()) & kKeptAttributes;
    ASSERT_EQ(kept & FILE_ATTRIBUTE_HIDDEN, attributes & FILE_ATTRIBUTE_HIDDEN);
    ASSERT_TRUE(results::WriteWholeFile(list, "new"));
    EXPECT_EQ(ReadFile(list), "new");
    // Archive: the bytes are new since the last backup.
    EXPECT_EQ(GetFileAttributesW(list.c_str()) & kKeptAttributes, kept | FILE_ATTRIBUTE_ARCHIVE);
  }
}

std::wstring MySid() {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return {};
  alignas(TOKEN_USER) unsigned char buffer[256];
  DWORD size = 0;
  std::wstring sid;
  LPWSTR text = nullptr;
  if (GetTokenInformation(token, TokenUser, buffer, sizeof buffer, &size) &&
      ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer)->User.Sid, &text)) {
    sid = text;
    LocalFree(text);
  }
  CloseHandle(token);
  return sid;
}

// The file's access list as text ("D:P(A;;FA;;;SY)..."), or what went wrong.
std::wstring AccessList(const fs::path& path) {
  DWORD size = 0;
  GetFileSecurityW(path.c_str(), DACL_SECURITY_INFORMATION, nullptr, 0, &size);
  std::vector<unsigned char> security(size);
  LPWSTR text = nullptr;
  if (!size || !GetFileSecurityW(path.c_str(), DACL_SECURITY_INFORMATION, security.data(), size, &size) ||
      !ConvertSecurityDescriptorToStringSecurityDescriptorW(security.data(), SDDL_REVISION_1,
                                                            DACL_SECURITY_INFORMATION, &text, nullptr))
    return L"<error " + std::to_wstring(GetLastError()) + L">";
  std::wstring list = text;
  LocalFree(text);
  return list;
}

std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

TEST_F(FileReplacementTest, AReplacementHasTheOldFilesAccessListFromItsFirstByte) {
  // Wine keeps no access list of its own: it makes one from the Unix mode (the user's rights
  // from the owner's bits, everyone's from the others' bits) and turns a list it is given back
  // into a mode. A list that leaves everyone out still reads back without them.
  const std::wstring me = MySid();
  ASSERT_FALSE(me.empty());
  struct Row {
    const char* what;
    std::wstring given;
    bool everyone;  // whether everyone may read
  };
  const Row rows[] = {
      {"the user and the system alone", L"D:P(A;;FA;;;" + me + L")(A;;FA;;;SY)", false},
      {"everyone may read", L"D:P(A;;FA;;;" + me + L")(A;;FR;;;WD)", true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    fs::path folder = Fresh(), list = folder / "list.txt";
    WriteFile(list, "old");
    PSECURITY_DESCRIPTOR security = nullptr;
    ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorW(row.given.c_str(), SDDL_REVISION_1,
                                                                     &security, nullptr));
    ASSERT_TRUE(SetFileSecurityW(list.c_str(), DACL_SECURITY_INFORMATION, security));
    LocalFree(security);
    const std::wstring old = AccessList(list);
    ASSERT_EQ(old.find(L";WD)") != std::wstring::npos, row.everyone) << Narrow(old);

    FileReplacement file(list);
    ASSERT_TRUE(file.Write("new")) << file.problem();
    EXPECT_EQ(Narrow(AccessList(TemporaryBeside(folder, "list.txt"))), Narrow(old))
        << "while the bytes are written";
    ASSERT_TRUE(file.Commit()) << file.problem();
    EXPECT_EQ(Narrow(AccessList(list)), Narrow(old));
    EXPECT_EQ(ReadFile(list), "new");
  }
}

// The test command maps drive T: to a file system of 1 MiB.
TEST_F(FileReplacementTest, AFailedWriteLeavesTheOldFileAndNoTemporaryFile) {
  const fs::path disk = L"T:\\";
  std::error_code ec;
  if (!fs::is_directory(disk, ec))
    GTEST_SKIP() << "no small drive T: (the test command maps one where it may mount)";
  const fs::path target = disk / L"replacement-names.txt", filler = disk / L"replacement-filler.bin";
  WriteFile(target, "old names");
  {
    // Leave less room than the bytes need.
    std::ofstream fill(filler, std::ios::binary);
    std::string block(4096, 'f');
    while (fs::space(disk).available > 50000 && fill.write(block.data(), block.size())) fill.flush();
  }
  for (bool commit : {true, false}) {
    SCOPED_TRACE(commit ? "Commit" : "Abandon");
    FileReplacement file(target);
    ASSERT_TRUE(file.ok()) << file.problem();
    bool written = file.Write(Pattern(200000, 4));
    if (commit) written = file.Commit() && written;
    if (!commit) file.Abandon();
    EXPECT_FALSE(written);
    EXPECT_EQ(file.problem(), std::strerror(ENOSPC));
  }
  EXPECT_EQ(ReadFile(target), "old names");
  Names ours;
  for (const auto& name : Listing(disk))
    if (name.starts_with("replacement-")) ours.push_back(name);
  EXPECT_EQ(ours, (Names{"replacement-filler.bin", "replacement-names.txt"})) << "no temporary file is left";
  fs::remove(filler, ec);
  fs::remove(target, ec);
}

#endif

}  // namespace
