#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cmath>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/base/Object.h"
#include "engine/data/SceneLoader.h"
#include "engine/render/QuadRenderer.h"
#include "engine/render/RenderTestSupport.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"

namespace {
using namespace eng;
using namespace rendertest;

class WorldDrawTest : public DrawFixture {
protected:
    WorldDrawTest() {
        files.Solid("red.png", 10, 10, kRed);
        files.Solid("green.png", 10, 10, kGreen);
        files.Solid("blue.png", 10, 10, kBlue);
        files.Solid("white.png", 10, 10, kWhite);
        // Left half red, right half blue.
        files.Png("halves.png", 10, 10, [](int x, int) { return x < 5 ? kRed : kBlue; });
    }
    SpriteRenderer* Put(const std::string& sprite, Vec3 at, int order = 0) {
        Object* o = rt.CreateObject(sprite);
        o->SetPosition(at);
        auto* r = o->AddComponent<SpriteRenderer>();
        r->SetSprite(LoadSprite(sprite));
        r->SetSortingOrder(order);
        return r;
    }
};

TEST_F(WorldDrawTest, SpritesLandWhereTheCameraMapsThem) {
    Put("red.png", {0, 0, 0});
    Put("green.png", {-6, 3, 0});
    camera->GetObject()->SetPosition(Vec3{0, 0, -10});
    auto shot = Shot();
    EXPECT_TRUE(Near(World(shot.get(), 0, 0), kRed));
    EXPECT_TRUE(Near(World(shot.get(), -0.45f, 0.45f), kRed));  // a 1 x 1 unit square
    EXPECT_TRUE(Near(World(shot.get(), 0.55f, 0), kBlack));
    EXPECT_TRUE(Near(World(shot.get(), -6, 3), kGreen));

    // Moving the camera right moves the picture left.
    camera->GetObject()->SetPosition(Vec3{2, 1, -10});
    shot = Shot();
    EXPECT_TRUE(Near(World(shot.get(), -2, -1), kRed));
    EXPECT_TRUE(Near(World(shot.get(), 0, 0), kBlack));
}

// A large texture (a backdrop) lives as long as the scenes draw it: the first frame of a scene
// without a renderer of it frees it, one that has such a renderer keeps it even before it
// comes on screen; small pictures stay for the run.
TEST_F(WorldDrawTest, LargeTexturesGoWithTheLastSceneThatDrawsThem) {
    files.Solid("sky.png", 512, 512, kBlue);
    files.Solid("dusk.png", 512, 512, kGreen);
    SDL_Surface* screen = SDL_CreateRGBSurfaceWithFormat(0, 320, 180, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(screen, nullptr);
    SDL_Renderer* target = SDL_CreateSoftwareRenderer(screen);
    ASSERT_NE(target, nullptr);
    render->SetTarget(target);
    std::string error;
    auto backdrop = [&](const char* file) {
        auto* q = rt.CreateObject(file)->AddComponent<QuadRenderer>();
        q->SetTexture(store.Load<Texture>(file, error));
        q->SetSize({4, 2});
    };
    backdrop("sky.png");
    Put("red.png", {0, 0, 0});
    rt.Frame(1 / 60.0f);
    EXPECT_EQ(render->TargetTextures(), 2u);
    // The next scenes have no camera yet: nothing of theirs is drawn, so what stays was kept.
    rt.NewScene("same sky");
    backdrop("sky.png");
    rt.Frame(1 / 60.0f);
    EXPECT_EQ(render->TargetTextures(), 2u);
    rt.NewScene("dusk");
    backdrop("dusk.png");
    rt.Frame(1 / 60.0f);
    EXPECT_EQ(render->TargetTextures(), 1u);  // the sprite's small picture alone
    // Drawn again, a freed picture is made again.
    camera = rt.CreateObject("Main Camera")->AddComponent<Camera>();
    camera->GetObject()->SetPosition(Vec3{0, 0, -10});
    backdrop("sky.png");
    rt.Frame(1 / 60.0f);
    EXPECT_EQ(render->TargetTextures(), 3u);
    render->SetTarget(nullptr);
    SDL_DestroyRenderer(target);
    SDL_FreeSurface(screen);
}

// On the software renderer a backdrop drawn through its scaled copy lets its own texture go;
// a copy at a new size is then made from the picture decoded again, and lands the very pixels
// a renderer that never let it go draws.
TEST_F(WorldDrawTest, ABackdropsCopyAtANewSizeAfterItsTextureWentLandsTheSamePixels) {
    // Rows see-through, blended and opaque, colours varying across: every kind of copy row.
    files.Png("hills.png", 600, 500, [](int x, int y) {
        const int a = y < 100 ? 0 : y < 220 ? (x * 7 + y) & 255 : 255;
        return Rgba{(x * 3) & 255, (y * 5) & 255, (x ^ y) & 255, a};
    });
    SDL_Surface* screen = SDL_CreateRGBSurfaceWithFormat(0, 160, 90, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(screen, nullptr);
    SDL_Renderer* target = SDL_CreateSoftwareRenderer(screen);
    ASSERT_NE(target, nullptr);
    render->SetTarget(target);
    std::string error;
    auto* q = rt.CreateObject("hills")->AddComponent<QuadRenderer>();
    q->SetTexture(store.Load<Texture>("hills.png", error));
    ASSERT_NE(q->GetTexture(), nullptr) << error;
    Put("red.png", {-5, -2, 0}, 1);
    auto same = [&](const char* when) {
        SCOPED_TRACE(when);
        SurfacePtr fresh = Shot();  // drawn by a target of its own, from the picture's pixels
        ASSERT_EQ(fresh->h, screen->h);
        size_t differ = 0;
        for (int y = 0; y < screen->h; ++y)
            differ += std::memcmp(static_cast<Uint8*>(screen->pixels) + y * screen->pitch,
                                  static_cast<Uint8*>(fresh->pixels) + y * fresh->pitch,
                                  size_t(screen->w) * 4) != 0;
        EXPECT_EQ(differ, 0u) << "rows that differ";
    };
    q->SetSize({9, 6});
    rt.Frame(1 / 60.0f);
    EXPECT_EQ(render->TargetShedTextures(), 1u);  // gone as soon as its copy was made
    same("first drawn");
    q->SetSize({13.3f, 7.7f});  // a new size: made again from its file for the new copy
    rt.Frame(1 / 60.0f);
    rt.Frame(1 / 60.0f);
    EXPECT_EQ(render->TargetShedTextures(), 1u);
    same("at a new size");
    // Drawn itself (turned: no copy of the whole serves that), the texture stays.
    q->GetObject()->SetRotation(30);
    rt.Frame(1 / 60.0f);
    EXPECT_EQ(render->TargetShedTextures(), 0u);
    same("turned");
    render->SetTarget(nullptr);
    SDL_DestroyRenderer(target);
    SDL_FreeSurface(screen);
}

TEST_F(WorldDrawTest, OrderIsSortingOrderThenDepthThenCreation) {
    // Each pair overlaps on its right half; the one that should be in front is noted.
    Put("green.png", {-6, 0, 0}, 1);  // front: higher sorting order, though older
    Put("red.png", {-5.5f, 0, 0}, 0);
    Put("red.png", {-3, 0, 0});  // front: nearer (smaller z), though older
    Put("blue.png", {-2.5f, 0, 5});
    Put("red.png", {0, 0, 0});
    Put("green.png", {0.5f, 0, 0});   // front: same order and depth, created later
    Put("blue.png", {3, 0, -1}, -1);  // behind: lower order wins over nearer depth
    Put("red.png", {3.5f, 0, 3}, 0);
    auto shot = Shot();
    EXPECT_TRUE(Near(World(shot.get(), -5.75f, 0), kGreen));
    EXPECT_TRUE(Near(World(shot.get(), -2.75f, 0), kRed));
    EXPECT_TRUE(Near(World(shot.get(), 0.25f, 0), kGreen));
    EXPECT_TRUE(Near(World(shot.get(), 3.25f, 0), kRed));
}

TEST_F(WorldDrawTest, TintMultipliesAndAlphaBlends) {
    Put("white.png", {-3, 0, 0})->SetColor({0, 0, 1, 1});
    Put("white.png", {0, 0, 0})->SetColor({1, 1, 1, 0.5f});
    Put("halves.png", {3, 0, 0})->SetColor({1, 1, 1, 0});  // blink off: not drawn
    auto shot = Shot();
    EXPECT_TRUE(Near(World(shot.get(), -3, 0), kBlue));
    EXPECT_TRUE(Near(World(shot.get(), 0, 0), {128, 128, 128, 255}));
    EXPECT_TRUE(Near(World(shot.get(), 3, 0), kBlack));
}

TEST_F(WorldDrawTest, FlipsAndNegativeScaleMirrorAndRotationTurns) {
    struct Case {
        Vec3 at;
        bool flipX;
        float scaleX;
        float rotation;
        Rgba left, right, bottom, top;
    } cases[] = {
        {{-6, 2, 0}, false, 1, 0, kRed, kBlue, {}, {}},
        {{-3, 2, 0}, true, 1, 0, kBlue, kRed, {}, {}},
        {{0, 2, 0}, false, -1, 0, kBlue, kRed, {}, {}},
        {{3, 2, 0}, true, -1, 0, kRed, kBlue, {}, {}},
        // A quarter turn anticlockwise takes the left half down; a half turn to the right.
        {{6, 2, 0}, false, 1, 90, {}, {}, kRed, kBlue},
        {{-6, -2, 0}, false, 1, 180, kBlue, kRed, {}, {}},
        {{-3, -2, 0}, true, 1, 270, {}, {}, kRed, kBlue},
    };
    for (auto& c : cases) {
        SpriteRenderer* r = Put("halves.png", c.at);
        r->SetFlipX(c.flipX);
        r->GetObject()->SetLocalScale({c.scaleX, 1});
        r->GetObject()->SetRotation(c.rotation);
    }
    auto shot = Shot();
    for (auto& c : cases) {
        SCOPED_TRACE(c.at.x);
        if (c.rotation == 0 || c.rotation == 180) {
            EXPECT_TRUE(Near(World(shot.get(), c.at.x - 0.25f, c.at.y), c.left));
            EXPECT_TRUE(Near(World(shot.get(), c.at.x + 0.25f, c.at.y), c.right));
        } else {
            EXPECT_TRUE(Near(World(shot.get(), c.at.x, c.at.y - 0.25f), c.bottom));
            EXPECT_TRUE(Near(World(shot.get(), c.at.x, c.at.y + 0.25f), c.top));
        }
    }
}

TEST_F(WorldDrawTest, AnyAngleTurnsAboutThePivot) {
    files.Png("bar.png", 20, 10, [](int x, int) { return x < 10 ? kRed : kBlue; });
    const Sprite* bar = LoadSprite("bar.png");  // 2 x 1 units
    struct Case {
        float degrees;
        Vec2 pivot;
    } cases[] = {{45, {0.5f, 0.5f}}, {-30, {0.5f, 0.5f}}, {135, {0, 0.5f}}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.degrees);
        Sprite s = *bar;
        s.pivot = c.pivot;
        Object* o = rt.CreateObject("bar");
        auto* r = o->AddComponent<SpriteRenderer>();
        r->SetSprite(&s);
        o->SetRotation(c.degrees);
        auto shot = Shot();
        // Points along the bar's own axis, from its left end: red first, then blue.
        Vec2 axis = Rotate({1, 0}, c.degrees);
        Vec2 leftEnd = axis * (-2 * c.pivot.x);
        EXPECT_TRUE(
            Near(World(shot.get(), (leftEnd + axis * 0.5f).x, (leftEnd + axis * 0.5f).y), kRed));
        EXPECT_TRUE(
            Near(World(shot.get(), (leftEnd + axis * 1.5f).x, (leftEnd + axis * 1.5f).y), kBlue));
        Vec2 side = Rotate({0, 1}, c.degrees) * 0.9f + leftEnd + axis;  // beside the bar
        EXPECT_TRUE(Near(World(shot.get(), side.x, side.y), kBlack));
        rt.RemoveImmediate(o);
    }
}

TEST_F(WorldDrawTest, PivotAndParentTransformPlaceTheSprite) {
    Object* parent = rt.CreateObject("parent");
    parent->SetPosition(Vec2{-4, 0});
    parent->SetLocalScale({2, 2});
    SpriteRenderer* r = Put("red.png", {0, 0, 0});
    r->GetObject()->SetParent(parent, false);
    r->GetObject()->SetLocalPosition({1, 0, 0});  // world x -2, a 2 x 2 unit square
    auto shot = Shot();
    EXPECT_TRUE(Near(World(shot.get(), -2.9f, -0.9f), kRed));
    EXPECT_TRUE(Near(World(shot.get(), -1.1f, 0.9f), kRed));
    EXPECT_TRUE(Near(World(shot.get(), -0.9f, 0), kBlack));
}

// A quad 4 units wide (pixels 60 to 100) and 2 high, its texture's left half red and right
// half blue: the offset scrolls the picture and wraps round.
class QuadDrawTest : public WorldDrawTest {
protected:
    QuadDrawTest() {
        files.Png("band.png", 20, 4, [](int x, int) { return x < 10 ? kRed : kBlue; });
        std::string error;
        texture = store.Load<Texture>("band.png", error);
        EXPECT_NE(texture, nullptr) << error;
        quad = rt.CreateObject("backdrop")->AddComponent<QuadRenderer>();
        quad->SetTexture(texture);
        quad->SetSize({4, 2});
    }
    // Colours at the middle of each eighth of the quad's width.
    std::vector<Rgba> Eighths() {
        auto shot = Shot();
        std::vector<Rgba> out;
        for (int i = 0; i < 8; ++i) out.push_back(World(shot.get(), -2 + 0.5f * i + 0.25f, 0));
        return out;
    }
    const Texture* texture = nullptr;
    QuadRenderer* quad = nullptr;
};

TEST_F(QuadDrawTest, TextureOffsetScrollsAndWraps) {
    const Rgba R = kRed, B = kBlue;
    struct Case {
        Vec2 offset, tiling;
        std::vector<Rgba> expected;
    } cases[] = {
        {{0, 0}, {1, 1}, {R, R, R, R, B, B, B, B}},
        {{0.5f, 0}, {1, 1}, {B, B, B, B, R, R, R, R}},
        {{0.25f, 0}, {1, 1}, {R, R, B, B, B, B, R, R}},
        {{-0.5f, 0}, {1, 1}, {B, B, B, B, R, R, R, R}},  // negative offsets wrap too
        {{3.25f, 0}, {1, 1}, {R, R, B, B, B, B, R, R}},  // only the fraction counts
        {{-0.75f, 0.5f}, {1, 1}, {R, R, B, B, B, B, R, R}},
        {{0, 0}, {2, 1}, {R, R, B, B, R, R, B, B}},  // two copies across
        {{0.25f, 0}, {2, 1}, {R, B, B, R, R, B, B, R}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "offset " << c.offset.x << " tiling " << c.tiling.x);
        quad->SetTextureOffset(c.offset);
        quad->SetTiling(c.tiling);
        auto got = Eighths();
        for (int i = 0; i < 8; ++i) EXPECT_TRUE(Near(got[i], c.expected[i])) << "eighth " << i;
    }
}

// A level's floor: a strip hundreds of copies long, most of it off screen. Every copy the
// screen shows is drawn at its own size, however far along the strip it lies.
TEST_F(QuadDrawTest, ALongStripShowsEveryCopyAlongTheScreen) {
    quad->SetSize({400, 2});  // x from -200 to 200, one copy every 2 units
    quad->SetTiling({200, 1});
    for (float cameraX : {0.f, 150.f, -190.f}) {
        SCOPED_TRACE(testing::Message() << "camera at x " << cameraX);
        camera->GetObject()->SetPosition(Vec3{cameraX, 0, -10});
        auto shot = Shot();
        for (float x = -5.5f; x <= 5.5f; x += 1) {
            // Each copy is red on its left half and blue on its right.
            const Rgba expected = std::fmod(x + cameraX + 200, 2.f) < 1 ? kRed : kBlue;
            EXPECT_TRUE(Near(World(shot.get(), x, 0), expected)) << "x " << x;
        }
    }
}

TEST_F(QuadDrawTest, PicturesDecodeWhenFirstDrawnAndDamagedDataFallsBack) {
    Log::Clear();
    Log::SetEcho(false);
    files.Png("rows.png", 4, 20, [](int, int y) { return y < 10 ? kBlue : kRed; });
    std::string error;
    const Texture* rows = store.Load<Texture>("rows.png", error);
    ASSERT_NE(rows, nullptr) << error;
    EXPECT_FALSE(rows->Decoded());  // loading a level decodes nothing
    EXPECT_EQ(rows->Width(), 4);
    EXPECT_EQ(rows->Height(), 20);
    quad->SetTexture(rows);
    auto shot = Shot();
    EXPECT_TRUE(Near(World(shot.get(), 0, 0.5f), kBlue));
    // The texture holds the pixels now; the decoded copy is let go and made again from the
    // file when another renderer needs it.
    EXPECT_FALSE(rows->Decoded());
    shot = Shot();
    EXPECT_TRUE(Near(World(shot.get(), 0, 0.5f), kBlue));
    EXPECT_TRUE(Near(World(shot.get(), 0, -0.5f), kRed));

    // Chunks whole but the compressed pixels damaged: only decoding can tell, and then the
    // picture is named once and drawn as the checkerboard.
    std::string bytes = *store.ReadFile("rows.png", error);
    size_t idat = bytes.find("IDAT");
    ASSERT_NE(idat, std::string::npos);
    for (size_t i = idat + 4; i < idat + 12 && i < bytes.size(); ++i) bytes[i] = '\xff';
    files.Bytes("damaged.png", bytes);
    const Texture* damaged = store.Load<Texture>("damaged.png", error);
    ASSERT_NE(damaged, nullptr) << error;
    quad->SetTexture(damaged);
    shot = Shot();
    Rgba c = World(shot.get(), 0, 0.5f);  // magenta, black or a mix of the two, never blue
    EXPECT_TRUE(c.g < 30 && std::abs(c.r - c.b) < 30 && !Near(c, kBlue)) << c;
    EXPECT_NE(damaged->DecodeError().find("damaged.png"), std::string::npos);
    int named = 0;
    for (auto& line : Log::Lines())
        named +=
            line.level == LogLevel::Error && line.text.find("damaged.png") != std::string::npos;
    EXPECT_EQ(named, 1);
    Log::SetEcho(true);

    // What the structure check refuses at load: another file under the name, a header alone,
    // chunks cut short, no image data.
    std::string whole = *store.ReadFile("rows.png", error);
    size_t idatAt = whole.find("IDAT") - 4;
    std::string noData = whole.substr(0, idatAt) + whole.substr(whole.find("IEND") - 4);
    const std::string refused[] = {"\x89PNG\r\n\x1a\n but not one", whole.substr(0, 33),
                                   whole.substr(0, whole.size() - 6), noData};
    for (size_t i = 0; i < std::size(refused); ++i) {
        const std::string name = "refused" + std::to_string(i) + ".png";
        files.Bytes(name, refused[i]);
        error.clear();
        EXPECT_EQ(store.Load<Texture>(name, error), nullptr) << name;
        EXPECT_NE(error.find(name), std::string::npos) << error;
    }
}

TEST_F(QuadDrawTest, VerticalOffsetAndTintAndOrderAmongSprites) {
    files.Png("rows.png", 4, 20, [](int, int y) { return y < 10 ? kBlue : kRed; });  // top blue
    std::string error;
    quad->SetTexture(store.Load<Texture>("rows.png", error));
    auto shot = Shot();
    EXPECT_TRUE(Near(World(shot.get(), 0, -0.5f), kRed));
    EXPECT_TRUE(Near(World(shot.get(), 0, 0.5f), kBlue));
    quad->SetTextureOffset({0, 0.5f});
    shot = Shot();
    EXPECT_TRUE(Near(World(shot.get(), 0, -0.5f), kBlue));
    EXPECT_TRUE(Near(World(shot.get(), 0, 0.5f), kRed));

    // A backdrop far behind a sprite, tinted.
    quad->GetObject()->SetPosition(Vec3{0, 0, 10});
    quad->SetColor({0, 1, 1, 1});
    Put("red.png", {1, 0.5f, 0});
    shot = Shot();
    EXPECT_TRUE(Near(World(shot.get(), 1, 0.5f), kRed));
    EXPECT_TRUE(Near(World(shot.get(), -1, -0.5f), kBlue));
    EXPECT_TRUE(Near(World(shot.get(), -1, 0.5f), kBlack));  // red tinted cyan
}

TEST_F(QuadDrawTest, WithoutATextureAQuadIsItsColourAtAnyAngle) {
    quad->SetTexture(nullptr);
    quad->SetColor({0, 1, 0, 1});
    quad->GetObject()->SetRotation(90);  // now 2 wide and 4 high
    auto shot = Shot();
    EXPECT_TRUE(Near(World(shot.get(), 0, 1.5f), kGreen));
    EXPECT_TRUE(Near(World(shot.get(), 1.5f, 0), kBlack));
    quad->GetObject()->SetRotation(45);
    shot = Shot();
    EXPECT_TRUE(Near(World(shot.get(), 1, 1), kGreen));  // along the long side's diagonal
    EXPECT_TRUE(Near(World(shot.get(), 1, -1), kBlack));
}

TEST_F(QuadDrawTest, SceneDataBuildsCameraSpritesAndQuads) {
    RegisterRender(TypeRegistry::Get(), store);
    rt.RemoveImmediate(camera->GetObject());
    rt.RemoveImmediate(quad->GetObject());
    SceneLoader loader(rt, store);
    auto scene = nlohmann::json::parse(R"({"objects": [
        {"name": "Main Camera", "position": [0, 0, -10],
         "components": [{"type": "Camera", "orthographicSize": 4.5, "backgroundColor": "#000000"}]},
        {"name": "Backdrop", "position": [0, 0, 5],
         "components": [{"type": "QuadRenderer", "texture": "band.png", "size": [4, 2],
                         "tiling": [1, 1], "textureOffset": [0.5, 0], "sortingOrder": -1}]},
        {"name": "Hero", "position": [-1.5, 0], "scale": [-1, 1],
         "components": [{"type": "SpriteRenderer", "sprite": "halves.png", "flipX": false,
                         "color": [1, 1, 1, 1], "sortingOrder": 2}]}
    ]})");
    std::string error;
    ASSERT_TRUE(loader.BuildScene(scene, "scenes/Test.json", error)) << error;
    auto shot = Shot();
    EXPECT_TRUE(Near(World(shot.get(), 1.5f, 0), kRed));  // the backdrop, scrolled half way
    EXPECT_TRUE(Near(World(shot.get(), -0.5f, 0.9f), kBlue));
    EXPECT_TRUE(Near(World(shot.get(), -1.75f, 0), kBlue));  // the hero mirrored, in front
    EXPECT_TRUE(Near(World(shot.get(), -1.25f, 0), kRed));

    // A texture that is not there stops the load with its name.
    auto broken = nlohmann::json::parse(R"({"objects": [
        {"name": "Sky", "components": [{"type": "QuadRenderer", "texture": "nope.png"}]}]})");
    EXPECT_FALSE(loader.BuildScene(broken, "scenes/Broken.json", error));
    EXPECT_NE(error.find("nope.png"), std::string::npos) << error;
}

TEST_F(WorldDrawTest, MissingAndBrokenTexturesFallBackClearly) {
    Log::Clear();
    Log::SetEcho(false);
    Sprite missing;
    missing.texture = "gone.png";
    missing.rect = {0, 0, 10, 10};
    missing.pixelsPerUnit = 10;
    missing.textureWidth = missing.textureHeight = 10;
    Object* o = rt.CreateObject("ghost");
    o->AddComponent<SpriteRenderer>()->SetSprite(&missing);
    auto shot = Shot();
    Rgba c = World(shot.get(), -0.3f, -0.3f);
    EXPECT_TRUE(Near(c, {255, 0, 255, 255}) || Near(c, kBlack)) << c;  // the checkerboard
    bool named = false;
    for (auto& line : Log::Lines())
        named = named ||
                (line.level == LogLevel::Error && line.text.find("gone.png") != std::string::npos);
    EXPECT_TRUE(named);
    Log::SetEcho(true);

    std::string error;
    // A picture cut short, as a failed copy leaves it.
    files.Png("whole.png", 16, 16, [](int x, int y) { return Rgba{x * 16, y * 16, 0, 255}; });
    std::string bytes = *store.ReadFile("whole.png", error);
    files.Bytes("broken.png", bytes.substr(0, bytes.size() / 2));
    EXPECT_EQ(store.Load<Texture>("broken.png", error), nullptr);
    EXPECT_NE(error.find("broken.png"), std::string::npos) << error;
    error.clear();
    EXPECT_EQ(store.Load<Texture>("absent.png", error), nullptr);
    EXPECT_NE(error.find("absent.png"), std::string::npos) << error;
}

TEST_F(WorldDrawTest, DrawsOnlyWithATarget) {
    Put("red.png", {0, 0, 0});
    rt.Frame(1 / 60.0f);
    EXPECT_EQ(render->FramesDrawn(), 0u);
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, 160, 90, 32, SDL_PIXELFORMAT_ARGB8888));
    SDL_Renderer* soft = SDL_CreateSoftwareRenderer(surface.get());
    render->SetTarget(soft);
    rt.Frame(1 / 60.0f);
    rt.Frame(1 / 60.0f);
    EXPECT_EQ(render->FramesDrawn(), 2u);
    SDL_RenderPresent(soft);
    EXPECT_TRUE(Near(World(surface.get(), 0, 0), kRed));
    render->SetTarget(nullptr);
    SDL_DestroyRenderer(soft);
    rt.Frame(1 / 60.0f);
    EXPECT_EQ(render->FramesDrawn(), 2u);
}

TEST_F(WorldDrawTest, ScreenshotIsAPngOfTheLogicalScreen) {
    Put("green.png", {0, 0, 0});
    std::string path = files.Path("shot.png"), error;
    ASSERT_TRUE(render->SaveScreenshot(path, error)) << error;
    SurfacePtr png(IMG_Load(path.c_str()));
    ASSERT_NE(png, nullptr) << IMG_GetError();
    EXPECT_EQ(png->w, 160);
    EXPECT_EQ(png->h, 90);
    SurfacePtr argb(SDL_ConvertSurfaceFormat(png.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    EXPECT_TRUE(Near(World(argb.get(), 0, 0), kGreen));
    EXPECT_TRUE(Near(World(argb.get(), 2, 0), kBlack));
    EXPECT_FALSE(render->SaveScreenshot(files.Path("no/such/folder/shot.png"), error));
    EXPECT_NE(error.find("shot.png"), std::string::npos);
}

TEST_F(WorldDrawTest, AScreenshotThatCannotBeWrittenWholeFailsAndLeavesNoPart) {
    Put("green.png", {0, 0, 0});
    std::string error;
    // A full device: the picture goes nowhere and the writer says so.
    EXPECT_FALSE(render->SaveScreenshot("/dev/full", error));
    EXPECT_NE(error.find("/dev/full"), std::string::npos) << error;

    // A file that stops growing half-way (as on a full disk): the old picture under the name
    // stays whole and no partial file is left beside it.
    std::string path = files.Path("kept.png");
    { std::ofstream(path) << "the old picture"; }
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = before;
    small.rlim_cur = 100;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool saved = render->SaveScreenshot(path, error);
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(saved);
    EXPECT_NE(error.find("kept.png"), std::string::npos) << error;
    std::stringstream text;
    text << std::ifstream(path).rdbuf();
    EXPECT_EQ(text.str(), "the old picture");
    std::vector<std::string> left;
    for (auto& entry : std::filesystem::directory_iterator(files.Root()))
        if (entry.path().filename().string().rfind("kept.png", 0) == 0)
            left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"kept.png"});
}

}  // namespace
