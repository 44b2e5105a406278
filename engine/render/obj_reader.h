#pragma once
// Wavefront OBJ reading for simple static meshes: v, vt, vn and polygon faces (fan triangulated, negative
// indices allowed); each `usemtl` change starts a submesh. Missing normals are calculated.

#include <memory>
#include <string>
#include <string_view>

namespace hn {

class Mesh;

/// Parses OBJ text. Null with `err` naming the line when the text is malformed.
std::shared_ptr<Mesh> readObj(std::string_view text, std::string& err);
/// Reads and parses a file.
std::shared_ptr<Mesh> readObjFile(const std::string& path, std::string& err);

}  // namespace hn
