#pragma once
// Texts drawn with SDL2_ttf: each distinct string, font, size and wrap width is rendered once
// (white, so the tint is applied when drawing) and kept as a texture while it is being drawn;
// textures not drawn for a while are freed, so a changing counter does not pile them up.
// Fonts are opened from the Font asset's bytes, never from the file system.
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
typedef struct _TTF_Font TTF_Font;

namespace eng {

struct Font;

struct TextLayout {
    int pixelSize = 24;     ///< font size in screen pixels
    int wrapWidth = 0;      ///< wrap at this many pixels; 0: lines only break at newlines
    float alignX = 0;       ///< 0 left, 0.5 centre, 1 right: each line within the block
    float lineSpacing = 1;  ///< distance between baselines as a multiple of pixelSize
};

class TextCache {
public:
    explicit TextCache(SDL_Renderer* renderer);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    struct Entry {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        unsigned long long lastUsed = 0;
    };
    /// The rendered text (nullptr texture for an empty string or a font that cannot open).
    const Entry& Get(const Font& font, const std::string& text, const TextLayout& layout);
    /// Frees the textures not used since frames ago; call once per drawn frame.
    void EndFrame(unsigned long long keepFrames = 120);
    size_t Count() const { return entries_.size(); }

    /// The text as a white-on-transparent surface (caller frees), or nullptr.
    SDL_Surface* Render(TTF_Font* font, const std::string& text, const TextLayout& layout);
    TTF_Font* Open(const Font& font, int pixelSize);

private:
    SDL_Renderer* renderer_;
    bool ttfReady_ = false;
    unsigned long long frame_ = 0;
    std::map<std::pair<const Font*, int>, TTF_Font*> fonts_;
    std::unordered_set<const Font*> broken_;
    std::unordered_map<std::string, Entry> entries_;
    Entry none_;
};

}  // namespace eng
