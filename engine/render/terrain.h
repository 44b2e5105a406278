#pragma once
// Terrain: a heightmap drawn as a vertex-coloured mesh (low, high and steep colours) and trees placed on
// it, drawn by the terrain itself up to its tree distance. TerrainData holds the shape (size, heights) and
// the trees (prototypes and instances); it is an asset ("terrains/<name>.json") so several terrains may
// share one. A tree prototype names a template ("#id"); when the template carries an LODGroup each tree
// draws the level its size on screen picks, else every mesh renderer under the template.
//
// TerrainData file:
//   {"size": [x, y, z],                      metres; heights are fractions of y
//    "heightmapResolution": n, "heights": [n * n values 0..1, rows along +z],
//       or "hills": {"seed": s, "height": 0..1, "scale": metres}   smooth generated hills
//    "colors": {"low": "#rrggbb", "high": "#rrggbb", "steep": "#rrggbb"},
//    "treePrototypes": [{"prefab": "#template id"}],
//    "treeInstances": [{"position": [x, y, z] (0..1 of the size), "widthScale", "heightScale",
//                       "rotation" (radians), "prototypeIndex"}],
//    "scatter": {"count": n, "seed": s, "prototypes": [i...], "minScale", "maxScale"}}  more trees

#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/renderer.h"
#include "engine/scene/reflect.h"

namespace hn {

class GameObject;
class Mesh;

struct TreePrototype {
    /// The tree's template, "#id" of a template in the loaded scenes.
    std::string prefab;
    float bendFactor = 0;  ///< kept as data
    /// The template, or null when no template has that id.
    GameObject* prefabObject() const;
    static void reflect(Record<TreePrototype>& r) {
        r.field("prefab", &TreePrototype::prefab).field("bendFactor", &TreePrototype::bendFactor);
    }
};

struct TreeInstance {
    Vec3 position;  ///< 0..1 of the terrain's size on each axis
    float widthScale = 1;
    float heightScale = 1;
    float rotation = 0;  ///< radians about the vertical
    Color color = Color::white();
    Color lightmapColor = Color::white();
    int prototypeIndex = 0;
    static void reflect(Record<TreeInstance>& r) {
        r.field("position", &TreeInstance::position)
            .field("widthScale", &TreeInstance::widthScale)
            .field("heightScale", &TreeInstance::heightScale)
            .field("rotation", &TreeInstance::rotation)
            .field("color", &TreeInstance::color)
            .field("lightmapColor", &TreeInstance::lightmapColor)
            .field("prototypeIndex", &TreeInstance::prototypeIndex);
    }
};

class TerrainData {
public:
    std::string name;
    Vec3 size{100, 30, 100};  ///< metres
    std::vector<TreePrototype> treePrototypes;
    std::vector<TreeInstance> treeInstances;
    Color lowColor{0.30f, 0.36f, 0.22f, 1};
    Color highColor{0.85f, 0.87f, 0.90f, 1};
    Color steepColor{0.35f, 0.33f, 0.30f, 1};

    /// Samples per side (2 or more; a flat 2 x 2 map by default).
    int heightmapResolution() const { return resolution_; }
    /// Replaces the heights: resolution x resolution values in 0..1 (clamped), rows along +z. False when
    /// the count does not match.
    bool setHeights(int resolution, std::vector<float> heights);
    /// Height sample (x, z) in 0..1 of size.y (clamped to the map).
    float getHeight(int x, int z) const;
    /// Metres above the terrain's base at (x, z), each 0..1 across the terrain (clamped), bilinear.
    float getInterpolatedHeight(float x, float z) const;
    /// Bumped when the heights change.
    uint32_t version() const { return version_; }

    /// Asset loader: "terrains/<name>.json".
    static std::shared_ptr<TerrainData> load(const std::string& name, std::string& err);
    static std::shared_ptr<TerrainData> fromJson(const nlohmann::json& j, const std::string& name,
                                                 std::string& err);

private:
    int resolution_ = 2;
    std::vector<float> heights_ = {0, 0, 0, 0};
    uint32_t version_ = 1;
};

class Terrain : public Renderer {
public:
    Terrain();
    ~Terrain() override;

    std::shared_ptr<TerrainData> terrainData;
    /// The native tree distance, metres from the camera: trees farther away are not drawn; 0 draws none.
    float treeDistance = 5000;
    float treeBillboardDistance = 50;  ///< kept as data
    float detailObjectDistance = 80;   ///< kept as data
    bool drawHeightmap = true;
    bool drawTreesAndFoliage = true;
    /// The heightmap's material (vertex colours multiply it); null: plain white.
    std::shared_ptr<MaterialAsset> materialTemplate;

    /// Height of the surface under `worldPosition` above the terrain's own position, metres.
    float sampleHeight(Vec3 worldPosition) const;
    Vec3 getPosition() const;
    /// Trees drawn for the last camera that drew this terrain (headless, the frame is built when read).
    int treesDrawn() const { return treesDrawn_; }

    /// The first enabled terrain on an active object, or null; every such terrain.
    static Terrain* activeTerrain();
    static std::vector<Terrain*> activeTerrains();

    void emitDrawItems(DrawContext& ctx) override;
    static void reflect(Reflect<Terrain>& r);

protected:
    Bounds computeLocalBounds() const override;

private:
    struct Part {
        const MeshData* mesh = nullptr;
        uint32_t first = 0, count = 0;
        const MaterialAsset* material = nullptr;
        Mat4 local;  // in the template root's space
    };
    struct Level {
        float height = 0;  // screen-relative transition height
        std::vector<Part> parts;
    };
    struct Proto {
        GameObject* source = nullptr;
        std::vector<Level> levels;  // one level without an LOD group
        Vec3 scale{1, 1, 1};        // the template's local scale
        float size = 1;             // metres, for choosing levels
        Bounds bounds;              // around every part, template space
    };
    void buildMesh();
    void buildPrototypes();

    std::shared_ptr<Mesh> mesh_;
    const TerrainData* meshFor_ = nullptr;
    uint32_t meshVersion_ = 0;
    std::vector<Proto> protos_;
    const TerrainData* protosFor_ = nullptr;
    std::vector<std::shared_ptr<Mesh>> keep_;  // template meshes the draw items point at
    int treesDrawn_ = 0;
};

}  // namespace hn
