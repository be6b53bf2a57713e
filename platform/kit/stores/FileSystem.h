#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// File helpers over paths as UTF-8 texts. None of them throws; failures answer false/nothing.
namespace kit::fs {

bool exists(const std::string& path);
bool isDirectory(const std::string& path);
bool createDirectory(const std::string& path, bool intermediates = true);
// Copies a file or a folder; without replace an existing destination makes it fail.
bool copy(const std::string& from, const std::string& to, bool replace = false);
bool move(const std::string& from, const std::string& to);
// Removes a file or a folder with its contents.
bool remove(const std::string& path);
// Names of the entries of a folder, sorted.
std::vector<std::string> list(const std::string& folder);
// Size of a file, or of a folder with everything in it (each folder counts its own entry size).
uint64_t recursiveSize(const std::string& path);
std::string join(const std::string& a, const std::string& b);
std::string lastPathComponent(const std::string& path);
std::string deletingLastPathComponent(const std::string& path);
std::string pathExtension(const std::string& path);

std::optional<std::string> readFile(const std::string& path);

// A stored file of the application's own, read with a bound on its size.
enum class StoredRead { Read, Missing, Damaged };
// Missing when nothing is at the path; Damaged for something that is no file, a file past
// maxBytes or one that cannot be read; else Read with its bytes in `data`.
StoredRead readStoredFile(const std::string& path, uint64_t maxBytes, std::string& data);
// Moves a damaged file or folder aside, kept beside it as "<name>.<mark>-<seconds>" (with "-2",
// "-3" … when that name is taken), so that a new one can take its place; the kept path, or
// nothing when it could not be moved.
std::optional<std::string> setAside(const std::string& path, const std::string& mark = "damaged");
// Writes through a temporary file in the same folder, fsync and rename: a reader sees the old
// content or the new one, never a part. Creates the folder when missing. Past a limit on the size
// of files the write fails: the first write has the process ignore SIGXFSZ.
bool writeFileAtomic(const std::string& path, const std::string& data, unsigned mode = 0644);
// writeFileAtomic for a stored file of the application's own: something that is no file (a
// folder) in the file's place is set aside (setAside) and the write tried once more.
bool writeStoredFile(const std::string& path, const std::string& data, unsigned mode = 0644);
// Whether a name is the one writeFileAtomic gives its temporary file: the file's name, ".tmp" and
// digits.
bool isLeftOverWrite(const std::string& name);
// Removes the temporary files of writes that did not end (the process was killed before the
// rename) from the folder and every folder below it; answers how many. Only while nothing of this
// process writes there.
size_t removeLeftOverWrites(const std::string& folder);

}  // namespace kit::fs
