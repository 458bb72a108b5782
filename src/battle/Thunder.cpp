/*
 * Draws a line that follows two objects while it thins and fades, then destroys its own object.
 */
#include "battle/Thunder.h"

#include "engine/Runtime.h"
#include "engine/Time.h"

namespace game {

void Thunder::Go() {
    StartRoutine(Play());
}

engine::Routine Thunder::Play() {
    for (float t = 0.0f; t < kLifeTime; t += engine::Time::deltaTime()) {
        // Losing either end stops the line early.
        if (!Owner || !Target) break;
        if (engine::Line* line = myLine.get()) {
            line->SetPositions(Owner->transform().position(), Target->transform().position());
            // Opacity falls from 1 to 0 and width from 2 to 0; at t = 0.25 they are 0.5 and 1.
            const engine::Color c{1.0f, 1.0f, 1.0f, (kLifeTime - t) * 2.0f};
            line->SetColors(c, c);
            line->SetWidths((kLifeTime - t) * 4.0f, (kLifeTime - t) * 4.0f);
        }
        co_await engine::NextFrame();
    }
    engine::Destroy(&object());
}

}  // namespace game
