#pragma once

#include <string_view>

#include "engine/Object.h"
#include "engine/Template.h"
#include "widgets/MessageManager.h"

namespace game {

// The message box content: a framed box with a title, two body layouts (the text alone; a
// picture beside the text) and two button sets (OK; Yes and No), laid out on the 1080 x 1920
// reference canvas. Buttons answer with OK 0, Yes 1 and No -1.
inline constexpr std::string_view kMessageBoxTemplate = "MessageBox";

// The pictures the box is drawn with, named as content files; a missing one draws as a placeholder.
inline constexpr std::string_view kMessageBoxFrame = "dialogs/opaque-background.png";
inline constexpr std::string_view kMessageBoxButton = "buttons/button_normal/button_H22.png";
inline constexpr std::string_view kMessageBoxPicture = "icons/icon-info.png";

engine::Template MakeMessageBoxTemplate();
// Registers the template under kMessageBoxTemplate and gives it back.
engine::Template RegisterMessageBoxTemplate();

// The service object under `canvasParent` (stretched over it): its first child is the full-screen
// backdrop, and its boxes are made after it, so they draw over the backdrop. Pop-up boxes that share
// the backdrop belong after this object in the canvas.
MessageManager& AddMessageService(engine::Object& canvasParent);

}  // namespace game
