// Pictures decoded ahead on worker threads: the pixels are the file's whether a worker or the
// caller decodes them, damage still shows as a decode error, and pictures may go (a scene left,
// the assets freed) while their decodes run.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/QuadRenderer.h"
#include "engine/render/RenderTestSupport.h"
#include "engine/render/Texture.h"

namespace rendertest {
namespace {

using namespace eng;

// A picture that differs in every pixel from its neighbours and from the others'.
Rgba Pattern(int seed, int x, int y) {
    return {(x * 7 + seed * 31) & 255, (y * 13 + seed * 17) & 255, (x ^ y ^ seed) & 255,
            128 + ((x + y + seed) & 127)};
}

// Every pixel of the surface as the pattern wrote it.
::testing::AssertionResult HoldsPattern(SDL_Surface* s, int seed, int w, int h) {
    if (!s) return ::testing::AssertionFailure() << "no pixels";
    if (s->w != w || s->h != h) return ::testing::AssertionFailure() << "wrong size";
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Uint32 v = static_cast<const Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
            Uint8 r, g, b, a;
            SDL_GetRGBA(v, s->format, &r, &g, &b, &a);
            Rgba want = Pattern(seed, x, y);
            if (Rgba{r, g, b, a} != want)
                return ::testing::AssertionFailure()
                       << "pixel " << x << ", " << y << " is " << Rgba{r, g, b, a};
        }
    return ::testing::AssertionSuccess();
}

class TextureDecodeTest : public ::testing::Test {
protected:
    std::unique_ptr<AssetStore> Store() {
        auto store = std::make_unique<AssetStore>(files.Root());
        store->SetLoader<Texture>([](AssetStore& a, const std::string& path, std::string& error) {
            return Texture::Load(a, path, error);
        });
        return store;
    }
    // Pictures large enough that a worker is still at them when they are asked for.
    std::vector<const Texture*> Pictures(AssetStore& store, int n, int size = 256) {
        std::vector<const Texture*> out;
        for (int i = 0; i < n; ++i) {
            const std::string name = "p" + std::to_string(i) + ".png";
            files.Png(name, size, size / 2, [i](int x, int y) { return Pattern(i, x, y); });
            std::string error;
            const Texture* t = store.Load<Texture>(name, error);
            EXPECT_NE(t, nullptr) << error;
            out.push_back(t);
        }
        return out;
    }
    static std::string Damaged(const std::string& png) {
        std::string bytes = png;
        size_t idat = bytes.find("IDAT");
        for (size_t i = idat + 4; i < idat + 12 && i < bytes.size(); ++i) bytes[i] = '\xff';
        return bytes;
    }

    TempAssets files;
};

TEST_F(TextureDecodeTest, PixelsAskedForWhileDecodingAheadAreTheFilesWhoeverDecodesThem) {
    auto owned = Store();
    AssetStore& store = *owned;
    auto pictures = Pictures(store, 12);
    for (const Texture* t : pictures) {
        EXPECT_FALSE(t->Decoded());
        t->DecodeAhead();
        EXPECT_TRUE(t->DecodingAhead());
    }
    // Asked for at once, in reverse: the last ones are still waiting for a worker and are
    // decoded here, the first ones are waited for; every pixel is the file's either way.
    for (int i = static_cast<int>(pictures.size()) - 1; i >= 0; --i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(HoldsPattern(pictures[i]->Surface(), i, 256, 128));
        EXPECT_FALSE(pictures[i]->DecodingAhead());
    }
    // Let go, a picture is read from its file and decoded again, ahead or on the spot.
    pictures[0]->ReleasePixels();
    pictures[1]->ReleasePixels();
    EXPECT_FALSE(pictures[0]->Decoded());
    pictures[0]->DecodeAhead();
    EXPECT_TRUE(HoldsPattern(pictures[0]->Surface(), 0, 256, 128));
    EXPECT_TRUE(HoldsPattern(pictures[1]->Surface(), 1, 256, 128));
    // Decoded already: nothing to do ahead.
    pictures[0]->DecodeAhead();
    EXPECT_FALSE(pictures[0]->DecodingAhead());
}

TEST_F(TextureDecodeTest, DamageFoundByAWorkerIsADecodeErrorAndBrokenFilesStayRefusedAtLoad) {
    auto owned = Store();
    AssetStore& store = *owned;
    Pictures(store, 1, 16);
    std::string error;
    const std::string whole = *store.ReadFile("p0.png", error);
    files.Bytes("damaged.png", Damaged(whole));
    const Texture* damaged = store.Load<Texture>("damaged.png", error);
    ASSERT_NE(damaged, nullptr) << error;  // its chunks are whole: only decoding tells
    damaged->DecodeAhead();
    EXPECT_EQ(damaged->Surface(), nullptr);
    EXPECT_NE(damaged->DecodeError().find("damaged.png"), std::string::npos)
        << damaged->DecodeError();
    damaged->DecodeAhead();  // known broken: not tried again
    EXPECT_FALSE(damaged->DecodingAhead());
    EXPECT_EQ(damaged->Surface(), nullptr);

    // A file cut short is refused at load, before any decoding is asked for.
    files.Bytes("cut.png", whole.substr(0, whole.size() - 6));
    error.clear();
    EXPECT_EQ(store.Load<Texture>("cut.png", error), nullptr);
    EXPECT_NE(error.find("cut.png"), std::string::npos) << error;
}

TEST_F(TextureDecodeTest, PicturesMayGoWhileTheirDecodesRun) {
    // Pixels let go and pictures freed with their store, decodes queued and under way.
    for (int round = 0; round < 3; ++round) {
        auto store = Store();
        auto pictures = Pictures(*store, 8);
        for (const Texture* t : pictures) t->DecodeAhead();
        pictures[0]->ReleasePixels();
        pictures[7]->ReleasePixels();
        EXPECT_FALSE(pictures[0]->DecodingAhead());
        EXPECT_FALSE(pictures[0]->Decoded());
        EXPECT_TRUE(HoldsPattern(pictures[3]->Surface(), 3, 256, 128));
        store.reset();
    }
}

class SceneDecodeTest : public DrawFixture {
protected:
    SceneDecodeTest() {
        screen = SDL_CreateRGBSurfaceWithFormat(0, 160, 90, 32, SDL_PIXELFORMAT_ARGB8888);
        target = SDL_CreateSoftwareRenderer(screen);
        render->SetTarget(target);
        files.Png("left.png", 64, 64, [](int, int) { return kRed; });
        files.Png("right.png", 64, 64, [](int, int) { return kBlue; });
        // Like the level checker: the scene's pictures are loaded (checked) when it is
        // prepared, and its objects made when it is activated.
        rt.SetSceneSource(
            {[this](const std::string& name, std::string& error) -> std::shared_ptr<void> {
                 for (const char* file : {"left.png", "right.png"})
                     if (!store.Load<Texture>(file, error)) return nullptr;
                 return std::make_shared<std::string>(name);
             },
             [this](const std::shared_ptr<void>& prepared, std::string& error) {
                 // "unseen" names the pictures but draws none of them.
                 if (*static_cast<std::string*>(prepared.get()) == "unseen") return true;
                 auto* cam = rt.CreateObject("Main Camera")->AddComponent<Camera>();
                 cam->SetOrthographicSize(4.5f);
                 cam->SetBackgroundColor(Color::Black());
                 cam->GetObject()->SetPosition(Vec3{0, 0, -10});
                 float x = -2;
                 for (const char* file : {"left.png", "right.png"}) {
                     auto* q = rt.CreateObject(file)->AddComponent<QuadRenderer>();
                     q->SetTexture(store.Load<Texture>(file, error));
                     q->SetSize({4, 4});
                     q->GetObject()->SetPosition(Vec3{x, 0, 0});
                     x += 4;
                 }
                 return true;
             }});
    }
    ~SceneDecodeTest() override {
        render->SetTarget(nullptr);
        SDL_DestroyRenderer(target);
        SDL_FreeSurface(screen);
    }
    const Texture* Picture(const char* file) {
        std::string error;
        return store.Load<Texture>(file, error);
    }
    SDL_Surface* screen = nullptr;
    SDL_Renderer* target = nullptr;
};

TEST_F(SceneDecodeTest, AScenesPicturesDecodeAheadWhileItLoadsAndItsFirstFrameShowsThem) {
    rt.Frame(1 / 60.0f);
    auto load = rt.LoadSceneAsync("level");
    rt.Frame(1 / 60.0f);  // prepared at the frame's end: its pictures named
    rt.Frame(1 / 60.0f);  // their decodes begun
    EXPECT_FALSE(load->IsDone());
    for (const char* file : {"left.png", "right.png"})
        EXPECT_TRUE(Picture(file)->DecodingAhead() || Picture(file)->Decoded()) << file;
    while (!load->IsDone()) rt.Frame(1 / 60.0f);
    auto shot = Shot();
    EXPECT_TRUE(Near(World(shot.get(), -2, 0), kRed));
    EXPECT_TRUE(Near(World(shot.get(), 2, 0), kBlue));
    // Drawn: the textures hold the pixels, the pictures keep none.
    EXPECT_FALSE(Picture("left.png")->Decoded());
    EXPECT_FALSE(Picture("left.png")->DecodingAhead());
}

TEST_F(SceneDecodeTest, PicturesDecodedAheadButNeverDrawnGoWithTheNextScene) {
    rt.Frame(1 / 60.0f);
    auto load = rt.LoadSceneAsync("unseen");
    rt.Frame(1 / 60.0f);
    rt.Frame(1 / 60.0f);  // decodes begun
    while (!load->IsDone()) rt.Frame(1 / 60.0f);
    rt.Frame(1 / 60.0f);
    // Left while its pictures may still be decoding: nothing of them stays behind.
    rt.NewScene("next");
    rt.Frame(1 / 60.0f);
    for (const char* file : {"left.png", "right.png"}) {
        EXPECT_FALSE(Picture(file)->Decoded()) << file;
        EXPECT_FALSE(Picture(file)->DecodingAhead()) << file;
    }
    // And they are drawn as ever when a scene shows them.
    load = rt.LoadSceneAsync("level");
    while (!load->IsDone()) rt.Frame(1 / 60.0f);
    auto shot = Shot();
    EXPECT_TRUE(Near(World(shot.get(), -2, 0), kRed));
    EXPECT_TRUE(Near(World(shot.get(), 2, 0), kBlue));
}

TEST_F(SceneDecodeTest, ASceneMadeInOneGoDecodesWhenDrawn) {
    ASSERT_TRUE(rt.LoadScene("level"));
    rt.Frame(1 / 60.0f);
    auto shot = Shot();
    EXPECT_TRUE(Near(World(shot.get(), -2, 0), kRed));
    EXPECT_TRUE(Near(World(shot.get(), 2, 0), kBlue));
}

}  // namespace
}  // namespace rendertest
