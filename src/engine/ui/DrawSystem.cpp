#include "engine/ui/DrawSystem.h"

#include <exception>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/KeyboardField.h"
#include "engine/ui/WorldRenderer.h"

namespace engine {
namespace {

template <class Fn>
void Guarded(const Component& c, Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        // The key is built from the object's name, so objects with the same name share it.
        Log::Once(LogLevel::Error, "draw." + c.object().name(),
                  "Drawing '" + c.object().name() + "' failed: " + e.what());
    } catch (...) {
        Log::Once(LogLevel::Error, "draw." + c.object().name(), "Drawing '" + c.object().name() + "' failed");
    }
}

void DrawTree(Object& o, Painter& painter, float scale) {
    if (!o.activeInHierarchy() || o.IsDestroying()) return;
    for (const auto& c : o.components()) {
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g != nullptr && g->isActiveAndEnabled()) {
            Guarded(*g, [&] { g->Draw(painter, scale); });
            if (g->backdrop()) painter.CaptureBackdrop();
        }
    }
    for (Transform* child : o.transform().children())
        DrawTree(child->object(), painter, scale);
}

}  // namespace

DrawSystem::DrawSystem(Runtime& runtime, Painter& painter) : runtime_(runtime), painter_(painter) {
    runtime_.AddSystem(this);
}

DrawSystem::~DrawSystem() {
    runtime_.RemoveSystem(this);
}

void DrawSystem::DrawFrame() {
    Canvas::LayoutAll();
    const Camera* camera = Camera::main();
    painter_.BeginFrame(camera != nullptr ? camera->backgroundColor() : Color::Black());
    if (camera != nullptr) {
        const std::vector<WorldRenderer*> world = WorldRenderer::Sorted();
        for (WorldRenderer* r : world)
            Guarded(*r, [&] { r->Draw(painter_, *camera); });
        // The world lies behind every screen: it is the backdrop unless a canvas draws its own.
        if (!world.empty()) painter_.CaptureBackdrop();
    }
    for (Canvas* c : Canvas::RootCanvases())
        DrawTree(c->object(), painter_, c->scaleFactor());
    KeyboardField::Draw(painter_);
    painter_.EndFrame();
}

}  // namespace engine
