#pragma once
// Scene files (assets/scenes/*.json) and template files. Format (docs/architecture.md has the full text):
//
//   { "name": "Menu", "include": ["templates/food.json"], "templates": [obj...], "objects": [obj...] }
//   obj := { "id", "name", "tag", "layer", "active", "persistent",
//            "transform": {"position": [x,y,z], "rotation": [ex,ey,ez] | [x,y,z,w], "scale": [x,y,z]},
//            "components": [{"type": "Camera", "enabled": true, <field>: <value>...}],
//            "children": [obj...],
//            "instance": "<template id>", "set": {"Type" | "Child/Path:Type": {<field>: <value>}} }
//
// References are written "#id" and resolved after every object exists. Bad data is reported with file,
// object and field, then skipped.

#include <string>
#include <vector>

namespace hn {

class Engine;
class GameObject;

struct SceneReport {
    std::string file;
    std::string object;
    std::string field;
    std::string message;
    std::string toString() const;
};

/// Deepest object nesting a scene or template file may build (roots are level 1). Deeper children are
/// reported and skipped, so no hierarchy walk of the engine can run out of stack.
inline constexpr int kMaxSceneDepth = 128;

class SceneLoader {
public:
    /// Builds the scene's objects (not yet live: the engine activates `roots` afterwards).
    static bool load(Engine& engine, const std::string& path, std::vector<SceneReport>& reports,
                     std::vector<GameObject*>& roots, std::string& sceneName);
    /// The "name" of a scene file, or its file stem.
    static std::string sceneNameOf(const std::string& path);
    /// Reads assets/scenes/build.json: {"scenes": ["menu.json", ...]} (paths relative to the assets root).
    static std::vector<std::string> readBuildTable(const std::string& assetsRoot, std::string* err = nullptr);
};

}  // namespace hn
