#include "engine/render/RenderSystem.h"

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <typeindex>
#include <unordered_set>

#include "engine/base/Runtime.h"
#include "engine/render/Blitter.h"
#include "engine/render/Camera.h"
#include "engine/render/QuadRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextCache.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/render/UiPainter.h"
#include "engine/render/WorldPainter.h"
#include "engine/ui/UiSystem.h"

namespace eng {

// One SDL renderer with the textures made for it.
struct RenderSystem::DrawTarget {
    DrawTarget(SDL_Renderer* r, AssetStore& assets)
        : renderer(r),
          textures(r, assets),
          texts(r),
          blitter(r),
          world(blitter, textures),
          ui(blitter, textures, texts, assets) {}
    SDL_Renderer* renderer;
    TextureCache textures;
    TextCache texts;
    Blitter blitter;
    WorldPainter world;
    UiPainter ui;
};

RenderSystem::RenderSystem(AssetStore& assets) : assets_(assets) {}

RenderSystem::~RenderSystem() {
    if (target_) assets_.SetUseHook({});
}

void RenderSystem::SetTarget(SDL_Renderer* renderer) {
    if (target_ && target_->renderer == renderer) return;
    target_.reset();
    assets_.SetUseHook({});
    used_.clear();
    aheadLoading_.clear();
    aheadShown_.clear();
    aheadBytes_ = 0;
    if (!renderer) return;
    target_ = std::make_unique<DrawTarget>(renderer, assets_);
#ifndef __EMSCRIPTEN__
    // The browser has no threads to decode on: there pictures decode when first drawn.
    assets_.SetUseHook([this](std::type_index type, const void* asset) {
        if (type == typeid(Texture))
            used_.insert(static_cast<const Texture*>(asset)->Path());
        else if (type == typeid(Sprite))
            used_.insert(static_cast<const Sprite*>(asset)->texture);
    });
#endif
}

SDL_Renderer* RenderSystem::Target() const {
    return target_ ? target_->renderer : nullptr;
}

size_t RenderSystem::TargetTextures() const {
    return target_ ? target_->textures.Count() : 0;
}

size_t RenderSystem::TargetShedTextures() const {
    return target_ ? target_->textures.ShedCount() : 0;
}

size_t RenderSystem::TargetTexts() const {
    return target_ ? target_->texts.Count() : 0;
}

void RenderSystem::Run(Phase phase, float) {
    Runtime* rt = Runtime::Current();
    if (!rt) return;
    if (phase == Phase::Visibility) {
        Camera* camera = Camera::Main();
        Rect view = camera ? camera->ViewRect() : Rect{};
        visibility_.Update(*rt, camera ? &view : nullptr);
    } else if (phase == Phase::Draw && target_) {
        if (sceneChanged_) {
            ReleaseUnusedLarge(*target_);
            SettleDecodedAhead(*target_);
            // Named while the scene was made in one go: it is drawn now, decoding each
            // picture as it comes, with no frames between to decode them ahead in.
            used_.clear();
        } else if (!used_.empty()) {
            DecodeUsedAhead(*target_);
        }
        sceneChanged_ = false;
        Draw(*target_);
        ++framesDrawn_;
    }
}

void RenderSystem::DecodeUsedAhead(DrawTarget& t) {
    std::unordered_set<std::string> used;
    used.swap(used_);
    std::vector<const Texture*> wanted;
    for (const std::string& path : used) {
        if (t.textures.Has(path)) continue;
        std::string error;
        const Texture* texture = assets_.Load<Texture>(path, error);
        if (texture && !texture->Decoded() && !texture->DecodingAhead()) wanted.push_back(texture);
    }
    used_.clear();  // what the lookups above recorded
    // The largest first (they take longest), up to a budget of pixels held ahead: the scene
    // shown keeps its own until the new one's first frame. The order is the pictures' own, so
    // the same pictures are decoded ahead in every run.
    std::sort(wanted.begin(), wanted.end(), [](const Texture* a, const Texture* b) {
        const size_t pa = size_t(a->Width()) * a->Height(), pb = size_t(b->Width()) * b->Height();
        return pa != pb ? pa > pb : a->Path() < b->Path();
    });
    size_t held = aheadBytes_;
    for (const Texture* texture : wanted) {
        const size_t bytes = size_t(texture->Width()) * texture->Height() * 4;
        if (held + bytes > kDecodeAheadBytes) continue;
        texture->DecodeAhead();
        if (!texture->DecodingAhead()) continue;
        held += bytes;
        aheadLoading_.push_back(texture);
    }
    aheadBytes_ = held;
}

void RenderSystem::SettleDecodedAhead(DrawTarget& t) {
    std::unordered_set<const Texture*> loading(aheadLoading_.begin(), aheadLoading_.end());
    for (const Texture* texture : aheadShown_)
        if (!loading.count(texture) && !t.textures.Has(texture->Path())) texture->ReleasePixels();
    aheadShown_ = std::move(aheadLoading_);
    aheadLoading_.clear();
    aheadBytes_ = 0;
}

void RenderSystem::OnSceneChanged(Scene*) {
    sceneChanged_ = true;
}

void RenderSystem::ReleaseUnusedLarge(DrawTarget& t) {
    // The scene's own pictures, drawn now or later (a renderer off screen keeps its picture);
    // what only the scene before drew goes before this scene's pictures are made.
    Runtime* rt = Runtime::Current();
    if (!rt) return;
    list_.Collect(*rt);  // this scene's renderers (the list still holds the last frame's)
    std::unordered_set<std::string> keep;
    for (const WorldItem& item : list_.Items()) {
        if (item.kind == WorldItem::Kind::Sprite) {
            if (const Sprite* s = static_cast<SpriteRenderer*>(item.renderer)->GetSprite())
                keep.insert(s->texture);
        } else if (const Texture* tex = static_cast<QuadRenderer*>(item.renderer)->GetTexture()) {
            keep.insert(tex->Path());
        }
    }
    t.textures.ReleaseLarge(keep, [&](const void* source) { t.blitter.Forget(source); });
    t.blitter.SceneChanged();
}

void RenderSystem::Draw(DrawTarget& t) {
    SDL_Renderer* r = t.renderer;
    // The bars around the logical screen stay black; the screen itself is the camera's.
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    Vec2 screen = Camera::ScreenSize();
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(r, &outW, &outH);
    Camera* camera = Camera::Main();
    if (!camera || outW != int(screen.x) || outH != int(screen.y)) SDL_RenderClear(r);
    if (camera) {
        t.blitter.Clear(camera->BackgroundColor());
        if (Runtime* rt = Runtime::Current()) {
            // Drawn between the last two physics states; the game keeps reading its own.
            float fraction = rt->StepFraction();
            list_.Collect(*rt, fraction);
            list_.SortForDrawing();
            Vec2 center = DrawnWorldPosition(*camera->GetObject(), fraction);
            Rect view = camera->ViewRect();
            Vec2 shift = center - camera->GetObject()->Position().xy();
            view.x += shift.x;
            view.y += shift.y;
            ScreenMap map = ScreenMap::Of(*camera);
            map.center = center;
            t.world.Draw(list_.Items(), map, view);
        }
    }
    if (Runtime* rt = Runtime::Current())
        if (UiSystem* ui = rt->GetSystem<UiSystem>()) t.ui.Draw(*ui);
    t.texts.EndFrame();
    t.blitter.EndFrame();
    t.textures.EndFrame();
}

Vec2 RenderSystem::DrawnCameraPosition() const {
    Camera* camera = Camera::Main();
    Runtime* rt = Runtime::Current();
    if (!camera || !rt) return {};
    return DrawnWorldPosition(*camera->GetObject(), rt->StepFraction());
}

SDL_Surface* RenderSystem::DrawOffscreen(std::string& error) {
    Vec2 size = Camera::ScreenSize();
    int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        error = std::string("cannot make a surface to draw on: ") + SDL_GetError();
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        error = std::string("cannot make a software renderer: ") + SDL_GetError();
        SDL_FreeSurface(surface);
        return nullptr;
    }
    {
        DrawTarget offscreen(renderer, assets_);
        offscreen.blitter.SetScreen(surface);
        Draw(offscreen);
        SDL_RenderPresent(renderer);
    }
    SDL_DestroyRenderer(renderer);
    return surface;
}

namespace {
// Whole or not at all: a file is written beside its name and renamed over it once complete,
// so a full disk or a failing encoder leaves no truncated picture under the name. Anything
// but a file (a device, a pipe) is written in place, its errors reported all the same.
bool WritePng(SDL_Surface* surface, const std::string& path, std::string& why) {
    std::error_code ec;
    auto status = std::filesystem::status(path, ec);
    bool inPlace = std::filesystem::exists(status) && !std::filesystem::is_regular_file(status);
    std::string target = inPlace ? path : path + ".part-" + std::to_string(::getpid());
    SDL_RWops* rw = SDL_RWFromFile(target.c_str(), "wb");
    if (!rw) {
        why = SDL_GetError();
        return false;
    }
    bool ok = IMG_SavePNG_RW(surface, rw, 0) == 0;
    if (!ok) why = IMG_GetError();
    // Closing flushes what the encoder wrote: a full disk may only show here.
    if (SDL_RWclose(rw) != 0 && ok) {
        ok = false;
        why = SDL_GetError();
    }
    if (ok && !inPlace) {
        std::filesystem::rename(target, path, ec);
        if (ec) {
            ok = false;
            why = ec.message();
        }
    }
    if (!ok && !inPlace) std::filesystem::remove(target, ec);
    return ok;
}
}  // namespace

bool RenderSystem::SaveScreenshot(const std::string& path, std::string& error) {
    SDL_Surface* surface = DrawOffscreen(error);
    if (!surface) return false;
    std::string why;
    bool ok = WritePng(surface, path, why);
    if (!ok) error = "cannot write the screenshot \"" + path + "\": " + why;
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace eng
