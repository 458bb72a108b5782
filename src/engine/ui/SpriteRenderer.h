#pragma once

#include <utility>

#include "engine/ui/Picture.h"
#include "engine/ui/WorldRenderer.h"

namespace engine {

// A picture in the world, centred on its object, picture pixels / pixelsPerUnit world units large
// times the object's scale, multiplied by its colour. Nothing is drawn without a picture.
class SpriteRenderer : public WorldRenderer {
public:
    const PictureRef& picture() const { return picture_; }
    void SetPicture(PictureRef p) { picture_ = std::move(p); }
    Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    bool flipX() const { return flipX_; }
    void SetFlipX(bool on) { flipX_ = on; }
    bool flipY() const { return flipY_; }
    void SetFlipY(bool on) { flipY_ = on; }
    // The picture's size in world units before the object's scale.
    Vec2 localSize() const;

    void Draw(Painter& painter, const Camera& camera) override;

private:
    PictureRef picture_;
    Color color_ = Color::White();
    bool flipX_ = false;
    bool flipY_ = false;
};

}  // namespace engine
