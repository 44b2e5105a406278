/*
 * Grows a frame's vertex, index and batch lists together, the last batch covering the newest
 * indices. Texture changes go through select() and indices through appendIndices(), for fresh and
 * replayed geometry alike, which is why a replay merges into batches as the first emission did.
 * Recording only notes where the lists stood and copies their tails at the end.
 */
#include "engine/ui/ui_mesh_builder.h"

namespace hn {

void UiMeshBuilder::setTexture(const TextureData* texture) {
    // A switch to the texture last selected changes nothing (the last batch is already on it), so a record
    // keeps only real changes.
    if (record_) {
        auto& s = record_->switches;
        // The first switch is kept even when the frame is already on that texture, because a
        // replay may follow a different batch. Positions count from the start of the record: a
        // switch after one quad is stored at 6.
        if (s.empty() || s.back().texture != texture)
            s.push_back({texture, static_cast<uint32_t>(frame_.uiIndices.size() - recordIndex0_)});
    }
    select(texture);
}

void UiMeshBuilder::select(const TextureData* texture) {
    auto& batches = frame_.uiBatches;
    if (!batches.empty() && batches.back().texture == texture && !batches.back().scissor) return;
    if (!batches.empty() && batches.back().indexCount == 0) {
        batches.back().texture = texture;  // an empty batch left by an earlier switch
        return;
    }
    UiBatch b;
    b.texture = texture;
    b.firstIndex = static_cast<uint32_t>(frame_.uiIndices.size());
    batches.push_back(b);
}

Vec2 UiMeshBuilder::toPixels(Vec2 local) const {
    // The layout yields canvas units with y up; scale turns them into pixels, then y is flipped.
    // On a screen 720 high, a scaled y of 100 becomes 620.
    Vec2 c = layout_.toCanvas.apply(local) * layout_.scale;
    return {c.x, layout_.screenHeight - c.y};
}

uint32_t UiMeshBuilder::vertex(Vec2 local, Vec2 uv, Color color) {
    return vertexPixels(toPixels(local), uv, color);
}

uint32_t UiMeshBuilder::vertexPixels(Vec2 pixels, Vec2 uv, Color color) {
    frame_.uiVertices.push_back({pixels, uv, color});
    return static_cast<uint32_t>(frame_.uiVertices.size() - 1);
}

void UiMeshBuilder::triangle(uint32_t i0, uint32_t i1, uint32_t i2) {
    uint32_t i[3] = {i0, i1, i2};
    appendIndices(i, 3, 0);
}

void UiMeshBuilder::appendIndices(const uint32_t* indices, size_t count, uint32_t base) {
    // Leaving before the batch check matters for a replay whose first switch is at 0: no white
    // batch is opened ahead of it.
    if (count == 0) return;
    // Not a recorded switch: a replay must do the same against whatever batch it finds.
    if (frame_.uiBatches.empty()) select(nullptr);
    auto& out = frame_.uiIndices;
    size_t at = out.size();
    out.resize(at + count);
    for (size_t k = 0; k < count; ++k) out[at + k] = indices[k] + base;
    frame_.uiBatches.back().indexCount += static_cast<uint32_t>(count);
}

void UiMeshBuilder::quad(const Rect& r, const UvMap& uv, Color color) {
    if (r.width == 0 || r.height == 0) return;
    Vec2 p[4] = {{r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}};
    uint32_t i0 = vertex(p[0], uv.at(p[0]), color);
    uint32_t i1 = vertex(p[1], uv.at(p[1]), color);
    uint32_t i2 = vertex(p[2], uv.at(p[2]), color);
    uint32_t i3 = vertex(p[3], uv.at(p[3]), color);
    triangle(i0, i1, i2);
    triangle(i0, i2, i3);
}

void UiMeshBuilder::beginRecord(UiMeshRecord& record) {
    record.vertices.clear();
    record.indices.clear();
    record.switches.clear();
    // Held by pointer until endRecord(), so the record must live that long, and the frame's lists
    // may only grow meanwhile.
    record_ = &record;
    recordVertex0_ = frame_.uiVertices.size();
    recordIndex0_ = frame_.uiIndices.size();
}

void UiMeshBuilder::endRecord() {
    if (!record_) return;
    UiMeshRecord& r = *record_;
    record_ = nullptr;
    r.vertices.assign(frame_.uiVertices.begin() + static_cast<std::ptrdiff_t>(recordVertex0_),
                      frame_.uiVertices.end());
    auto base = static_cast<uint32_t>(recordVertex0_);
    r.indices.resize(frame_.uiIndices.size() - recordIndex0_);
    // Indices become relative to the record: with 40 vertices present at the start, 43 is stored
    // as 3, and replay() adds the new base.
    for (size_t k = 0; k < r.indices.size(); ++k) r.indices[k] = frame_.uiIndices[recordIndex0_ + k] - base;
}

void UiMeshBuilder::replay(const UiMeshRecord& r) {
    auto base = static_cast<uint32_t>(frame_.uiVertices.size());
    frame_.uiVertices.insert(frame_.uiVertices.end(), r.vertices.begin(), r.vertices.end());
    size_t done = 0;
    for (const UiMeshRecord::Switch& s : r.switches) {
        // Indices ahead of a switch belong to the batch before it. With 12 indices and switches at
        // 0 and 6, this appends none, then six, and the call after the loop adds the last six.
        appendIndices(r.indices.data() + done, s.atIndex - done, base);
        done = s.atIndex;
        select(s.texture);
    }
    appendIndices(r.indices.data() + done, r.indices.size() - done, base);
}

}  // namespace hn
