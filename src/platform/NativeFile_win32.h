#pragma once

// The Windows build only: the Windows native-file implementation with its way of putting a file
// in place given, for the tests that run the path Windows takes under Wine.
#include <windows.h>

#include <memory>

#include "NativeFile.h"

namespace vorsilan {

// How the temporary file is put in place: closed and then ReplaceFileW with a backup name (a
// new file with MoveFileExW), under the writers' lock, as on Windows; or renamed over the target
// while it is still open, without a lock, as under Wine, whose ReplaceFileW is two renames in a
// row.
enum class ReplaceWay { ReplaceFile, RenameOpenFile };

// The signature of ReplaceFileW, through which tests feed each of its documented results to the
// code that mends them.
using ReplaceFileCall = BOOL(WINAPI*)(LPCWSTR replaced, LPCWSTR replacement, LPCWSTR backup,
                                      DWORD flags, LPVOID exclude, LPVOID reserved);

// True when the Windows calls are Wine's.
bool UnderWine();

// The Windows implementation that replaces the way given, calling replaceFile for ReplaceFileW.
// The program's own (SystemFileSystem) takes RenameOpenFile under Wine and ReplaceFile elsewhere.
std::unique_ptr<NativeFileSystem> WindowsFileSystem(ReplaceWay way,
                                                    ReplaceFileCall replaceFile = ::ReplaceFileW);

}  // namespace vorsilan
