#pragma once
// A sprite (or a solid colour without one) drawn in the rect: whole, nine-sliced, or filled (a bar
// cropped horizontally or vertically, or a radial 360 degree wipe drawn as a fan).

#include <memory>

#include "engine/ui/graphic.h"
#include "engine/ui/sprite.h"

namespace hn {

struct UvMap;

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
/// fillOrigin values per method: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top; Radial360 0 bottom,
/// 1 right, 2 top, 3 left.
enum class FillOrigin { Left = 0, Right = 1, Bottom = 0, Top = 1 };

class Image : public Graphic {
public:
    std::shared_ptr<Sprite> sprite;      ///< null: a solid quad
    ImageType type = ImageType::Simple;  ///< scene field "imageType" ("type" names the component)
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;           ///< see FillOrigin
    bool fillClockwise = true;    ///< radial direction
    bool preserveAspect = false;  ///< fit the sprite's aspect inside the rect (around the pivot)

    /// 0..1 of the image shown when filled.
    float fillAmount() const { return clamp01(fillAmount_); }
    /// Clamped to [0, 1]; 0 and 1 exactly are kept exactly.
    void setFillAmount(float amount) { fillAmount_ = clamp01(amount); }

    void populateMesh(UiMeshBuilder& builder, const UiLayout& layout, Color vertexColor) override;
    static void reflect(Reflect<Image>& r);

protected:
    bool sameMeshInputs() const override;
    void noteMeshInputs() override;

private:
    /// What the last emit read of the image and its sprite (the sprite's fields are public too).
    struct MeshInputs {
        const Sprite* sprite = nullptr;
        const TextureData* texture = nullptr;
        int textureWidth = 0, textureHeight = 0;
        Rect rect;
        Vec4 border;
        float pixelsPerUnit = 0;
        ImageType type = ImageType::Simple;
        FillMethod fillMethod = FillMethod::Horizontal;
        int fillOrigin = 0;
        bool fillClockwise = true, preserveAspect = false;
        float fillAmount = 0;
        bool operator==(const MeshInputs&) const = default;
    };
    MeshInputs meshInputs() const;
    MeshInputs noted_;

    void drawSliced(UiMeshBuilder& b, const Rect& r, Color c) const;
    void drawFilled(UiMeshBuilder& b, const Rect& r, const UvMap& uv, Color c) const;
    float fillAmount_ = 1;
};

}  // namespace hn

HN_ENUM_NAMES(hn::ImageType, "Simple", "Sliced", "Filled");
HN_ENUM_NAMES(hn::FillMethod, "Horizontal", "Vertical", "Radial360");
