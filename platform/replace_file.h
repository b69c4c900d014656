#pragma once
// Files made anew whole (bulletins, a new market's data files) are written
// beside their place under a temporary name, synced, and renamed over the old
// one: a kill or a full disk leaves the old file or the new one, never a cut
// one, and a link standing in the file's place is replaced, never written through.

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

// "NAME.qxnew": the temporary name a file is written under.
std::string temporaryNameFor(const std::string& path);

// Creates the temporary file of `path` empty (a stale one from a killed run is
// removed first; a link there is removed, never followed), with the group and
// the owner's and group's permissions of the regular file it will replace when
// there is one (other users get no more than `mode` gives them), else `mode`.
// Returns its name. Throws Failure.
std::string createTemporaryFor(const std::string& path, unsigned mode);

// Writes `content` as `path`: the temporary file, synced, then renamed into place.
// Throws Failure naming `path`; the old file is then as it was.
void replaceFileWhole(const std::string& path, const std::string& content, unsigned mode = 0644);

// The same for a file written a piece at a time (megabytes of text need not be
// held whole): its temporary file open for writing. Dropped unfinished, it
// removes its temporary file and leaves the old one as it was.
struct FileReplacement {
  std::string path;
  std::string temporary;
  int fd = -1;
  off_t written = 0;

  FileReplacement() = default;
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;
  FileReplacement(FileReplacement&& other) noexcept;
  FileReplacement& operator=(FileReplacement&&) = delete;
  ~FileReplacement();
};
// Each throws Failure naming `path`.
FileReplacement startReplacement(const std::string& path, unsigned mode = 0644);
void appendToReplacement(FileReplacement& r, std::string_view bytes);
// The temporary file synced and renamed into place, the folder synced.
void finishReplacement(FileReplacement& r);

// For hundreds of files rewritten together night after night, each file has
// a spare beside it under its temporary name: written over in place, then
// exchanged with the file, which becomes the next spare. So no file's blocks
// are freed and allocated anew every night (slow on disks that discard freed
// blocks), and a reader sees the old file or the new one, never a cut one.
//
// Writes `content` into the spare of `path`, made with `mode` when there is
// none; a link or a file with other links in its place is removed, never
// written through. Not synced: syncFileSystemOf syncs them all at once.
// Throws Failure naming `path`; the spare is removed then.
void writeSpareFile(const std::string& path, const std::string& content, unsigned mode);
// Exchanges the spare of `path` with it (or moves it there when there is
// nothing to exchange with). Throws Failure naming `path`.
void swapSpareIntoPlace(const std::string& path);
// Puts everything written on the file system of `folder` on the disk: one
// wait for hundreds of files instead of one each. Throws Failure naming `folder`.
void syncFileSystemOf(const std::string& folder);

// Syncs the written temporary file of each of `paths`; throws Failure naming the file.
void syncTemporaryFiles(const std::vector<std::string>& paths);
// Renames the temporary file of `path` over it; false when there is none (it
// is in place already). The folder is not synced. Throws Failure naming `path`.
bool putTemporaryFileInPlace(const std::string& path);
// Removes the temporary files of `paths` that exist; for a run that gave up.
void removeTemporaryFiles(const std::vector<std::string>& paths);
