#include "engine/sdl/FontStore.h"

#include <SDL_ttf.h>

#include <array>
#include <filesystem>
#include <map>
#include <system_error>
#include <tuple>

#include "engine/Log.h"
#include "engine/sdl/SdlLibrary.h"

namespace engine::sdl {
namespace {

// Where Debian's fonts-noto-cjk puts its collections.
constexpr std::array<const char*, 2> kFolders{"/usr/share/fonts/opentype/noto",
                                              "/usr/share/fonts/truetype/noto"};

std::string Find(const char* file) {
    std::error_code ec;
    for (const char* folder : kFolders) {
        const std::filesystem::path p = std::filesystem::path(folder) / file;
        if (std::filesystem::is_regular_file(p, ec)) return p.string();
    }
    return std::string(kFolders[0]) + "/" + file;
}

struct Store {
    std::string mainFile = Find("NotoSansCJK-Regular.ttc");
    std::string titleFile = Find("NotoSansCJK-Bold.ttc");
    std::map<std::tuple<bool, int, int>, TTF_Font*> open;  // (title, face, size)
};

// Never destroyed: the faces stay open until the program ends.
Store& S() {
    static Store& s = *new Store;
    return s;
}

}  // namespace

int FontStore::FaceIndexOf(FontLanguage language) {
    // Face order inside the Noto Sans CJK collections: JP, KR, SC, TC, HK.
    return language == FontLanguage::Japanese ? 0 : 1;
}

std::string FontStore::FileOf(Font font) {
    return font.title ? S().titleFile : S().mainFile;
}

TTF_Font* FontStore::Get(Font font, int pixelSize) {
    if (pixelSize < 1) pixelSize = 1;
    const int face = FaceIndexOf(font.language);
    const auto key = std::make_tuple(font.title, face, pixelSize);
    auto it = S().open.find(key);
    if (it != S().open.end()) return it->second;
    if (!SdlLibrary::InitFonts()) return nullptr;
    const std::string file = FileOf(font);
    TTF_Font* f = TTF_OpenFontIndex(file.c_str(), pixelSize, face);
    if (f == nullptr) {
        Log::Once(LogLevel::Error, "font." + file, "Font unreadable: " + file + " (" + TTF_GetError() + ")");
        return nullptr;  // not kept, so that a font installed later is found
    }
    S().open.emplace(key, f);
    return f;
}

void FontStore::SetFiles(std::string mainFile, std::string titleFile) {
    Clear();
    S().mainFile = std::move(mainFile);
    S().titleFile = std::move(titleFile);
}

void FontStore::Clear() {
    for (auto& [key, f] : S().open)
        TTF_CloseFont(f);
    S().open.clear();
}

}  // namespace engine::sdl
