#pragma once

#include "engine/ui/Graphic.h"
#include "engine/ui/Picture.h"

namespace engine {

// A picture on the interface, stretched over its rectangle and multiplied by its colour. Without a
// picture it fills the rectangle with its colour (a backdrop, a bar). It takes pointer events by
// default.
class Image : public Graphic {
public:
    Image() : Graphic(true) {}

    const PictureRef& picture() const { return picture_; }
    void SetPicture(PictureRef p) { picture_ = std::move(p); }
    // Keep the picture's proportions inside the rectangle, centred.
    bool preserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool on) { preserveAspect_ = on; }
    // Gives the rectangle the picture's pixel size.
    void SetNativeSize();

    void Draw(Painter& painter, float canvasScale) override;

private:
    PictureRef picture_;
    bool preserveAspect_ = false;
};

}  // namespace engine
