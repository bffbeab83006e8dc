#include "engine/content/content_check.h"

#include <algorithm>
#include <filesystem>
#include <memory>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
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

// Animation controllers are read by the animator, not the template loader: parse each here so a
// broken one is a content error rather than a robot that silently stands still.
void CheckController(const Json& doc, const std::string& path) {
    std::vector<std::string> problems;
    std::shared_ptr<const AnimatorController> controller = ParseAnimatorController(doc, path, problems);
    for (const std::string& p : problems)
        Log::Error("[ANIM] " + path + ".json: " + p);
    if (!controller && problems.empty()) Log::Error("[ANIM] " + path + ".json: not a usable controller");
}

// Every animator names a controller file that exists (its contents are checked on their own).
void CheckAnimators(GameObject* root, const std::string& file) {
    if (!root) return;
    for (Animator* a : root->GetComponentsInChildren<Animator>(true)) {
        const std::string& path = a->controller;
        if (path.empty())
            Log::Error("[ANIM] " + file + ": the Animator of " + a->gameObject()->name() +
                       " names no controller");
        else if (!content::IsSafeResourcePath(path) ||
                 !content::IsRegularFile(content::ResourceFile(path, ".json")))
            Log::Error("[ANIM] " + file + ": the Animator of " + a->gameObject()->name() +
                       " names the controller \"" + path + "\", which is not there");
    }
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
                {
                    GameObject* root = Resources::Load<GameObject>(f.path);
                    content::CheckFieldRules({root}, file, true);
                    CheckAnimators(root, file);
                }
                break;
            case content::DocumentKind::Scene:
                // Built where nothing wakes: checking must not run the game's behaviours.
                ++report.scenes;
                {
                    std::vector<GameObject*> roots = content::BuildScene(doc, file, scratch);
                    content::CheckFieldRules(roots, file, false);
                    for (GameObject* root : roots)
                        CheckAnimators(root, file);
                }
                break;
            case content::DocumentKind::Data:
                ++report.dataFiles;
                if (f.path.rfind("Controllers/", 0) == 0) CheckController(doc, f.path);
                break;
        }
        return;
    }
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
