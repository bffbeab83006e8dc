// Template loading: a JSON file under the content root becomes an object tree (a template in the
// world's asset scene, or the roots of a scene in the live scene). Game code uses Resources
// (resources.h); this header documents the file format and the builder behind it.
//
// ---- Template files ------------------------------------------------------------------------------
// A template is one object node at the top level of its file. An object node:
//
//   {
//     "name": "Robot",                  string; the root defaults to the file stem, others to "GameObject"
//     "active": true,                   bool, default true (an inactive object stays asleep when realised)
//     "layer": 3 | "Enemy",             0..31, or a name the layer resolver knows ("Default" = 0)
//     "transform": {                    local values, each key optional
//       "position": [x, y, z],
//       "rotation": [x, y, z],          Euler degrees (Z, then X, then Y); [x, y, z, w] is a quaternion
//       "scale": [x, y, z] | s          a number scales all three axes
//     },
//     "components": [                   in order; the Transform is implicit and set by "transform"
//       { "type": "Enemy",              a class registered with ENGINE_REGISTER_CLASS
//         "speed": 2.5, ... }           fields of its field table (base classes' fields included)
//     ],
//     "children": [ node, ... ]         in sibling order
//   }
//
// A node may instead realise another template ("nested template"):
//
//   { "template": "Prefabs/Robot",      path of a template file, without extension
//     "name": "Robot1", "active": false, "layer": ..., "transform": {...},   applied to its root
//     "overrides": {                    keyed by a path below the nested root ("" = the nested root)
//       "Head/Screen": { "Renderer": { "color": "#FF0000" },   first component of that class
//                        "active": false, "name": ..., "layer": ..., "transform": {...} },
//       "": { "Enemy": { "speed": 2 } }
//     },
//     "components": [...], "children": [...]   added after the template's own
//   }
//
// The nested template is loaded once (cached) and copied; its own references were resolved in its own
// namespace and point into the copy. Overrides and added parts belong to the outer file: their
// references use the outer file's paths, which reach into the nested tree ("Robot1/Head").
// A template that nests itself, directly or not, is a cycle: that node is skipped. Objects nest at
// most kMaxNesting levels deep, nested templates' levels included: a deeper node is an error, skipped.
//
// ---- Field values, by field kind -------------------------------------------------------------------
//   bool true/false · int an integer (2.0 is accepted) · float a number · string a string
//   Vector2 [x, y] · Vector3 [x, y, z] · Quaternion [x, y, z, w] or Euler degrees [x, y, z]
//   Color [r, g, b] or [r, g, b, a] (floats 0..1) or "#RRGGBB" / "#RRGGBBAA"
//   enum an integer or a name of its EnumNames table; a flags enum also "A|B" (names or-ed)
//   list an array of element values · struct an object of its DescribeStruct fields
//   reference (Ref<T>) one of:
//     null                       no object
//     {"ref": "Steps/Step1"}     an object of this file by path from its root ("" = the root; in a scene
//                                file the first name is a root's name): the object itself for
//                                Ref<GameObject>, its Transform for Ref<Transform>, otherwise its first
//                                component of the field's class
//     {"asset": "Prefabs/Cat"}   a resource by path: a template's root (Ref<GameObject>), the first
//                                component of the field's class on a template's root, or an asset
//                                (Sprite, Texture2D, AudioClip, TextAsset)
// References are resolved once the whole file is built, so they may point forwards. Instantiate keeps
// references into the copied tree pointing inside the copy and references to other templates as they
// are. Keys beginning with "//" are comments, anywhere.
//
// ---- Scene files -----------------------------------------------------------------------------------
//   { "roots": [ node, ... ] }      built straight into the live scene: every root is built and every
//                                   reference resolved first, then Awake runs root by root, in order.
//
// ---- Errors ----------------------------------------------------------------------------------------
// Each problem is one error line tagged [CONTENT] naming the file and where in it:
//   [CONTENT] Maps/Map0.json: Steps/Step1 > Enemy.speed: expected a number, got a string
// The object path is relative to the file's root ("(root)" for the root itself). Loading goes on: a bad
// value leaves the field at its default, an unknown component is skipped, a bad reference stays null.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/json.h"

namespace engine {

class GameObject;
class Scene;

namespace content {

inline constexpr int kMaxNesting = 64;

// Builds the template in `doc` into `scene` (no hook runs) and returns its root, or null when the file
// holds no object node. `file` names it in messages ("Prefabs/Robot.json"), `stem` names the root.
// `onRoot` sees the root as soon as it exists, before references are resolved, so the cache can answer
// references to a template still being built.
GameObject* BuildTemplate(const Json& doc, const std::string& file, const std::string& stem, Scene& scene,
                          const std::function<void(GameObject*)>& onRoot = {});

// Builds the roots of a scene file into `scene` (no hook runs) and returns them in order.
std::vector<GameObject*> BuildScene(const Json& doc, const std::string& file, Scene& scene);

// What a JSON document under the content root holds, judged by its top-level keys.
enum class DocumentKind { Template, Scene, Data };
DocumentKind ClassifyDocument(const Json& doc);

}  // namespace content
}  // namespace engine
