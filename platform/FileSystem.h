// Files and folders as the settings need them: existence tests, whole-file reads,
// mkdir -p and a replace-by-rename write that never leaves a half-written file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace FileSystem {

// True for an existing file that is not a folder (symbolic links are followed).
bool FileExists(const std::string& FileName);
bool DirectoryExists(const std::string& Dir);
// Creates Dir with every missing parent; true when the folder exists afterwards.
bool ForceDirectories(const std::string& Dir);
// The folder part of a file name, without the trailing slash ("" when there is none).
std::string ExtractFileDir(const std::string& FileName);

// Reads the whole file; false (with Error set) when it cannot be opened or read, when it
// is not a regular file (a FIFO or a device would block or never end) or when it holds
// more than MaxSize bytes. Symbolic links are followed.
bool ReadWholeFile(const std::string& FileName, std::vector<std::uint8_t>& Data, std::string& Error,
                   std::size_t MaxSize);

// What a write does when FileName is a symbolic link.
enum class TLinkWrite {
  lwReplaceTarget,  // the link stays and the file it points at is replaced
  lwReplaceLink,    // a new file takes the link's place; its target is left alone
};

// Writes Data to a temporary file beside FileName (first removing temporaries of earlier
// writes whose process is gone, so a crash leaves at most one behind), flushes it to disk and renames it over
// FileName, so a crash or a full disk leaves the old file intact. An existing file keeps its
// permissions; a symbolic link is handled as Links says.
// False (with Error set, the temporary file removed) on any failure.
bool WriteFileAtomic(const std::string& FileName, const std::vector<std::uint8_t>& Data, std::string& Error,
                     TLinkWrite Links = TLinkWrite::lwReplaceTarget);

}  // namespace FileSystem
