// Files under the content root: path checks, reading, JSON parsing with positions. Internal to content.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/base/json.h"

namespace engine::content {

// A resource path is relative, '/'-separated, without empty, "." or ".." parts and without a
// backslash, so content can never reach outside the content root.
bool IsSafeResourcePath(std::string_view path);

// Content root + "/" + path + extension.
std::string ResourceFile(std::string_view path, std::string_view extension);
bool IsRegularFile(const std::string& fullPath);

// The whole file, or false. Not counted: callers that load content count with CountFileRead.
bool ReadWholeFile(const std::string& fullPath, std::string& out);

// Parses `text`; on failure writes one error line "[CONTENT] <file>: bad JSON at line L, column C: ..."
// and returns false.
bool ParseJsonText(const std::string& text, const std::string& file, Json& out);

// A file under a content folder: its resource path (without extension) and its extension in lower case.
struct ContentFile {
    std::string path;
    std::string extension;
};
// Every regular file below `directory`, with paths that begin with `prefix` (the folder's resource path,
// "" for the content root), sorted by path then extension.
std::vector<ContentFile> ListContentFiles(const std::string& directory, const std::string& prefix);

// Every file content loading reads (templates, scenes, files handed to a loader).
void CountFileRead();
int FileReadCount();

}  // namespace engine::content
