/*
 * Turns strings into textures and keeps them between frames. Get looks up a key made of font,
 * layout and text; on a miss it opens the font, renders the wrapped lines into one surface and
 * uploads that as a texture. EndFrame advances the frame counter that Get stamps on entries, and
 * frees those whose stamp has grown too old. Failed attempts are stored as well, as entries
 * without a texture.
 */
#include "engine/render/TextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/Log.h"
#include "engine/ui/Font.h"

namespace eng {
namespace {
// An empty string, or one that cannot be measured, counts as width 0 and so always fits.
int Width(TTF_Font* font, const std::string& s) {
    int w = 0, h = 0;
    if (s.empty() || TTF_SizeUTF8(font, s.c_str(), &w, &h) != 0) return 0;
    return w;
}

// Greedy word wrap; a word wider than the line keeps a line of its own.
std::vector<std::string> Lines(TTF_Font* font, const std::string& text, int wrapWidth) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        size_t end = text.find('\n', start);
        std::string paragraph = text.substr(start, end == std::string::npos ? end : end - start);
        // A paragraph that fits is kept as it stands, and an empty one still adds a line, so blank
        // lines take up height.
        if (wrapWidth <= 0 || Width(font, paragraph) <= wrapWidth) {
            lines.push_back(paragraph);
        } else {
            std::string line;
            size_t at = 0;
            while (at < paragraph.size()) {
                size_t space = paragraph.find(' ', at);
                std::string word =
                    paragraph.substr(at, space == std::string::npos ? space : space - at);
                at = space == std::string::npos ? paragraph.size() : space + 1;
                std::string candidate = line.empty() ? word : line + " " + word;
                // If "aa bb" fits but "aa bb cc" does not, "aa bb" is stored and "cc" starts the
                // next line, which is pushed after the loop.
                if (!line.empty() && Width(font, candidate) > wrapWidth) {
                    lines.push_back(line);
                    line = word;
                } else {
                    line = candidate;
                }
            }
            lines.push_back(line);
        }
        // Tested after the push, so text ending in a newline gets a last empty line and the result
        // is never empty.
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}
}  // namespace

TextCache::TextCache(SDL_Renderer* renderer) : renderer_(renderer) {
    ttfReady_ = TTF_Init() == 0;
    if (!ttfReady_) Log::Error(std::string("cannot start the text renderer: ") + TTF_GetError());
}

// Fonts must be closed before TTF_Quit, and the textures need their renderer still alive here.
// TTF_Quit only balances a TTF_Init that succeeded.
TextCache::~TextCache() {
    for (auto& [key, e] : entries_)
        if (e.texture) SDL_DestroyTexture(e.texture);
    for (auto& [key, f] : fonts_)
        if (f) TTF_CloseFont(f);
    if (ttfReady_) TTF_Quit();
}

TTF_Font* TextCache::Open(const Font& font, int pixelSize) {
    // Failure is remembered per font, not per size: once one size fails to open, sizes not yet
    // opened are refused too, and the error is logged once.
    if (!ttfReady_ || broken_.count(&font)) return nullptr;
    auto key = std::make_pair(&font, pixelSize);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    // The asset keeps the bytes for as long as the store lives, which outlives this cache.
    SDL_RWops* rw = SDL_RWFromConstMem(font.data.data(), static_cast<int>(font.data.size()));
    // The 1 hands rw to SDL_ttf, which closes it even when opening fails.
    TTF_Font* f = rw ? TTF_OpenFontRW(rw, 1, pixelSize) : nullptr;
    if (!f) {
        Log::Error("cannot open font \"" + font.path +
                   "\", its texts are not drawn: " + TTF_GetError());
        broken_.insert(&font);
        return nullptr;
    }
    fonts_.emplace(key, f);
    return f;
}

SDL_Surface* TextCache::Render(TTF_Font* font, const std::string& text, const TextLayout& layout) {
    std::vector<std::string> lines = Lines(font, text, layout.wrapWidth);
    int height = TTF_FontHeight(font);
    // Baselines lineSpacing font sizes apart, as texts declare.
    int step = std::max(1, static_cast<int>(std::lround(layout.pixelSize * layout.lineSpacing)));
    std::vector<SDL_Surface*> rendered;
    // Starts at 1 so that a text of only empty lines still gets a valid surface.
    int width = 1;
    for (auto& line : lines) {
        // An empty line leaves a null slot, so the index of each later line still gives its height
        // in the block.
        SDL_Surface* s = line.empty()
                             ? nullptr
                             : TTF_RenderUTF8_Blended(font, line.c_str(), {255, 255, 255, 255});
        if (s) width = std::max(width, s->w);
        rendered.push_back(s);
    }
    // The last line needs its full height, the others one step each: three lines of height 28 at
    // step 36 take 28 + 72 = 100.
    int total = height + step * (static_cast<int>(lines.size()) - 1);
    SDL_Surface* block =
        SDL_CreateRGBSurfaceWithFormat(0, width, std::max(1, total), 32, SDL_PIXELFORMAT_RGBA32);
    // Transparent white rather than black, so that filtering a scaled texture does not darken the
    // glyph edges.
    if (block) SDL_FillRect(block, nullptr, SDL_MapRGBA(block->format, 255, 255, 255, 0));
    for (size_t i = 0; i < rendered.size(); ++i) {
        SDL_Surface* s = rendered[i];
        if (!s) continue;
        if (block) {
            // Copies the glyphs' alpha unchanged; blending would mix it with the transparent
            // background.
            SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
            // A 60 pixel line in a 100 pixel block starts at 0, 20 or 40 for alignX 0, 0.5 or 1.
            SDL_Rect at{static_cast<int>(std::lround((width - s->w) * layout.alignX)),
                        static_cast<int>(i) * step, s->w, s->h};
            SDL_BlitSurface(s, nullptr, block, &at);
        }
        SDL_FreeSurface(s);
    }
    return block;
}

const TextCache::Entry& TextCache::Get(const Font& font, const std::string& text,
                                       const TextLayout& layout) {
    if (text.empty()) return none_;
    std::string key;
    key.reserve(text.size() + 48);
    // The font's address and four ints form a prefix of fixed length, so text of any content
    // cannot be confused with them. Fractions are cut to whole numbers: lineSpacing 1.25 becomes
    // 1250.
    key.append(reinterpret_cast<const char*>(&font), sizeof(const Font*));
    for (int v : {layout.pixelSize, layout.wrapWidth, static_cast<int>(layout.alignX * 100),
                  static_cast<int>(layout.lineSpacing * 1000)})
        key.append(reinterpret_cast<const char*>(&v), sizeof v);
    key += text;
    auto it = entries_.find(key);
    if (it != entries_.end()) {
        it->second.lastUsed = frame_;
        return it->second;
    }
    Entry e;
    e.lastUsed = frame_;
    if (TTF_Font* f = Open(font, layout.pixelSize)) {
        if (SDL_Surface* s = Render(f, text, layout)) {
            e.texture = SDL_CreateTextureFromSurface(renderer_, s);
            e.width = s->w;
            e.height = s->h;
            SDL_FreeSurface(s);
            if (e.texture) SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
        }
    }
    // Stored even without a texture, so a failing text is not tried again every frame. The
    // reference outlasts later insertions, but not the EndFrame that erases the entry.
    return entries_.emplace(std::move(key), e).first->second;
}

void TextCache::EndFrame(unsigned long long keepFrames) {
    ++frame_;
    // Sweeps only every 30th frame, so entries can outlive keepFrames a little: with 120, one last
    // used at frame 5 survives frame 120 (age 115) and goes at 150 (age 145).
    if (frame_ % 30 != 0) return;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (frame_ - it->second.lastUsed > keepFrames) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace eng
