// Compiled with GBK literals. Export through the real save dialog.
#include "export_fixture.h"

namespace {

using namespace export_fixture;

TEST_F(ExportTest, WritesTheNicknamesAsGbkJoinedByCrLf) {
  MakeNicknames("3");
  DialogResult dialog = ExportTo(folder / L"三个.txt");
  ASSERT_TRUE(dialog.shown);
  std::string expected = Cell(0, 1) + "\r\n" + Cell(1, 1) + "\r\n" + Cell(2, 1);
  EXPECT_EQ(expected.size(), Cell(0, 1).size() + Cell(1, 1).size() + Cell(2, 1).size() + 4);
  EXPECT_EQ(ReadFile(folder / L"三个.txt"), expected);

  // The second export opens with the first one's full path (the dialog shows its folder and
  // name apart); a bare name gets ".txt".
  DialogResult second = ExportTo(folder / L"bare");
  EXPECT_EQ(fs::path(second.initialFolder) / second.initialName, folder / L"三个.txt");
  EXPECT_EQ(ReadFile(folder / L"bare.txt"), expected);

  // The clear button does not touch what the export writes.
  Click(Id::按钮_清除);
  ExportTo(folder / L"cleared.txt");
  EXPECT_EQ(ReadFile(folder / L"cleared.txt"), expected);
}

TEST_F(ExportTest, AnExistingFileIsReplacedOnlyAfterTheQuestion) {
  MakeNicknames("2");
  std::ofstream(folder / L"old.txt") << std::string(5000, 'x');
  DialogResult dialog = ExportTo(folder / L"old.txt");
  EXPECT_TRUE(dialog.asked);
  EXPECT_EQ(ReadFile(folder / L"old.txt"), Cell(0, 1) + "\r\n" + Cell(1, 1));
}

TEST_F(ExportTest, CancelWritesNothingAndExportBeforeAnyRunIsEmpty) {
  DialogResult cancelled = Export(nullptr);
  EXPECT_TRUE(cancelled.shown);
  EXPECT_TRUE(fs::is_empty(folder));

  std::ofstream(folder / L"full.txt") << "old content";
  ExportTo(folder / L"full.txt");
  EXPECT_EQ(fs::file_size(folder / L"full.txt"), 0u);
  ExportTo(folder / L"new.txt");
  EXPECT_TRUE(fs::exists(folder / L"new.txt"));
  EXPECT_EQ(fs::file_size(folder / L"new.txt"), 0u);
}

TEST_F(ExportTest, UnwritablePathsLeaveEveryFileAsItWas) {
  MakeNicknames("2");
  std::ofstream(folder / L"locked.txt") << "keep";
  SetFileAttributesW((folder / L"locked.txt").c_str(), FILE_ATTRIBUTE_READONLY);
  ExportTo(folder / L"locked.txt");
  EXPECT_EQ(ReadFile(folder / L"locked.txt"), "keep");

  ExportTo(folder / L"missing" / L"out.txt");
  EXPECT_FALSE(fs::exists(folder / L"missing"));
  EXPECT_TRUE(IsWindow(window.hwnd()));

  // A file another program holds open without sharing cannot be replaced: it stays whole.
  std::ofstream(folder / L"held.txt") << "held";
  HANDLE held =
      CreateFileW((folder / L"held.txt").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  ExportTo(folder / L"held.txt");
  CloseHandle(held);
  EXPECT_EQ(ReadFile(folder / L"held.txt"), "held");
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), {}), 2) << "no temporary file is left";
}

}  // namespace
