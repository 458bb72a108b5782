#pragma once

#include <string>

#include "engine/ui/Font.h"

typedef struct _TTF_Font TTF_Font;

namespace engine::sdl {

// The faces of fonts-noto-cjk through SDL_ttf: the main face (regular) and the title face (bold),
// each a collection with regional forms; the language picks the face inside it (Japanese forms for
// Japanese, Korean forms otherwise). Opened once per size and kept.
class FontStore {
public:
    // Null when the font file cannot be opened (logged once).
    static TTF_Font* Get(Font font, int pixelSize);
    // Replaces the font files (for tests, or another installation); closes the open faces.
    static void SetFiles(std::string mainFile, std::string titleFile);
    static std::string FileOf(Font font);
    static int FaceIndexOf(FontLanguage language);
    static void Clear();
};

}  // namespace engine::sdl
