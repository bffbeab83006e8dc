#include "engine/content/content_check.h"

#include <algorithm>
#include <filesystem>

#include "engine/audio/audio_clip.h"
#include "engine/content/asset_loader.h"
#include "engine/content/content_files.h"
#include "engine/content/resources.h"
#include "engine/content/template_loader.h"
#include "engine/object/scene.h"
#include "engine/platform/log.h"
#include "engine/platform/paths.h"
#include "engine/render/texture.h"
#include "engine/world/world.h"

namespace engine {
namespace {

struct File {
    std::string path;  // resource path without extension
    std::string extension;
};

std::vector<File> ListFiles(const std::filesystem::path& root) {
    namespace fs = std::filesystem;
    std::vector<File> files;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        fs::path rel = fs::relative(it->path(), root, ec);
        std::string extension = rel.extension().string();
        std::transform(extension.begin(), extension.end(), extension.begin(),
                       [](unsigned char c) { return char(std::tolower(c)); });
        files.push_back({rel.replace_extension().generic_string(), extension});
    }
    std::sort(files.begin(), files.end(), [](const File& a, const File& b) {
        return a.path != b.path ? a.path < b.path : a.extension < b.extension;
    });
    return files;
}

void CheckFile(const File& f, Scene& scratch, ContentReport& report) {
    if (!content::IsSafeResourcePath(f.path)) {
        Log::Error("[CONTENT] " + f.path + f.extension + ": this name cannot be loaded by path");
        return;
    }
    if (f.extension == ".json") {
        const std::string file = f.path + ".json";
        std::string text;
        Json doc;
        if (!content::ReadWholeFile(content::ResourceFile(f.path, ".json"), text)) {
            Log::Error("[CONTENT] " + file + ": cannot be read");
            return;
        }
        if (!content::ParseJsonText(text, file, doc)) return;
        switch (content::ClassifyDocument(doc)) {
            case content::DocumentKind::Template:
                ++report.templates;
                Resources::Load<GameObject>(f.path);
                break;
            case content::DocumentKind::Scene:
                // Built where nothing wakes: checking must not run the game's behaviours.
                ++report.scenes;
                content::BuildScene(doc, file, scratch);
                break;
            case content::DocumentKind::Data:
                ++report.dataFiles;
                break;
        }
        return;
    }
    for (const AssetLoader& l : AssetLoaders()) {
        if (l.extension != f.extension) continue;
        if (l.type->IsA(Texture2D::StaticClass()))
            ++report.pictures;
        else if (l.type->IsA(AudioClip::StaticClass()))
            ++report.sounds;
        else
            ++report.otherAssets;
        Resources::Load(f.path, *l.type);
        return;
    }
}

}  // namespace

ContentReport CheckContent(const std::string& root) {
    ContentReport report;
    const std::string previousRoot = Paths::ResourcesDir();
    std::error_code ec;
    if (!std::filesystem::is_directory(root, ec)) {
        report.problems.push_back("[CONTENT] the content root \"" + root + "\" is not a folder");
        return report;
    }
    Paths::SetResourcesDir(root);
    {
        LogCapture capture;
        {
            World world;
            Scene scratch(nullptr, "ContentCheck");
            for (const File& f : ListFiles(root))
                CheckFile(f, scratch, report);
        }
        for (const LogCapture::Line& line : capture.lines())
            if (line.level == LogLevel::Error) report.problems.push_back(line.text);
    }
    Paths::SetResourcesDir(previousRoot);
    return report;
}

}  // namespace engine
