#include "console.h"

#include <windows.h>

namespace platform {

void UseConsoleOutputEncoding(bool gbk) {
  if (GetFileType(GetStdHandle(STD_OUTPUT_HANDLE)) == FILE_TYPE_CHAR) {
    SetConsoleOutputCP(gbk ? kGbkCodePage : kUtf8CodePage);
  }
}

}  // namespace platform
