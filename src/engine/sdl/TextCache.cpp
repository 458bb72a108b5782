#include "engine/sdl/TextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/Log.h"
#include "engine/sdl/FontStore.h"

namespace engine::sdl {
namespace {

// Clamping first keeps the cast from wrapping; 0.5 becomes 128.
Uint8 Channel(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

int Width(TTF_Font* font, const std::string& s) {
    int w = 0;
    int h = 0;
    if (s.empty() || TTF_SizeUTF8(font, s.c_str(), &w, &h) != 0) return 0;
    return w;
}

// UTF-8 bytes of the form 10xxxxxx continue a character, so counting the other bytes counts
// characters.
bool IsContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// The byte length of a mark that must not begin a line (Japanese and Korean closing punctuation),
// or 0.
std::size_t ClosingPunctuationAt(const std::string& s, std::size_t at) {
    // The marks differ in byte length, three for the full-width ones and one for ASCII, so the
    // caller advances by the returned length.
    static constexpr std::string_view kMarks[] = {"。", "、", "，", "．", "！", "？", "」", "』",
                                                  "）", "】", "〉", "》", "・", "ー", "…",  "!",
                                                  "?",  ",",  ".",  ":",  ";",  ")",  "]",  "}"};
    const std::string_view rest = std::string_view(s).substr(at);
    for (std::string_view m : kMarks) {
        if (rest.substr(0, m.size()) == m) return m.size();
    }
    return 0;
}

// A mark that belongs to the word before it (Japanese long vowel mark, middle dot) at `at`.
bool LongMarkAt(const std::string& s, std::size_t at) {
    const std::string_view rest = std::string_view(s).substr(at);
    return rest.starts_with("ー") || rest.starts_with("・");
}

// Breaks one paragraph (no line breaks inside) to the width.
void Wrap(TTF_Font* font, std::string_view paragraph, int wrapWidth, std::vector<TextCache::LaidLine>& out) {
    std::string rest(paragraph);
    while (!rest.empty()) {
        int extent = 0;
        int count = 0;  // characters that fit
        if (TTF_MeasureUTF8(font, rest.c_str(), wrapWidth, &extent, &count) != 0 || count <= 0) count = 1;
        // The byte length of `count` characters.
        std::size_t bytes = 0;
        for (int n = 0; bytes < rest.size(); ++bytes) {
            if (!IsContinuation(static_cast<unsigned char>(rest[bytes]))) {
                if (n == count) break;
                ++n;
            }
        }
        if (bytes >= rest.size()) {
            out.push_back({rest, Width(font, rest)});
            return;
        }
        std::size_t cut = bytes;
        const std::size_t space = rest.rfind(' ', bytes);
        if (space != std::string::npos && space > 0) {
            cut = space;
        } else if (LongMarkAt(rest, cut)) {
            // A long vowel mark or a middle dot is part of its word and never begins a line: the
            // character before it goes down with it, so the line keeps to the width.
            std::size_t back = cut;
            while (back > 0 && LongMarkAt(rest, back)) {
                do {
                    --back;
                } while (back > 0 && IsContinuation(static_cast<unsigned char>(rest[back])));
            }
            cut = back > 0 ? back : cut + ClosingPunctuationAt(rest, cut);
        } else {
            // Closing punctuation stays with the line before it, a little past the width.
            while (cut < rest.size()) {
                const std::size_t len = ClosingPunctuationAt(rest, cut);
                if (len == 0) break;
                cut += len;
            }
        }
        std::string line = rest.substr(0, cut);
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        std::size_t next = cut;
        while (next < rest.size() && rest[next] == ' ')
            ++next;
        out.push_back({line, Width(font, line)});
        rest.erase(0, next);
    }
}

}  // namespace

// Alpha is left out because Get sets it to 1 in each key. A style field missing here would cost
// only extra collisions, as the map still compares whole keys.
std::size_t TextCache::KeyHash::operator()(const Key& k) const {
    std::size_t h = std::hash<std::string>{}(k.text);
    auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
    mix(static_cast<std::size_t>(k.style.font.language));
    mix(k.style.font.title ? 1 : 0);
    mix(static_cast<std::size_t>(k.style.pixelSize));
    mix(std::hash<float>{}(k.style.lineSpacing));
    mix(static_cast<std::size_t>(k.style.wrapWidth));
    mix(static_cast<std::size_t>(k.style.align));
    mix(std::hash<float>{}(k.style.color.r) ^ (std::hash<float>{}(k.style.color.g) << 1) ^
        (std::hash<float>{}(k.style.color.b) << 2));
    return h;
}

TextCache::~TextCache() {
    Clear();
}

void TextCache::Clear() {
    for (auto& [key, e] : entries_)
        SDL_DestroyTexture(e.texture);
    entries_.clear();
}

// Gives at least one line, even for empty text, so callers can subtract 1 from the count. "a\n"
// gives two lines, the second blank. A wrapWidth of 0 or less turns wrapping off.
std::vector<TextCache::LaidLine> TextCache::LayoutLines(TTF_Font* font, std::string_view text,
                                                        int wrapWidth) {
    std::vector<LaidLine> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view paragraph = text.substr(start, end - start);
        if (!paragraph.empty() && paragraph.back() == '\r') paragraph.remove_suffix(1);
        if (paragraph.empty()) {
            lines.push_back({});
        } else if (wrapWidth > 0) {
            Wrap(font, paragraph, wrapWidth, lines);
        } else {
            std::string s(paragraph);
            const int w = Width(font, s);
            lines.push_back({std::move(s), w});
        }
        start = end + 1;
    }
    return lines;
}

int TextCache::LineAdvance(TTF_Font* font, float lineSpacing) {
    return std::max(1, static_cast<int>(std::lround(TTF_FontLineSkip(font) * lineSpacing)));
}

Vec2 TextCache::Measure(std::string_view text, const TextStyle& style) {
    if (text.empty()) return {};
    TTF_Font* font = FontStore::Get(style.font, style.pixelSize);
    if (font == nullptr) return {};
    const std::vector<LaidLine> lines = LayoutLines(font, text, style.wrapWidth);
    int w = 0;
    for (const LaidLine& l : lines)
        w = std::max(w, l.width);
    // Only the steps between lines use the advance; the last line adds the full font height. Three
    // lines with advance 24 and font height 22 make 70.
    const int h =
        LineAdvance(font, style.lineSpacing) * static_cast<int>(lines.size() - 1) + TTF_FontHeight(font);
    return {static_cast<float>(w), static_cast<float>(h)};
}

// The pointer stays valid until Evict or Clear removes the entry, as adding others does not move
// it. Failures return null and are not cached, so the next call tries again.
const TextCache::Entry* TextCache::Get(std::string_view text, const TextStyle& style, std::int64_t frame) {
    if (text.empty()) return nullptr;
    Key key{std::string(text), style};
    // Texts that differ only in opacity share one texture.
    key.style.color.a = 1.0f;
    if (auto it = entries_.find(key); it != entries_.end()) {
        it->second.lastUsed = frame;
        return &it->second;
    }
    TTF_Font* font = FontStore::Get(style.font, style.pixelSize);
    if (font == nullptr) return nullptr;
    const std::vector<LaidLine> lines = LayoutLines(font, text, style.wrapWidth);
    // Starts at 1 because a text of blank lines has no width and a texture cannot be zero pixels
    // wide.
    int width = 1;
    for (const LaidLine& l : lines)
        width = std::max(width, l.width);
    const int advance = LineAdvance(font, style.lineSpacing);
    const int height = std::max(1, advance * static_cast<int>(lines.size() - 1) + TTF_FontHeight(font));

    const SDL_Color color{Channel(style.color.r), Channel(style.color.g), Channel(style.color.b), 255};
    SDL_Surface* block = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (block == nullptr) return nullptr;
    // Transparent pixels of the text's own colour, so that blending the lines in keeps the colour.
    SDL_FillRect(block, nullptr, SDL_MapRGBA(block->format, color.r, color.g, color.b, 0));
    int y = 0;
    for (const LaidLine& l : lines) {
        if (!l.text.empty()) {
            if (SDL_Surface* s = TTF_RenderUTF8_Blended(font, l.text.c_str(), color)) {
                int x = 0;
                // In a block 200 wide, a line of 120 starts at 40 when centred and at 80 when
                // right-aligned.
                if (style.align == HorizontalAlign::Center) x = (width - s->w) / 2;
                if (style.align == HorizontalAlign::Right) x = width - s->w;
                SDL_Rect dst{x, y, s->w, s->h};
                // With tight spacing a line can overlap the one above; blending keeps the earlier
                // glyphs visible under its transparent pixels.
                SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
                SDL_BlitSurface(s, nullptr, block, &dst);
                SDL_FreeSurface(s);
            }
        }
        // Blank lines and lines that failed to render still take up their height.
        y += advance;
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, block);
    SDL_FreeSurface(block);
    if (texture == nullptr) {
        Log::Once(LogLevel::Error, "text.texture",
                  std::string("A text could not be made: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    // Counts textures made, not cache hits.
    ++renders_;
    auto [it, inserted] = entries_.emplace(std::move(key), Entry{texture, width, height, frame});
    return &it->second;
}

// An entry idle for exactly kKeepFrames frames is kept; one frame more and it goes.
void TextCache::Evict(std::int64_t frame) {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (frame - it->second.lastUsed > kKeepFrames) {
            SDL_DestroyTexture(it->second.texture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine::sdl
