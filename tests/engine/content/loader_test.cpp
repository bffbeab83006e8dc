/*
 * Registers a small asset kind with its own file extension and checks how Resources finds, decodes
 * and keeps such assets. Registration happens while the program's statics are set up, ahead of the
 * test body; the test then writes .tone files and loads them by path without extension. Read
 * counts and error counts show that both good and broken results are remembered.
 */
#include <gtest/gtest.h>

#include "content_fixture.h"
#include "engine/base/log.h"
#include "engine/content/asset_loader.h"
#include "engine/content/internal/content_files.h"
#include "engine/content/resources.h"

using content_test::ContentTest;
namespace Resources = engine::Resources;

namespace {

// An asset kind decoded by a registered loader, as the audio module's clips are.
class Tone : public engine::Object {
    ENGINE_CLASS(Tone, engine::Object)
    int pitch = 0;
};

// Reports failure by filling `error` and returning null; the loader's caller puts the file path in
// front of that text. The caller owns the returned object.
std::unique_ptr<engine::Object> LoadTone(const std::string& fullPath, std::string& error) {
    std::string text;
    engine::content::ReadWholeFile(fullPath, text);
    // Letting just digits through keeps std::stoi from throwing on text such as "loud". The empty
    // check is separate because find_first_not_of finds nothing wrong in an empty string.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) {
        error = "not a pitch";
        return nullptr;
    }
    auto tone = std::make_unique<Tone>();
    tone->pitch = std::stoi(text);
    return tone;
}

[[maybe_unused]] const bool registered =
    engine::RegisterAssetLoader(".tone", engine::AssetKind::Other, Tone::StaticClass(), &LoadTone);

}  // namespace

TEST_F(ContentTest, RegisteredLoadersDecodeByExtensionOncePerWorld) {
    Write("Sounds/Effects/Pop.tone", "440");
    Write("Sounds/Effects/Boom.tone", "60");
    Write("Sounds/Effects/Broken.tone", "loud");
    Write("Sounds/Effects/Notes.txt", "not a tone");
    engine::LogCapture log;

    const int before = Resources::FileReadCount();
    Tone* pop = Resources::Load<Tone>("Sounds/Effects/Pop");
    ASSERT_NE(pop, nullptr);
    EXPECT_EQ(pop->pitch, 440);
    EXPECT_EQ(pop->name(), "Pop");
    EXPECT_EQ(Resources::Load<Tone>("Sounds/Effects/Pop"), pop);
    // Two loads, one read: the second request gave back the same pointer.
    EXPECT_EQ(Resources::FileReadCount() - before, 1);

    std::vector<std::string> names;
    for (Tone* t : Resources::LoadAll<Tone>("Sounds"))
        names.push_back(t->name());
    // Boom precedes Pop although it was written later, and the broken file is left out of the list
    // instead of appearing as null.
    EXPECT_EQ(names, (std::vector<std::string>{"Boom", "Pop"}));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "[CONTENT] Sounds/Effects/Broken.tone: not a pitch"), 1);

    // A broken file is reported once, not again at every request.
    EXPECT_EQ(Resources::Load<Tone>("Sounds/Effects/Broken"), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_EQ(Resources::Load<Tone>("Sounds/Effects/Notes"), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Tone \"Sounds/Effects/Notes\" not found"), 1);
}
