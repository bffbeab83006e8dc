/*
 * Walks a content root, loads or parses what it finds, and collects the error lines that come out.
 * CheckContent switches the resources directory, opens a log capture, then a World and a scratch
 * scene, and hands the listed files to CheckFile one by one. CheckFile sorts them into templates,
 * scenes, data and loader-made assets, counts them, and passes what it built or parsed to the
 * registered extensions. Except for a root that is not a folder, problems travel through the log
 * and not through return values.
 */
#include "engine/content/content_check.h"

#include <algorithm>
#include <filesystem>
#include <memory>

#include "engine/base/log.h"
#include "engine/base/paths.h"
#include "engine/content/asset_loader.h"
#include "engine/content/field_rules_check.h"
#include "engine/content/internal/content_files.h"
#include "engine/content/resources.h"
#include "engine/content/template_loader.h"
#include "engine/object/game_object.h"
#include "engine/object/scene.h"
#include "engine/world/world.h"

namespace engine {
namespace {

using File = content::ContentFile;

std::vector<ContentCheckExtension>& Extensions() {
    // Built on first use, because AddContentCheck is called from static initialisers, whose order
    // across source files is not fixed.
    static std::vector<ContentCheckExtension> extensions;
    return extensions;
}

void CheckObjects(GameObject* root, const std::string& file) {
    // A template's root is null when it could not be loaded; the extensions are spared that case.
    if (!root) return;
    for (const ContentCheckExtension& e : Extensions())
        if (e.checkObjects) e.checkObjects(root, file);
}

void CheckData(const Json& doc, const std::string& path) {
    // The path must start with the folder: "Controllers/" takes "Controllers/Hero" but not
    // "Old/Controllers/Hero". An extension with an empty folder gets no documents, though every
    // path would match it.
    for (const ContentCheckExtension& e : Extensions())
        if (e.checkData && !e.dataFolder.empty() && path.rfind(e.dataFolder, 0) == 0) e.checkData(doc, path);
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
        // ParseJsonText has already logged the reason; a file that does not parse enters none of
        // the counts.
        if (!content::ParseJsonText(text, file, doc)) return;
        switch (content::ClassifyDocument(doc)) {
            case content::DocumentKind::Template:
                ++report.templates;
                {
                    GameObject* root = Resources::Load<GameObject>(f.path);
                    content::CheckFieldRules({root}, file, true);
                    CheckObjects(root, file);
                }
                break;
            case content::DocumentKind::Scene:
                // Built where nothing wakes: checking must not run the game's behaviours.
                ++report.scenes;
                {
                    std::vector<GameObject*> roots = content::BuildScene(doc, file, scratch);
                    content::CheckFieldRules(roots, file, false);
                    for (GameObject* root : roots)
                        CheckObjects(root, file);
                }
                break;
            case content::DocumentKind::Data:
                ++report.dataFiles;
                CheckData(doc, f.path);
                break;
        }
        return;
    }
    // The first loader registered for the extension takes the file; a file whose extension has no
    // loader is neither counted nor reported.
    for (const AssetLoader& l : AssetLoaders()) {
        if (l.extension != f.extension) continue;
        switch (l.kind) {
            case AssetKind::Picture:
                ++report.pictures;
                break;
            case AssetKind::Sound:
                ++report.sounds;
                break;
            case AssetKind::Other:
                ++report.otherAssets;
                break;
        }
        Object* asset = Resources::Load(f.path, *l.type);
        if (asset && l.verify) l.verify(*asset);
        return;
    }
}

}  // namespace

bool AddContentCheck(ContentCheckExtension extension) {
    Extensions().push_back(std::move(extension));
    return true;
}

ContentReport CheckContent(const std::string& root) {
    ContentReport report;
    const std::string previousRoot = Paths::ResourcesDir();
    std::error_code ec;
    if (!std::filesystem::is_directory(root, ec)) {
        report.problems.push_back("[CONTENT] the content root \"" + root + "\" is not a folder");
        return report;
    }
    // Past this point nothing returns early, so the previous directory is put back at the end.
    Paths::SetResourcesDir(root);
    {
        LogCapture capture;
        {
            // Declared inside the capture's scope and closed before its lines are read, so errors
            // logged while the scene and the world are torn down are reported too.
            World world;
            Scene scratch(nullptr, "ContentCheck");
            const std::vector<File> files =
                content::ListContentFiles(std::filesystem::path(root).string(), "");
            if (files.empty()) Log::Error("[CONTENT] the content root \"" + root + "\" holds no files");
            for (const File& f : files)
                CheckFile(f, scratch, report);
        }
        for (const LogCapture::Line& line : capture.lines())
            if (line.level == LogLevel::Error) report.problems.push_back(line.text);
    }
    Paths::SetResourcesDir(previousRoot);
    return report;
}

}  // namespace engine
