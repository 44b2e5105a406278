#pragma once
// Models: glTF 2.0 files (.gltf with embedded or neighbouring buffers, or .glb) read through tinygltf into
// the engine's own assets: meshes (one per glTF mesh, its primitives as submeshes), materials (base colour
// and its texture, emission, blending, double-sided, unlit), the node tree, skins, and animations as clips.
//
// glTF is right-handed with the model's front along +Z; the engine's scenes keep +X on the right of a view
// along +Z, so the import mirrors X (positions, normals, node transforms, bind poses, keys) and turns the
// triangles round, which keeps a model's right hand on its right.
//
// Asset names (relative to the assets root):
//   "models/x.gltf"                  the Model (scenes name it with an object's "model" key)
//   "models/x.gltf#mesh<i>"          glTF mesh i as a Mesh; "#mesh<i>.skin<j>" with skin j's bind poses
//   "models/x.gltf#material<i>"      glTF material i as a MaterialAsset
//   "models/x.gltf#<animation>"      an animation as an AnimationClip; ":once" or ":loop" after the name
//                                    overrides the clip's looping (default: the animation's extras
//                                    "loop", else playing once)

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace hn {

class AnimationClip;
class MaterialAsset;
class Mesh;
class Texture;

class Model {
public:
    struct Node {
        std::string name;  ///< unique among its siblings
        std::string path;  ///< from the model's root object, "Armature/Hips"
        int parent = -1;
        std::vector<int> children;
        Vec3 position;
        Quat rotation;
        Vec3 scale{1, 1, 1};
        int mesh = -1;
        int skin = -1;
    };
    struct Skin {
        std::vector<int> joints;      ///< node indices, one per bind pose
        std::vector<Mat4> bindposes;  ///< inverse bind matrices
        int rootBone = -1;            ///< the node the skinned bounds follow
    };

    std::string name;  ///< the asset name it was read from
    std::vector<Node> nodes;
    std::vector<int> roots;  ///< nodes of the file's scene, in order
    std::vector<Skin> skins;
    std::vector<std::shared_ptr<Mesh>> meshes;              ///< per glTF mesh
    std::vector<std::vector<int>> meshMaterials;            ///< per glTF mesh, per submesh (-1: none)
    std::vector<std::shared_ptr<MaterialAsset>> materials;  ///< per glTF material
    std::vector<std::shared_ptr<Texture>> textures;         ///< per glTF image
    std::vector<std::shared_ptr<AnimationClip>> clips;      ///< per glTF animation
    /// Non-fatal problems (unsupported features left out), each also logged.
    std::vector<std::string> problems;

    /// glTF mesh `mesh` as drawn by a renderer bound to `skin` (-1: rigid). Null when out of range.
    std::shared_ptr<Mesh> meshFor(int mesh, int skin) const;
    /// The clip named `clipName` (the glTF animation's name), or null.
    std::shared_ptr<AnimationClip> clip(const std::string& clipName) const;

    /// The node tree as scene data for an object's "model" key: {"components": [...], "children": [...]}.
    nlohmann::json sceneObjects(const std::string& idPrefix) const;

    /// Reads `assets/<assetName>`. Null with `err` naming the file and the fault.
    static std::shared_ptr<Model> load(const std::string& assetName, std::string& err);
    /// The same without logging the model's problems (safe on any thread: it touches no shared state).
    static std::shared_ptr<Model> read(const std::string& assetName, std::string& err);
    /// Logs each of `problems` as a warning.
    void logProblems() const;
    /// Reads a model from bytes (".glb" names read binary, anything else as .gltf JSON); `baseDir` holds
    /// any files the model refers to.
    static std::shared_ptr<Model> fromBytes(const std::string& assetName, const std::string& bytes,
                                            const std::string& baseDir, std::string& err, bool log = true);

    /// Splits "models/x.gltf#part" into the file and the part; false for names without a model file.
    static bool splitPart(const std::string& assetName, std::string& file, std::string& part);

private:
    mutable std::map<std::pair<int, int>, std::shared_ptr<Mesh>> skinned_;
};

/// Registers the model asset type, routes "<model>#part" names of meshes, materials and clips to models,
/// lets scenes name models, and joins animator culling to renderer visibility.
void registerModelTypes();

}  // namespace hn
