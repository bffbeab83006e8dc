#include "engine/content/internal/content_files.h"

#include <algorithm>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/base/log.h"
#include "engine/base/paths.h"
#include "engine/content/field_reader.h"
#include "engine/content/text_position.h"

namespace engine::content {
namespace {
int g_fileReads = 0;
}

// Checks one slash-separated part per turn. "Enemies/Boss" passes; "/Boss", "Enemies//Boss",
// "Enemies/" and "../Boss" fail on an empty or dotted part or on the leading slash, so a path
// cannot climb out of the root by its parts.
bool IsSafeResourcePath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos) return false;
    while (true) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        if (part.empty() || part == "." || part == "..") return false;
        if (slash == std::string_view::npos) return true;
        path.remove_prefix(slash + 1);
    }
}

std::string ResourceFile(std::string_view path, std::string_view extension) {
    std::string full = Paths::ResourcesDir();
    if (!full.empty() && full.back() != '/') full += '/';
    full += path;
    full += extension;
    return full;
}

bool IsRegularFile(const std::string& fullPath) {
    std::error_code ec;
    return std::filesystem::is_regular_file(fullPath, ec);
}

// Binary mode keeps the bytes as stored. An empty file counts as read: only the string stream
// notes that nothing was copied, and the result is an empty text.
bool ReadWholeFile(const std::string& fullPath, std::string& out) {
    std::ifstream in(fullPath, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    out = std::move(text).str();
    return !in.bad();
}

bool ParseJsonText(const std::string& text, const std::string& file, Json& out) {
    try {
        out = ParseJson(text);
        return true;
    } catch (const Json::exception& e) {
        // Our own position (1-based line and column of the byte where parsing stopped), and the
        // library's reason without its prefix, on one line.
        size_t byte = 0;
        if (auto* pe = dynamic_cast<const Json::parse_error*>(&e)) byte = pe->byte;
        std::string reason = e.what();
        if (size_t col = reason.find("column "); col != std::string::npos) {
            if (size_t colon = reason.find(": ", col); colon != std::string::npos)
                reason = reason.substr(colon + 2);
        } else if (size_t bracket = reason.find("] "); bracket != std::string::npos) {
            reason = reason.substr(bracket + 2);
        }
        for (char& c : reason)
            if (c == '\n' || c == '\r' || c == '\t') c = ' ';
        ReportError(file, "", "bad JSON at " + TextPosition(text, byte) + ": " + reason);
        out = Json();
        return false;
    }
}

void CountFileRead() {
    ++g_fileReads;
}

int FileReadCount() {
    return g_fileReads;
}

std::vector<ContentFile> ListContentFiles(const std::string& directory, const std::string& prefix) {
    namespace fs = std::filesystem;
    std::vector<ContentFile> files;
    std::error_code ec;
    for (auto it =
             fs::recursive_directory_iterator(directory, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        // Relative by its folder, which is no link (links to folders are not walked): relative() of the
        // file itself would follow a link to its target's name.
        fs::path rel =
            (fs::path(prefix) / fs::relative(it->path().parent_path(), directory, ec) / it->path().filename())
                .lexically_normal();
        // A link may point anywhere (a root of /etc holds links into /usr): what lies outside is not
        // content, and is neither read nor named.
        if (it->is_symlink(ec) && !Paths::LeadsInside(it->path().string(), directory)) {
            Log::Error("[CONTENT] " + rel.generic_string() +
                       ": a link to a place outside the content folder; not read");
            continue;
        }
        std::string extension = rel.extension().string();
        std::transform(extension.begin(), extension.end(), extension.begin(),
                       [](unsigned char c) { return char(std::tolower(c)); });
        files.push_back({rel.replace_extension().generic_string(), extension});
    }
    std::sort(files.begin(), files.end(), [](const ContentFile& a, const ContentFile& b) {
        return a.path != b.path ? a.path < b.path : a.extension < b.extension;
    });
    return files;
}

}  // namespace engine::content
