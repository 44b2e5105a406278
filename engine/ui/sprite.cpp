/*
 * Makes sprites from whole textures or from shapes computed in code, and converts a sprite's pixel
 * rect to uv corners. load tries generate first and falls back to a named texture, wrapped by
 * fromTexture. The shapes are white with only their alpha varying, and each generate call for a
 * known name builds a new texture.
 */
#include "engine/ui/sprite.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/assets.h"

namespace hn {

namespace {

/// A white texture whose alpha is `coverage(x, y)` sampled at pixel centres.
template <class F>
std::shared_ptr<Texture> whiteWithAlpha(int size, F coverage) {
    auto t = std::make_shared<Texture>(size, size, Color::white());
    // Clamping stops filtered samples at one edge from picking up the opposite edge.
    t->setWrapMode(TextureWrap::Clamp);
    TextureData& d = t->data();
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            uint8_t* p = &d.pixels[(static_cast<size_t>(y) * size + x) * 4];
            // Coverage may run past 0..1; clamping makes those pixels fully clear or fully opaque
            // and leaves partial alpha only near the rim.
            float a = clamp01(coverage(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f));
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<uint8_t>(std::lround(a * 255.0f));
        }
    return t;
}

}  // namespace

Vec2 Sprite::uvBottomLeft() const {
    if (!texture || texture->width() <= 0 || texture->height() <= 0) return {0, 1};
    auto w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
    // Rows count from the top, so the bottom edge has the larger v: y 0 and height 32 in a
    // 64-pixel texture give 0.5 here and 0 in uvTopRight.
    return {rect.x / w, (rect.y + rect.height) / h};
}

Vec2 Sprite::uvTopRight() const {
    if (!texture || texture->width() <= 0 || texture->height() <= 0) return {1, 0};
    auto w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
    return {(rect.x + rect.width) / w, rect.y / h};
}

std::shared_ptr<Sprite> Sprite::fromTexture(std::shared_ptr<Texture> texture) {
    auto s = std::make_shared<Sprite>();
    // The size must be read before the move below empties the pointer. A null texture leaves the
    // rect at its default.
    if (texture)
        s->rect = {0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    s->texture = std::move(texture);
    return s;
}

std::shared_ptr<Sprite> Sprite::generate(const std::string& name) {
    if (name == "gen:circle") {
        constexpr float kSize = 128, kR = kSize * 0.5f;
        return fromTexture(whiteWithAlpha(128, [&](float x, float y) {
            // Distance 63.5 from the centre gives coverage 1, 64 gives 0.5 and 64.5 gives 0.
            float d = std::hypot(x - kR, y - kR);
            return kR - d + 0.5f;  // one pixel of antialiasing at the rim
        }));
    }
    if (name == "gen:rounded") {
        // A 64 px box with 16 px corners; the corners are the slicing borders so it stretches to any size.
        constexpr float kSize = 64, kRadius = 16;
        auto s = fromTexture(whiteWithAlpha(64, [&](float x, float y) {
            // The nearest point of the inner 16..48 square acts as the corner's centre. Pixel
            // (0.5, 0.5) is about 21.9 from (16, 16) and comes out clear; (0.5, 32) is 15.5 from
            // (16, 32) and comes out opaque.
            float cx = std::clamp(x, kRadius, kSize - kRadius), cy = std::clamp(y, kRadius, kSize - kRadius);
            return kRadius - std::hypot(x - cx, y - cy) + 0.5f;
        }));
        s->border = {kRadius, kRadius, kRadius, kRadius};
        return s;
    }
    return nullptr;
}

std::shared_ptr<Sprite> Sprite::load(const std::string& name, std::string& err) {
    if (auto s = generate(name)) return s;
    auto t = Assets::load<Texture>(name, err);
    return t ? fromTexture(std::move(t)) : nullptr;
}

}  // namespace hn
