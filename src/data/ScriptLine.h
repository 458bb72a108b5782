#pragma once

#include <string>

#include "data/CMD.h"

namespace game {

// One line of a story script: the values at one position of the script's columns.
class ScriptLine {
public:
    CMD Cmd = CMD::None;
    int Chara = 0;
    int Int1 = 0;
    int Int2 = 0;
    float x = 0.0f;
    float y = 0.0f;
    float time = 0.0f;
    std::string Text_Korean;
    std::string Text_English;
    std::string Text_Japanese;

    // The line's text in the player's language.
    const std::string& Text() const;
};

}  // namespace game
