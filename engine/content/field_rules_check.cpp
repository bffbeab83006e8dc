/*
 * Checks built objects against the rules in their classes' field tables: a required reference must
 * be set, and what it points to must carry certain components. CheckFieldRules sends each root
 * through one RuleChecker, which walks down the hierarchy and collects problems instead of logging
 * them at once. Repeats within the file are thereby folded into one line with a count. It reads
 * live fields, so references have to be resolved before it is called.
 */
#include "engine/content/field_rules_check.h"

#include <algorithm>
#include <map>

#include "engine/content/field_reader.h"
#include "engine/object/game_object.h"
#include "engine/object/transform.h"

namespace engine::content {
namespace {

struct Found {
    std::string where;  // the first object met with the problem
    int more = 0;       // other objects of the file with the same problem
    // How many distinct problems were known before this one; the map sorts by key, so this is what
    // restores the order in which they were met.
    size_t order = 0;
};

class RuleChecker {
public:
    // Keyed by "Class.field: message", so copies of one broken template read as one line.
    std::map<std::string, Found> problems;

    // `path` is the object's path in its file, "" for a template's root.
    void Visit(GameObject* go, const std::string& path) {
        const std::string shown = path.empty() ? "(root)" : path;
        for (const auto& component : go->components()) {
            const ClassInfo& type = component->GetClass();
            for (const FieldInfo* field : type.AllFields()) {
                // A field with neither rule has nothing to check.
                if (!field->required && field->carries.empty()) continue;
                CheckField(*component, *field, shown + " > " + type.name(), type.name() + "." + field->name);
            }
        }
        for (Transform* child : go->transform()->children()) {
            const std::string& name = child->gameObject()->name();
            Visit(child->gameObject(), path.empty() ? name : path + "/" + name);
        }
    }

private:
    void CheckField(Object& owner, const FieldInfo& field, const std::string& where,
                    const std::string& what) {
        const FieldType& type = *field.type;
        void* value = field.In(&owner);
        // The rules are applied to references and to lists of references; fields of other kinds
        // pass through unchecked.
        if (type.kind == FieldKind::ObjectRef) {
            CheckRef(field, value, where, what);
        } else if (type.kind == FieldKind::List && type.element->kind == FieldKind::ObjectRef) {
            const size_t n = type.listSize(value);
            if (n == 0 && field.required) Add(where, what, "required, but the list is empty");
            for (size_t i = 0; i < n; ++i)
                CheckRef(field, type.listAt(value, i), where, what + "[" + std::to_string(i) + "]");
        }
    }

    void CheckRef(const FieldInfo& field, void* ref, const std::string& where, const std::string& what) {
        Object* target = detail::LookupObject(*static_cast<const detail::Handle*>(ref));
        if (!target) {
            // An unset reference is a problem only where the field is required; an optional one
            // also skips the carry rules, having no object to test.
            if (field.required) Add(where, what, "required, but not set");
            return;
        }
        GameObject* go = dynamic_cast<GameObject*>(target);
        // A reference to a component is judged by the object it sits on, so the needed component
        // may be a sibling of the target.
        if (auto* c = dynamic_cast<Component*>(target)) go = c->gameObject();
        if (!go) return;  // an asset (a sprite, a clip): nothing can be carried
        for (const CarriedComponent& carried : field.carries) {
            const ClassInfo& needed = *carried.type();
            bool has = carried.inChildren ? go->GetComponentInChildren(needed, true) != nullptr
                                          : go->GetComponent(needed) != nullptr;
            if (!has)
                Add(where, what,
                    "\"" + go->name() + "\" carries no " + needed.name() +
                        (carried.inChildren ? " (on it or below it)" : "") + ", which the game needs there");
        }
    }

    void Add(const std::string& where, const std::string& what, const std::string& message) {
        // The size is taken before the insertion, so the first problem gets 0 and the next new one
        // 1. A known key keeps its first place and order, and only its counter rises.
        auto [it, added] =
            problems.try_emplace(what + ": " + message, Found{where + "." + Field(what), 0, problems.size()});
        if (!added) ++it->second.more;
    }

    // "Enemy._rocketSpot[1]" -> "_rocketSpot[1]".
    static std::string Field(const std::string& what) { return what.substr(what.find('.') + 1); }
};

}  // namespace

void CheckFieldRules(const std::vector<GameObject*>& roots, const std::string& file, bool templateFile) {
    RuleChecker checker;
    // A template's root goes by an empty path and is shown as "(root)"; a scene has several roots,
    // so their names begin the paths.
    for (GameObject* root : roots)
        if (root) checker.Visit(root, templateFile ? "" : root->name());
    std::vector<std::pair<size_t, std::string>> lines;
    for (const auto& [key, found] : checker.problems) {
        // Drops the class and field from the key, as `where` already ends in the field:
        // "Enemy._target: required, but not set" leaves "required, but not set".
        std::string message = key.substr(key.find(": ") + 2);
        if (found.more)
            message += " (and on " + std::to_string(found.more) + " more object" +
                       (found.more > 1 ? "s" : "") + " of this file)";
        lines.emplace_back(found.order, found.where + ": " + message);
    }
    // Orders are distinct, so the text of the lines does not affect the sort.
    std::sort(lines.begin(), lines.end());
    for (const auto& [order, line] : lines)
        ReportError(file, "", line);
}

}  // namespace engine::content
