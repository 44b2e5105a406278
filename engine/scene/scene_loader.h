#pragma once
// Scene files (assets/scenes/*.json) and template files. Format (docs/architecture.md has the full text):
//
//   { "name": "Menu", "include": ["templates/food.json"], "templates": [obj...], "objects": [obj...] }
//   obj := { "id", "name", "tag", "layer", "active", "persistent",
//            "transform": {"position": [x,y,z], "rotation": [ex,ey,ez] | [x,y,z,w], "scale": [x,y,z]},
//            "components": [{"type": "Camera", "enabled": true, <field>: <value>...}],
//            "children": [obj...],
//            "instance": "<template id>", "set": {"Type" | "Child/Path:Type": {<field>: <value>}},
//            "model": "models/<file>.gltf" }   (the model's node tree as children, see setModelExpander)
//
// References are written "#id" and resolved after every object exists. Bad data is reported with file,
// object and field, then skipped.

#include <functional>
#include <nlohmann/json.hpp>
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
    /// Turns an object's "model" key into scene data: fills `out` with {"components": [...], "children":
    /// [...]} (objects in this format, their ids starting with `idPrefix`) for the model asset `name`.
    /// False with `err` when the model cannot be read.
    using ModelExpander = std::function<bool(const std::string& name, const std::string& idPrefix,
                                             nlohmann::json& out, std::string& err)>;
    /// Set by whoever links model import; without one a "model" key is reported as unknown.
    static void setModelExpander(ModelExpander expander);
    /// Lets whoever links model import start reading the models a scene file names (on other threads) before
    /// its objects are built; building then takes each model as it gets to it. `start` gets the names in
    /// file order (repeats left in); `finish` runs at the end of the load, whatever became of them.
    struct ModelPrefetch {
        std::function<void(const std::vector<std::string>& names)> start;
        std::function<void()> finish;
    };
    static void setModelPrefetch(ModelPrefetch prefetch);
    /// Reads assets/scenes/build.json: {"scenes": ["menu.json", ...]} (paths relative to the assets root).
    static std::vector<std::string> readBuildTable(const std::string& assetsRoot, std::string* err = nullptr);
};

}  // namespace hn
