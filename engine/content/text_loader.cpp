// Text resources: .json and .txt files as TextAsset (records and tables read by game code).
#include "engine/content/asset_loader.h"
#include "engine/content/internal/content_files.h"
#include "engine/content/text_asset.h"

namespace engine {
namespace {

std::unique_ptr<Object> LoadText(const std::string& fullPath, std::string& error) {
    std::string text;
    if (!content::ReadWholeFile(fullPath, text)) {
        error = "cannot be read";
        return nullptr;
    }
    return std::make_unique<TextAsset>(std::move(text));
}

// .json first: a path names its .json file when both exist.
[[maybe_unused]] const bool registeredJson =
    RegisterAssetLoader(".json", AssetKind::Other, TextAsset::StaticClass(), &LoadText);
[[maybe_unused]] const bool registeredTxt =
    RegisterAssetLoader(".txt", AssetKind::Other, TextAsset::StaticClass(), &LoadText);

}  // namespace

ENGINE_REGISTER_CLASS(TextAsset);

}  // namespace engine
