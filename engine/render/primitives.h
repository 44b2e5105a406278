#pragma once
// Built-in meshes, sized as scene authors expect: unit cube, sphere of radius 0.5, capsule and cylinder of
// radius 0.5 and height 2 along Y, a 10 x 10 m plane facing +Y and a unit quad facing -Z. Every triangle runs
// counter-clockwise seen from outside; uv (0, 0) is each face's top-left.

#include <memory>
#include <string>

#include "engine/render/render_frame.h"

namespace hn {

class GameObject;
class Mesh;
class Transform;

enum class PrimitiveType { Sphere, Capsule, Cylinder, Cube, Plane, Quad };

class Primitives {
public:
    static MeshData cube();
    static MeshData sphere();
    static MeshData capsule();
    static MeshData cylinder();
    static MeshData plane();
    static MeshData quad();
    static MeshData make(PrimitiveType type);

    /// A new mesh of the given shape (not cached: the asset names "prim:<name>" share one).
    static std::shared_ptr<Mesh> create(PrimitiveType type);
    /// By name: "cube", "sphere", "capsule", "cylinder", "plane", "quad". Null with `err` set when unknown.
    static std::shared_ptr<Mesh> create(const std::string& name, std::string& err);
    /// Asset name of a shape ("prim:cube").
    static std::string assetName(PrimitiveType type);

    /// A new object on the current engine with a MeshFilter (the shared "prim:" mesh) and a MeshRenderer
    /// drawing it in plain white.
    static GameObject* createObject(PrimitiveType type, Transform* parent = nullptr);
};

}  // namespace hn
