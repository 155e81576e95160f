/*
 * Fills one carousel board from a level entry and resizes it every frame from its world x. Awake
 * records the descendant sizes, AddPropertyEffect sets the growth zone, AddPropertyLevel sets the
 * content, and Update then does the resizing. Awake has to come before AddPropertyEffect, which
 * already puts the recorded sizes back. The lock state ties the two halves together: it picks the
 * badge and stars, stops the play button, and keeps Update from switching a lock badge on or off.
 */
#include "game/ui/menu/BoardShowLevelGame.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/base/Object.h"
#include "engine/data/Fields.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Text.h"
#include "game/core/LevelManager.h"
#include "game/ui/menu/DisplaySelectionMap.h"

namespace {
// Descendant rectangles in scene order, depth first, skipping switched-off subtrees (at
// creation the children of a new copy are not yet marked active in the hierarchy).
void CollectRects(const eng::Object* o, std::vector<eng::Ref<eng::RectLayout>>& out) {
    for (const auto& child : o->Children()) {
        if (child->Removed() || !child->ActiveSelf()) continue;
        // A child without a rectangle is still searched, so rectangles nested below it are found
        // too.
        if (auto* rect = child->GetComponent<eng::RectLayout>()) out.emplace_back(rect);
        CollectRects(child.get(), out);
    }
}

float SquaredDistance(eng::Vec2 a, eng::Vec2 b) {
    const eng::Vec2 d = a - b;
    return d.x * d.x + d.y * d.y;
}
}  // namespace

void BoardShowLevelGame::Describe(eng::TypeTable<BoardShowLevelGame>& t) {
    t.Field("image_BT_Play", &BoardShowLevelGame::image_BT_Play)
        .Field("imageStar_1", &BoardShowLevelGame::imageStar_1)
        .Field("imageStar_2", &BoardShowLevelGame::imageStar_2)
        .Field("imageStar_3", &BoardShowLevelGame::imageStar_3)
        .Field("colorStarUnlock", &BoardShowLevelGame::colorStarUnlock)
        .Field("colorStarLock", &BoardShowLevelGame::colorStarLock)
        .Field("textPoint", &BoardShowLevelGame::textPoint)
        .Field("textLevel", &BoardShowLevelGame::textLevel)
        .Field("sprite_BT_Play", &BoardShowLevelGame::sprite_BT_Play)
        .Field("sprite_BT_Lock", &BoardShowLevelGame::sprite_BT_Lock)
        .Op("EventBTPlayGame", &BoardShowLevelGame::EventBTPlayGame);
}

// The board's own rectangle is kept apart from the list, because it is sized by different rules.
// Descendants switched on after this point are not in the list and keep their size when the board
// grows.
void BoardShowLevelGame::Awake() {
    rectTransform = GetObject()->GetComponent<eng::RectLayout>();
    if (!rectTransform) eng::Log::Info("BoardShowLevelGame: no RectLayout on its object");
    listChildren.clear();
    listSizeChildren.clear();
    CollectRects(GetObject(), listChildren);
    // Index i means the same rectangle in both lists; ScaleChildren relies on that.
    for (auto& rect : listChildren) listSizeChildren.push_back(rect->Size());
    numberChildren = static_cast<int>(listChildren.size());
}

eng::Image* BoardShowLevelGame::ImageStar(int number) const {
    switch (number) {
        case 1:
            return imageStar_1.Get();
        case 2:
            return imageStar_2.Get();
        case 3:
            return imageStar_3.Get();
        default:
            return nullptr;
    }
}

// Without a rectangle the board counts as being at its smallest.
eng::Vec2 BoardShowLevelGame::Size() const {
    return rectTransform ? rectTransform->Size() : sizeMin;
}

void BoardShowLevelGame::SetSize(eng::Vec2 size) {
    if (eng::RectLayout* rect = rectTransform.Get()) rect->SetSize(size);
}

void BoardShowLevelGame::ScaleChildren(float factor) {
    // Scaling starts from the recorded size, not the present one, so repeated calls do not add up:
    // a child recorded 40 wide is 44 wide after any number of calls with 1.1.
    for (size_t i = 0; i < listChildren.size(); ++i)
        if (eng::RectLayout* rect = listChildren[i].Get())
            rect->SetSize(listSizeChildren[i] * factor);
}

void BoardShowLevelGame::UpdateEffect() {
    SetSize(sizeMin);
    ScaleChildren(1);
}

void BoardShowLevelGame::AddPropertyEffect(float _centerEffect, float distaceEffect,
                                           float _rateScaleMax, eng::Vec2 _sizeMin) {
    isOnceEffectMax = true;
    centerEffect = _centerEffect;
    distanceEffect = distaceEffect;
    rateScaleMax = _rateScaleMax;
    sizeMin = _sizeMin;
    // The Max edges are the outer ends of the fall-off bands and the Min edges the inner ones.
    // With centre 0 and distance 200 the bands run from 100 to 200 and from -200 to -100, each 100
    // wide, which is distanceEffectScale.
    localRightEffectMax = centerEffect + distanceEffect;
    distanceEffectScale = distanceEffect * 0.5f;
    localLeftEffectMax = centerEffect - distanceEffect;
    localRightEffectMin = centerEffect + distanceEffect / 2;
    localLeftEffectMin = centerEffect - distanceEffect / 2;
    UpdateEffect();
}

// Only the entry's address is kept, so the entry must outlive its use here. The header number is
// found by comparing addresses: the third catalogue entry gives "Level 3", while an equal copy
// held elsewhere gives an empty header.
void BoardShowLevelGame::AddPropertyLevel(bool _isLock, const LevelProperty& levelProperty) {
    isLock = _isLock;
    propertyLevel = &levelProperty;
    catalogue_.Reset();
    // An empty catalogue_ can mean the entry never belonged to a catalogue or that its catalogue
    // has gone; this flag tells the two apart in EventBTPlayGame.
    catalogueSeen_ = false;
    int number = 0;
    if (LevelManager* levels = LevelManager::instance.Get())
        for (size_t i = 0; i < levels->allLevelGame.size(); ++i)
            if (&levels->allLevelGame[i] == &levelProperty) {
                catalogue_ = levels;
                catalogueSeen_ = true;
                number = static_cast<int>(i) + 1;
            }
    if (eng::Text* text = textLevel.Get())
        text->SetText(number > 0 ? "Level " + std::to_string(number) : "");
    if (eng::Text* text = textPoint.Get()) text->SetText(std::to_string(levelProperty.point()));

    eng::Image* badge = image_BT_Play.Get();
    auto tint = [this](int earned) {
        // With 2 earned, stars 1 and 2 get the unlocked colour and star 3 the locked one.
        for (int star = 1; star <= 3; ++star)
            if (eng::Image* image = ImageStar(star))
                image->SetColor(star <= earned ? colorStarUnlock : colorStarLock);
    };
    if (isLock) {
        if (badge) {
            badge->SetEnabled(true);
            badge->SetSprite(sprite_BT_Lock);
        }
        tint(0);
        return;
    }
    if (badge) {
        // An open level's badge starts hidden; Update shows it once the board reaches the centre
        // plateau.
        badge->SetEnabled(false);
        badge->SetSprite(sprite_BT_Play);
    }
    const int star = levelProperty.star();
    // A count outside 0 to 3 is only logged, and the stars keep the colours they had.
    if (star >= 0 && star <= 3)
        tint(star);
    else
        eng::Log::Info("coi lai so luong star");
}

void BoardShowLevelGame::EventBTPlayGame() {
    if (isLock) return;
    LevelManager* levels = LevelManager::instance.Get();
    // A board whose catalogue is gone must not read its entry any more.
    const bool entryGone = catalogueSeen_ && !catalogue_;
    if (!levels || !propertyLevel || entryGone) {
        eng::Log::Info("BoardShowLevelGame: no level to load");
        return;
    }
    levels->LoadingLevelPlayGame(*propertyLevel);
}

void BoardShowLevelGame::Update() {
    if (!DisplaySelectionMap::isActionSelectionMap || !rectTransform) return;
    const float x = GetObject()->Position().x;
    const float w = sizeMin.x;
    const float h = sizeMin.y;
    const float k = rateScaleMax;
    eng::Image* badge = image_BT_Play.Get();

    // Both tests are strict, so a zero distance leaves the bands empty and the division below is
    // never reached with a zero divisor.
    const bool rightBand = x > localRightEffectMin && x < localRightEffectMax;
    const bool leftBand = x > localLeftEffectMax && x < localLeftEffectMin;
    if (rightBand || leftBand) {
        // Runs from 0 at the outer edge to 1 at the inner one. With centre 0, distance 200,
        // smallest size 100 by 150 and rateScaleMax 0.2, x = 150 gives (200 - 150) / 100 = 0.5, so
        // grow is 10, the board is 110 by 160 and the children are scaled by 1.1.
        rateScale = rightBand ? (centerEffect + distanceEffect - x) / distanceEffectScale
                              : (x - (centerEffect - distanceEffect)) / distanceEffectScale;
        // One amount, taken from the width, for both dimensions.
        const float grow = rateScale * w * k;
        SetSize({w + grow, h + grow});
        ScaleChildren(1 + k * rateScale);
        // Arms the plateau branch again, so the next arrival at the centre sets the full size and
        // shows the badge.
        isOnceEffectMax = true;
        if (!isLock && badge) badge->SetEnabled(false);
        return;
    }
    if (x >= localLeftEffectMin && x <= localRightEffectMin) {
        // The plateau size does not depend on x, so it is set once on arrival and not on every
        // frame spent there.
        if (!isOnceEffectMax) return;
        SetSize({w * (1 + k), h * (1 + k)});
        ScaleChildren(1 + k);
        if (!isLock && badge) badge->SetEnabled(true);
        isOnceEffectMax = false;
        return;
    }
    // The limit is on the squared distance, so sizes within 0.00001 of the smallest are left alone
    // and a resting board is not resized every frame.
    if (SquaredDistance(Size(), sizeMin) >= 1e-10f) SetSize(sizeMin);
}
