// The game's own content rules, for --check-content: the main scene exists, its catalogue counts
// (numberMaps, numberMapsBoss, ignoreFirstMapRandom) agree with the files present, and the classes the
// game holds once (Game, DataManager, ResourcesManager, Player, Cam, QVManager) are in the main scene
// once each and in no other template.
#pragma once

#include <string>
#include <vector>

#include "engine/base/json.h"

namespace Quovar {

// The document at `path` (a resource path without extension) under `contentRoot`, or a discarded value
// when it is missing, unreadable or names a place outside the root.
engine::Json ReadDocument(const std::string& contentRoot, const std::string& path);
// The components of a document's objects (those with a string "type"), in document order, down to the
// loader's nesting limit. They point into `doc`.
std::vector<const engine::Json*> ComponentsOf(const engine::Json& doc);

// Consecutive numbers 0, 1, 2... for which `folder`/`pattern` with "*" replaced by the number exists
// (any extension), stopping at the first missing one. Mirrors how the counts are set.
int GetCount(const std::string& contentRoot, const std::string& folder, const std::string& pattern);

// One line per problem; ill-typed fields are left to the template loader, which reports them.
std::vector<std::string> CheckCatalogueCounts(const std::string& contentRoot);

}  // namespace Quovar
