// Fuzz target: one content file, built as the game builds it (a template in the asset scene, or a
// scene's roots where nothing wakes), with the game's classes and field tables and the shipped content
// for the templates it nests.
#include "engine/base/json.h"
#include "engine/content/template_loader.h"
#include "engine/object/scene.h"
#include "engine/world/world.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::InitOnce();
    const std::string text = fuzz_support::Text(data, size);
    engine::Json doc = engine::Json::parse(text, nullptr, false, true);
    if (doc.is_discarded()) return 0;
    engine::World world;
    const std::string file = "Fuzz/Input.json";
    switch (engine::content::ClassifyDocument(doc)) {
        case engine::content::DocumentKind::Template:
            engine::content::BuildTemplate(doc, file, "Input", world.assets());
            break;
        case engine::content::DocumentKind::Scene: {
            engine::Scene scratch(nullptr, "Fuzz");
            engine::content::BuildScene(doc, file, scratch);
            break;
        }
        case engine::content::DocumentKind::Data:
            break;
    }
    return 0;
}
