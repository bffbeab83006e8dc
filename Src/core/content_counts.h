// The catalogue counts of the main scene (numberMaps, numberMapsBoss) checked against the files
// present, for --check-content.
#pragma once

#include <string>
#include <vector>

namespace Quovar {

// Consecutive numbers 0, 1, 2... for which `folder`/`pattern` with "*" replaced by the number exists
// (any extension), stopping at the first missing one. Mirrors how the counts are set.
int GetCount(const std::string& contentRoot, const std::string& folder, const std::string& pattern);

// One line per disagreement between the main scene's ResourcesManager counts and the files.
std::vector<std::string> CheckCatalogueCounts(const std::string& contentRoot);

}  // namespace Quovar
