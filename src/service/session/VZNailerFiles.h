#pragma once

#include <optional>
#include <string>

// The technician application kept on the device between visits: the identity-card photo, its
// file id and the typed fields. They hold personal data, so they live in the sandbox's Library
// (not Documents), readable by the owner only, and logging out deletes them.
namespace vznailerfiles {
inline constexpr const char* kImage = "nailerImageID";
inline constexpr const char* kFileId = "nailerImageFileID";
inline constexpr const char* kInfo = "nailerInFor";

// The kept file of that name.
std::string path(const std::string& name);
// Writes the file with permissions 0600; false when it could not be written.
bool write(const std::string& name, const std::string& data);
// The file's bytes, or nothing when it is missing.
std::optional<std::string> read(const std::string& name);
bool exists(const std::string& name);
// Deletes the three files, each when it exists.
void removeAll();
}  // namespace vznailerfiles
