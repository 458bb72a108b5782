#pragma once

#include <string>

#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "scenes/SceneCaption.h"

namespace game {

class GameManager;

// The layout steps every scene builder repeats. Each builder keeps its own colours and defaults and
// passes them in, so that a shared step never changes what a scene shows or which element takes
// presses.

// The light cream of the scenes' texts, readable on every dark plate they sit on.
inline constexpr engine::Color kSceneInk{1.0f, 0.93f, 0.76f, 1.0f};

// An element placed by its centre relative to the parent's centre.
engine::Object& LayoutElement(engine::Object& parent, const std::string& name, engine::Vec2 at,
                              engine::Vec2 size);

// An element on the parent's anchor preset, at an offset from that anchor.
engine::Object& AnchoredElement(engine::Object& parent, const std::string& name, engine::AnchorPreset preset,
                                engine::Vec2 at, engine::Vec2 size);

// An element covering its parent.
engine::Object& StretchedElement(engine::Object& parent, const std::string& name);

// A flat colour on the element; takesPresses says whether it catches presses.
engine::Image& FillImage(engine::Object& o, engine::Color colour, bool takesPresses);

// A text that shrinks its font down to half of fontSize to fit its box.
engine::Text& BestFitText(engine::Object& o, int fontSize, engine::TextAnchor alignment,
                          engine::Color colour);

// Gives a text the scene's own words in the player's language.
SceneCaption& AddCaptionWords(engine::Text& text, const Words& words, bool title);

// A caption of the scene's own: an element placed by its centre with a best-fit text in the player's
// language.
engine::Text& CaptionElement(engine::Object& parent, const std::string& name, engine::Vec2 at,
                             engine::Vec2 size, int fontSize, const Words& words,
                             engine::TextAnchor alignment, engine::Color colour, bool title);

// The button calls action on the game manager while the manager lives.
void CallOnPress(engine::Button& button, const engine::Ref<GameManager>& gm, void (GameManager::*action)());

}  // namespace game
