#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/MathTypes.h"
#include "engine/ui/Painter.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace engine::sdl {

// Rendered texts of one renderer, by text and style (font, size, spacing, wrap width, alignment,
// colour), so that a text that did not change is not rendered again. Entries unused for
// kKeepFrames frames are dropped at the end of a frame.
class TextCache {
public:
    explicit TextCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    struct Entry {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        std::int64_t lastUsed = 0;
    };

    // The entry for this frame; null for an empty text or without a font.
    const Entry* Get(std::string_view text, const TextStyle& style, std::int64_t frame);
    Vec2 Measure(std::string_view text, const TextStyle& style);
    void Evict(std::int64_t frame);
    void Clear();

    std::size_t size() const { return entries_.size(); }
    std::size_t renderCount() const { return renders_; }  // texts rendered since the start

    static constexpr std::int64_t kKeepFrames = 120;

    // A text broken into lines: at line breaks, and where wrapWidth is set at the last space that
    // fits (anywhere for words longer than the width, as Korean and Japanese need).
    struct LaidLine {
        std::string text;
        int width = 0;
    };
    static std::vector<LaidLine> LayoutLines(TTF_Font* font, std::string_view text, int wrapWidth);
    static int LineAdvance(TTF_Font* font, float lineSpacing);

private:
    struct Key {
        std::string text;
        TextStyle style;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };

    SDL_Renderer* renderer_;
    std::unordered_map<Key, Entry, KeyHash> entries_;
    std::size_t renders_ = 0;
};

}  // namespace engine::sdl
