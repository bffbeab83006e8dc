// The text tables checked for `zapper --check-content`: each language's table under "Texts/" is a JSON
// object of non-empty texts, and holds every key the code asks for (Texts::CodeKeys) and every key the
// content uses (a LocalizedText's "key", an AdvertCard's "titles") in any JSON file under the root.
#pragma once

#include <string>
#include <vector>

namespace Quovar::GameUtils {

// One error line per problem, naming the table or the file that uses the key.
std::vector<std::string> CheckTexts(const std::string& contentRoot);

}  // namespace Quovar::GameUtils
