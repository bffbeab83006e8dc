#include "engine/content/content_check.h"

#include <algorithm>
#include <filesystem>

#include "engine/audio/audio_clip.h"
#include "engine/content/asset_loader.h"
#include "engine/content/content_files.h"
#include "engine/content/field_rules_check.h"
#include "engine/content/resources.h"
#include "engine/content/template_loader.h"
#include "engine/object/scene.h"
#include "engine/platform/log.h"
#include "engine/platform/paths.h"
#include "engine/render/texture.h"
#include "engine/world/world.h"

namespace engine {
namespace {

using File = content::ContentFile;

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
                content::CheckFieldRules({Resources::Load<GameObject>(f.path)}, file, true);
                break;
            case content::DocumentKind::Scene:
                // Built where nothing wakes: checking must not run the game's behaviours.
                ++report.scenes;
                content::CheckFieldRules(content::BuildScene(doc, file, scratch), file, false);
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
            for (const File& f : content::ListContentFiles(std::filesystem::path(root).string(), ""))
                CheckFile(f, scratch, report);
        }
        for (const LogCapture::Line& line : capture.lines())
            if (line.level == LogLevel::Error) report.problems.push_back(line.text);
    }
    Paths::SetResourcesDir(previousRoot);
    return report;
}

}  // namespace engine
