#pragma once

#include <string_view>

#include "engine/ui/Picture.h"

namespace engine {

// Where the game's pictures come from, by name (a path under the content's picture folders). Unit
// sprites are recoloured for a team where the source knows the teams' colours. Asking again for a
// name gives the same picture.
class PictureSource {
public:
    virtual ~PictureSource() = default;

    virtual PictureRef Find(std::string_view name, int team) = 0;

    // The installed source; until the program installs one, every picture is its placeholder
    // (Picture::missing), quietly, and nothing is read. Not owned.
    static PictureSource& Get();
    static void Install(PictureSource* source);  // null restores the placeholders
};

// The installed source's picture of `name`, team 0 unless another is asked for.
PictureRef GetPicture(std::string_view name, int team = 0);

}  // namespace engine
