// nickgen.exe writing to a real console, as from a command prompt: its standard output and error
// are the console itself. Whatever the console's output code page, the nicknames and a message
// holding Chinese arrive as characters, read back from the console's screen, and the code page
// is the one the console had before. To a file the same run gives its bytes as they are (LF
// line ends, as on Linux). Usage: console_test NICKGEN_EXE
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

namespace {

std::wstring nickgen;

// Runs nickgen with the arguments and the handle as its standard output and error; its exit code.
DWORD RunNickgen(const std::wstring& arguments, HANDLE output) {
  std::wstring command = L"\"" + nickgen + L"\" " + arguments;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = output;
  startup.hStdError = output;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                      &process))
    return 0xFFFFFFFF;
  WaitForSingleObject(process.hProcess, 120000);
  DWORD code = 0xFFFFFFFF;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return code;
}

// What the run writes to a file, as UTF-16 lines; the bytes are checked for CR.
std::vector<std::wstring> LinesOfFile(const std::wstring& arguments) {
  wchar_t folder[MAX_PATH], name[MAX_PATH];
  GetTempPathW(MAX_PATH, folder);
  GetTempFileNameW(folder, L"ngc", 0, name);
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE file = CreateFileW(name, GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS, 0, nullptr);
  EXPECT_EQ(RunNickgen(arguments, file), 0u) << "to a file";
  CloseHandle(file);
  std::string bytes;
  file = CreateFileW(name, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  char buffer[4096];
  for (DWORD got = 0; ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0;)
    bytes.append(buffer, got);
  CloseHandle(file);
  DeleteFileW(name);
  EXPECT_EQ(bytes.find('\r'), std::string::npos) << "a CR in what went to the file";
  std::wstring text(bytes.size(), L'\0');
  text.resize(MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), text.data(),
                                  static_cast<int>(text.size())));
  std::vector<std::wstring> lines;
  for (std::size_t start = 0, end; start < text.size(); start = end + 1) {
    end = text.find(L'\n', start);
    if (end == std::wstring::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
  }
  return lines;
}

// The console's first rows as text, without the spaces that fill each row.
std::vector<std::wstring> Screen(HANDLE console, int rows) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  GetConsoleScreenBufferInfo(console, &info);
  std::vector<std::wstring> screen;
  for (SHORT row = 0; row < rows; ++row) {
    std::wstring text(static_cast<std::size_t>(info.dwSize.X), L' ');
    DWORD got = 0;
    ReadConsoleOutputCharacterW(console, text.data(), info.dwSize.X, COORD{0, row}, &got);
    text.resize(got);
    text.erase(text.find_last_not_of(L' ') + 1);
    screen.push_back(text);
  }
  return screen;
}

TEST(NickgenConsole, CharactersArriveWholeAndTheCodePageStays) {
  const std::wstring arguments = L"--seed 11 -n 3 -H compound -s \u5B50";
  const std::vector<std::wstring> nicknames = LinesOfFile(arguments);
  ASSERT_EQ(nicknames.size(), 3u);
  const std::wstring missing = L"\u4E0D\u5B58\u5728.txt";
  const std::wstring message = L"nickgen: cannot read --exclude-file '" + missing + L"'";
  for (UINT codePage : {936u, 65001u, 437u, 932u}) {
    SCOPED_TRACE(codePage);
    FreeConsole();
    ASSERT_TRUE(AllocConsole());
    ASSERT_TRUE(SetConsoleOutputCP(codePage));
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE console = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                 &inherit, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(console, INVALID_HANDLE_VALUE);
    EXPECT_EQ(RunNickgen(arguments, console), 0u);
    EXPECT_EQ(RunNickgen(arguments + L" -e gbk", console), 0u);
    EXPECT_EQ(RunNickgen(L"--exclude-file " + missing, console), 2u);
    const std::vector<std::wstring> screen = Screen(console, 7);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(screen[i], nicknames[i]) << "UTF-8 row " << i;
      EXPECT_EQ(screen[3 + i], nicknames[i]) << "GBK row " << i;
    }
    EXPECT_EQ(screen[6].rfind(message, 0), 0u) << "the message";
    EXPECT_EQ(GetConsoleOutputCP(), codePage) << "the console's code page changed";
    CloseHandle(console);
  }
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (argc != 2) {
    std::fputs("usage: console_test NICKGEN_EXE\n", stderr);
    return 2;
  }
  nickgen = argv[1];
  return RUN_ALL_TESTS();
}
