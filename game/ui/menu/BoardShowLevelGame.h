#pragma once
// One board of the level carousel: the level's best points and stars, and a badge that is the
// play button on an open level (shown only while the board is at the carousel's centre) or a
// lock on a locked one (always shown). The board grows as it nears the centre: at its
// smallest outside the growth zone, growing through a fall-off band on each side, and at
// 1 + rateScaleMax times its smallest on the centre plateau.
#include <vector>

#include "engine/base/Behaviour.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/data/TypeRegistry.h"
#include "game/core/LevelProperty.h"

namespace eng {
class Image;
class RectLayout;
class Text;
struct Sprite;
}  // namespace eng

class LevelManager;

class BoardShowLevelGame : public eng::Behaviour {
public:
    static void Describe(eng::TypeTable<BoardShowLevelGame>& t);

    /// Takes the board's own rectangle and records every active descendant rectangle with its
    /// size now, in scene order.
    void Awake() override;
    /// The growth, while the map screen is shown.
    void Update() override;

    /// The growth zone around centerEffect (world x) and the board's sizes; puts the board at
    /// sizeMin and its descendants at their recorded sizes.
    void AddPropertyEffect(float centerEffect, float distaceEffect, float rateScaleMax,
                           eng::Vec2 sizeMin);
    /// The level the board shows (a catalogue entry, kept by identity) and its look.
    void AddPropertyLevel(bool _isLock, const LevelProperty& levelProperty);
    /// Play button: loads the level behind the loading screen; nothing on a locked board.
    void EventBTPlayGame();

    bool IsLock() const { return isLock; }
    const LevelProperty* PropertyLevel() const { return propertyLevel; }
    eng::Image* ImageBTPlay() const { return image_BT_Play.Get(); }
    eng::Image* ImageStar(int number) const;
    eng::Text* TextPoint() const { return textPoint.Get(); }
    eng::Color ColorStarUnlock() const { return colorStarUnlock; }
    eng::Color ColorStarLock() const { return colorStarLock; }
    const eng::Sprite* SpriteBTPlay() const { return sprite_BT_Play; }
    const eng::Sprite* SpriteBTLock() const { return sprite_BT_Lock; }
    eng::RectLayout* Rect() const { return rectTransform.Get(); }

    float CenterEffect() const { return centerEffect; }
    float DistanceEffect() const { return distanceEffect; }
    eng::Vec2 SizeMin() const { return sizeMin; }
    float RateScaleMax() const { return rateScaleMax; }
    float DistanceEffectScale() const { return distanceEffectScale; }
    float LocalLeftEffectMax() const { return localLeftEffectMax; }
    float LocalLeftEffectMin() const { return localLeftEffectMin; }
    float LocalRightEffectMax() const { return localRightEffectMax; }
    float LocalRightEffectMin() const { return localRightEffectMin; }
    float RateScale() const { return rateScale; }
    bool IsOnceEffectMax() const { return isOnceEffectMax; }
    const std::vector<eng::Ref<eng::RectLayout>>& ChildrenRect() const { return listChildren; }
    const std::vector<eng::Vec2>& ChildrenSize() const { return listSizeChildren; }
    int NumberChildren() const { return numberChildren; }

private:
    /// The board at sizeMin, every recorded descendant at its recorded size.
    void UpdateEffect();
    /// Every recorded descendant at its recorded size times factor.
    void ScaleChildren(float factor);
    void SetSize(eng::Vec2 size);
    eng::Vec2 Size() const;

    bool isLock = true;
    const LevelProperty* propertyLevel = nullptr;
    eng::Ref<eng::Image> image_BT_Play;
    eng::Ref<eng::Image> imageStar_1;
    eng::Ref<eng::Image> imageStar_2;
    eng::Ref<eng::Image> imageStar_3;
    eng::Color colorStarUnlock = eng::Color::White();
    eng::Color colorStarLock{0.3f, 0.3f, 0.3f, 0.6f};
    eng::Ref<eng::Text> textPoint;
    /// "Level N" in the board's header, N the entry's number in the catalogue; optional.
    eng::Ref<eng::Text> textLevel;
    const eng::Sprite* sprite_BT_Play = nullptr;
    const eng::Sprite* sprite_BT_Lock = nullptr;
    eng::Ref<eng::RectLayout> rectTransform;

    float centerEffect = 0;
    float distanceEffect = 0;
    eng::Vec2 sizeMin;
    float rateScaleMax = 0;
    float distanceEffectScale = 0;
    float localLeftEffectMax = 0;
    float localLeftEffectMin = 0;
    float localRightEffectMax = 0;
    float localRightEffectMin = 0;
    float rateScale = 0;
    bool isOnceEffectMax = false;
    std::vector<eng::Ref<eng::RectLayout>> listChildren;
    std::vector<eng::Vec2> listSizeChildren;
    int numberChildren = 0;

    /// The catalogue that holds propertyLevel, when it is one of its entries: once that
    /// catalogue is gone the entry must not be read.
    eng::Ref<LevelManager> catalogue_;
    bool catalogueSeen_ = false;
};
