// UI and text: screen-space batches regrouped by state where they cannot overlap, one draw per run.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "engine/backend/gl_internal.h"

namespace hn {

namespace gl {

UiSnapshot::Batch UiSnapshot::batchOf(const UiBatch& b) {
    Batch o;
    if (b.texture) {
        o.texture = b.texture->id.value();
        o.version = b.texture->version;
    }
    o.firstIndex = b.firstIndex;
    o.indexCount = b.indexCount;
    o.baseVertex = b.baseVertex;
    o.scissor = b.scissor;
    if (b.scissor) o.scissorRect = b.scissorRect;
    return o;
}

bool UiSnapshot::matches(const RenderFrame& f) const {
    if (f.screenWidth != width || f.screenHeight != height || f.uiVertices.size() != vertices.size() ||
        f.uiIndices.size() != indices.size() || f.uiBatches.size() != batches.size())
        return false;
    auto same = [](const void* a, const void* b, size_t bytes) {
        return bytes == 0 || std::memcmp(a, b, bytes) == 0;  // empty vectors may hold no pointer
    };
    if (!same(f.uiVertices.data(), vertices.data(), vertices.size() * sizeof(UiVertex)) ||
        !same(f.uiIndices.data(), indices.data(), indices.size() * sizeof(uint32_t)))
        return false;
    for (size_t i = 0; i < batches.size(); ++i) {
        Batch b = batchOf(f.uiBatches[i]);
        const Batch& o = batches[i];
        if (b.texture != o.texture || b.version != o.version || b.firstIndex != o.firstIndex ||
            b.indexCount != o.indexCount || b.baseVertex != o.baseVertex || b.scissor != o.scissor ||
            !(b.scissorRect.x == o.scissorRect.x && b.scissorRect.y == o.scissorRect.y &&
              b.scissorRect.width == o.scissorRect.width && b.scissorRect.height == o.scissorRect.height))
            return false;
    }
    return true;
}

void UiSnapshot::take(const RenderFrame& f) {
    width = f.screenWidth;
    height = f.screenHeight;
    vertices.assign(f.uiVertices.begin(), f.uiVertices.end());
    indices.assign(f.uiIndices.begin(), f.uiIndices.end());
    batches.clear();
    for (const UiBatch& b : f.uiBatches) batches.push_back(batchOf(b));
}

}  // namespace gl

using namespace gl;

namespace {

/// True when every triangle of `b` shows its texture (w x h texels) at least about 1.4 times enlarged in
/// both screen directions, so any level-of-detail estimate stays below zero.
bool magnifiedEverywhere(const RenderFrame& f, const UiBatch& b, float w, float h) {
    for (uint32_t k = 0; k + 2 < b.indexCount; k += 3) {
        const UiVertex* v[3];
        for (int c = 0; c < 3; ++c) v[c] = &f.uiVertices[f.uiIndices[b.firstIndex + k + c] + b.baseVertex];
        Vec2 e1 = v[1]->position - v[0]->position, e2 = v[2]->position - v[0]->position;
        float det = e1.x * e2.y - e1.y * e2.x;
        if (std::fabs(det) < 1e-6f) continue;  // no area, no pixels
        Vec2 f1{(v[1]->uv.x - v[0]->uv.x) * w, (v[1]->uv.y - v[0]->uv.y) * h};
        Vec2 f2{(v[2]->uv.x - v[0]->uv.x) * w, (v[2]->uv.y - v[0]->uv.y) * h};
        // Texels per pixel along x and along y.
        float dudx = (f1.x * e2.y - f2.x * e1.y) / det, dvdx = (f1.y * e2.y - f2.y * e1.y) / det;
        float dudy = (f2.x * e1.x - f1.x * e2.x) / det, dvdy = (f2.y * e1.x - f1.y * e2.x) / det;
        if (!(std::fabs(dudx) + std::fabs(dvdx) <= 0.7f && std::fabs(dudy) + std::fabs(dvdy) <= 0.7f))
            return false;
    }
    return true;
}

/// Fills `order` with a drawing order of `draws` that keeps every overlapping pair in its original order
/// and, among batches free to go next, prefers one with the state already set (then the earliest).
void orderUiDraws(const std::vector<UiDraw>& draws, std::vector<uint32_t>& order) {
    size_t n = draws.size();
    order.clear();
    // Past a few hundred batches the pairwise checks would cost more than the state changes they save.
    if (n > 512) {
        for (size_t i = 0; i < n; ++i) order.push_back(static_cast<uint32_t>(i));
        return;
    }
    std::vector<int> waiting(n, 0);               // earlier overlapping batches not yet drawn
    std::vector<std::vector<uint32_t>> after(n);  // later batches that overlap this one
    for (size_t j = 0; j < n; ++j)
        for (size_t i = 0; i < j; ++i)
            if (draws[i].overlaps(draws[j])) {
                ++waiting[j];
                after[i].push_back(static_cast<uint32_t>(j));
            }
    std::vector<uint32_t> ready;  // kept in original order
    for (size_t i = 0; i < n; ++i)
        if (waiting[i] == 0) ready.push_back(static_cast<uint32_t>(i));
    const UiDraw* current = nullptr;
    while (!ready.empty()) {
        size_t pick = 0;
        if (current)
            for (size_t k = 0; k < ready.size(); ++k)
                if (draws[ready[k]].sameState(*current)) {
                    pick = k;
                    break;
                }
        uint32_t next = ready[pick];
        ready.erase(ready.begin() + static_cast<std::ptrdiff_t>(pick));
        order.push_back(next);
        current = &draws[next];
        for (uint32_t j : after[next])
            if (--waiting[j] == 0) ready.insert(std::upper_bound(ready.begin(), ready.end(), j), j);
    }
}

}  // namespace

void GlRenderer::Impl::createUiBuffers() {
    glGenVertexArrays(1, &uiVao);
    glGenBuffers(1, &uiVbo);
    glGenBuffers(1, &uiEbo);
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiEbo);
    auto stride = static_cast<GLsizei>(sizeof(UiVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(UiVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(UiVertex, color)));
    glBindVertexArray(0);
}

void GlRenderer::Impl::drawUi(const RenderFrame& rf) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!rf.uiBatches.empty() && screenW > 0 && screenH > 0) {
        glViewport(0, 0, screenW, screenH);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        // Each change of texture or shader costs the software rasteriser far more than a draw, and UI
        // batches alternate (a panel, its label, the next panel...). Batches whose pixels cannot overlap
        // may be drawn in any order, so they are regrouped by state, keeping the order of every pair
        // that overlaps, and each run of one state becomes one draw.
        size_t vertexCount = rf.uiVertices.size();
        std::vector<UiDraw>& draws = uiDraws;
        draws.clear();
        for (size_t bi = 0; bi < rf.uiBatches.size(); ++bi) {
            const UiBatch& b = rf.uiBatches[bi];
            if (b.indexCount == 0) continue;
            bool ok = static_cast<size_t>(b.firstIndex) + b.indexCount <= rf.uiIndices.size();
            for (uint32_t k = 0; ok && k < b.indexCount; ++k)
                ok = static_cast<size_t>(rf.uiIndices[b.firstIndex + k]) + b.baseVertex < vertexCount;
            if (!ok) {
                warn("UI batch " + std::to_string(bi) + " reaches past the UI vertices or indices");
                continue;
            }
            UiDraw d;
            d.batch = static_cast<uint32_t>(bi);
            bool flip = false;
            d.texture = textureFor(b.texture, flip);
            d.program = d.texture == white ? 0 : (flip ? 2 : 1);
            if (d.program == 0) d.texture = 0;
            // Mipmapped images drawn larger than their texels sample level 0 with the magnifying filter
            // everywhere; a plain linear sampler gives the same texels without working out a level of
            // detail per pixel (a fullscreen vignette is the common case).
            if (d.program == 1 && b.texture) {
                auto it = textures.find(b.texture->id.value());
                if (it != textures.end() && it->second.mipmaps &&
                    magnifiedEverywhere(rf, b, static_cast<float>(it->second.width),
                                        static_cast<float>(it->second.height)))
                    d.sampler = magSampler(it->second.repeat);
            }
            float lo[2] = {1e30f, 1e30f}, hi[2] = {-1e30f, -1e30f};
            for (uint32_t k = 0; k < b.indexCount; ++k) {
                const Vec2& p = rf.uiVertices[rf.uiIndices[b.firstIndex + k] + b.baseVertex].position;
                lo[0] = std::min(lo[0], p.x), lo[1] = std::min(lo[1], p.y);
                hi[0] = std::max(hi[0], p.x), hi[1] = std::max(hi[1], p.y);
            }
            // Whole pixels around everything the triangles can touch, cut to the clip rect.
            d.x0 = static_cast<int>(std::floor(std::max(lo[0], -1e6f))) - 1;
            d.y0 = static_cast<int>(std::floor(std::max(lo[1], -1e6f))) - 1;
            d.x1 = static_cast<int>(std::ceil(std::min(hi[0], 1e6f))) + 1;
            d.y1 = static_cast<int>(std::ceil(std::min(hi[1], 1e6f))) + 1;
            if (b.scissor) {
                d.scissor = true;
                d.sx = static_cast<int>(std::floor(b.scissorRect.x));
                d.sy = static_cast<int>(std::floor(b.scissorRect.y));
                d.sw = std::max(0, static_cast<int>(std::ceil(b.scissorRect.x + b.scissorRect.width)) - d.sx);
                d.sh =
                    std::max(0, static_cast<int>(std::ceil(b.scissorRect.y + b.scissorRect.height)) - d.sy);
                d.x0 = std::max(d.x0, d.sx), d.y0 = std::max(d.y0, d.sy);
                d.x1 = std::min(d.x1, d.sx + d.sw), d.y1 = std::min(d.y1, d.sy + d.sh);
            }
            draws.push_back(d);
        }
        orderUiDraws(draws, uiOrder);

        // Indices in drawing order, each batch's base vertex folded in.
        std::vector<uint32_t>& indices = uiIndices;
        indices.clear();
        for (uint32_t di : uiOrder) {
            const UiBatch& b = rf.uiBatches[draws[di].batch];
            draws[di].first = static_cast<uint32_t>(indices.size());
            // Whole triangles only, as a draw of its own would take them.
            for (uint32_t k = 0; k < b.indexCount / 3 * 3; ++k)
                indices.push_back(rf.uiIndices[b.firstIndex + k] + b.baseVertex);
        }
        bindVao(uiVao);
        glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
        // Orphan and refill: the storage is only reallocated when the UI grows.
        size_t vBytes = rf.uiVertices.size() * sizeof(UiVertex);
        size_t iBytes = indices.size() * sizeof(uint32_t);
        if (vBytes > uiVboBytes) uiVboBytes = std::max(vBytes, uiVboBytes * 2);
        if (iBytes > uiEboBytes) uiEboBytes = std::max(iBytes, uiEboBytes * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiVboBytes), nullptr, GL_STREAM_DRAW);
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vBytes), rf.uiVertices.data());
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiEboBytes), nullptr, GL_STREAM_DRAW);
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(iBytes), indices.data());

        bool scissor = false;
        for (size_t oi = 0; oi < uiOrder.size();) {
            const UiDraw& d = draws[uiOrder[oi]];
            uint32_t first = d.first, count = 0;
            size_t end = oi;
            while (end < uiOrder.size() && draws[uiOrder[end]].sameState(d)) {
                count += rf.uiBatches[draws[uiOrder[end]].batch].indexCount / 3 * 3;
                ++end;
            }
            oi = end;
            if (d.scissor) {
                if (!scissor) glEnable(GL_SCISSOR_TEST);
                scissor = true;
                glScissor(d.sx, screenH - (d.sy + d.sh), d.sw, d.sh);
            } else if (scissor) {
                glDisable(GL_SCISSOR_TEST);
                scissor = false;
            }
            UiProgram& prog = uiPrograms[d.program];
            useProgram(prog.program);
            if (prog.screenW != screenW || prog.screenH != screenH) {
                prog.screenW = screenW;
                prog.screenH = screenH;
                glUniform2f(prog.screen, static_cast<float>(screenW), static_cast<float>(screenH));
            }
            if (d.program != 0) bindTexture(d.texture);
            if (d.sampler != boundSampler) glBindSampler(0, d.sampler);
            boundSampler = d.sampler;
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(static_cast<size_t>(first) * sizeof(uint32_t)));
            ++stats().drawCalls;
        }
        if (boundSampler) glBindSampler(0, 0);
        boundSampler = 0;
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_BLEND);
    }
}

}  // namespace hn
