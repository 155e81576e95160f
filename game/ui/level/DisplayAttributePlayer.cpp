/*
 * Turns pushed counts and hero values into label texts, a portrait, marker tints and a short
 * swelling of lost life markers. ShowHealth compares the new count with the last one shown and
 * starts a pop for each marker in between; Update advances the pops, and EndPop gives a marker its
 * saved rectangle back. Awake has to run before the bar is shown or hidden, since it fetches the
 * widget group that both use. Labels and images are tested for null before use, so a scene may
 * leave some unbound.
 */
#include "game/ui/level/DisplayAttributePlayer.h"

#include <cmath>
#include <string>

#include "engine/base/Log.h"
#include "engine/base/Object.h"
#include "engine/base/Time.h"
#include "engine/data/Fields.h"
#include "game/ui/level/DisplayButtonScreenMain.h"
#include "game/ui/level/DisplayGameLevelManager.h"
#include "game/ui/level/DisplayPanel.h"

namespace {

void Write(eng::Text* label, int number) {
    if (label) label->SetText(std::to_string(number));
}

void Tint(eng::Image* image, eng::Color color) {
    if (image) image->SetColor(color);
}

void Draw(eng::Image* image, bool on) {
    if (image) image->SetEnabled(on);
}

}  // namespace

void DisplayAttributePlayer::Describe(eng::TypeTable<DisplayAttributePlayer>& t) {
    t.Field("textCoin", &DisplayAttributePlayer::textCoin)
        .Field("textPoint", &DisplayAttributePlayer::textPoint)
        .Field("textBulletRed", &DisplayAttributePlayer::textBulletRed)
        .Field("textBulletBlue", &DisplayAttributePlayer::textBulletBlue)
        .Field("textBulletGreen", &DisplayAttributePlayer::textBulletGreen)
        .Field("imageCharacter", &DisplayAttributePlayer::imageCharacter)
        .Field("spriteCharacterPlayerRed", &DisplayAttributePlayer::spriteCharacterPlayerRed)
        .Field("spriteCharacterPlayerBlue", &DisplayAttributePlayer::spriteCharacterPlayerBlue)
        .Field("spriteCharacterPlayerGreen", &DisplayAttributePlayer::spriteCharacterPlayerGreen)
        .Field("numberHealthMax", &DisplayAttributePlayer::numberHealthMax)
        .Field("imageHealth_1", &DisplayAttributePlayer::imageHealth_1)
        .Field("imageHealth_2", &DisplayAttributePlayer::imageHealth_2)
        .Field("imageHealth_3", &DisplayAttributePlayer::imageHealth_3)
        .Field("colorHealthFull", &DisplayAttributePlayer::colorHealthFull)
        .Field("colorHealthEffete", &DisplayAttributePlayer::colorHealthEffete)
        .Op("ShowCoin", &DisplayAttributePlayer::ShowCoin)
        .Op("ShowPoint", &DisplayAttributePlayer::ShowPoint)
        .Op("ShowHealth", &DisplayAttributePlayer::ShowHealth)
        .Op("ShowSurfaceCharacterRed", &DisplayAttributePlayer::ShowSurfaceCharacterRed)
        .Op("ShowSurfaceCharacterBlue", &DisplayAttributePlayer::ShowSurfaceCharacterBlue)
        .Op("ShowSurfaceCharacterGreen", &DisplayAttributePlayer::ShowSurfaceCharacterGreen)
        .Op("OnDisplayAttributePlayer", &DisplayAttributePlayer::OnDisplayAttributePlayer)
        .Op("OffDisplayAttributePlayer", &DisplayAttributePlayer::OffDisplayAttributePlayer);
}

void DisplayAttributePlayer::Awake() {
    // Fetched first, because UpdateImageHealth ends by hiding the panel through this group.
    canvasGroup = GetObject()->GetComponent<eng::WidgetGroup>();
    // This settles which markers are drawn, not how many lives are left: healthShown_ stays at -1,
    // so the first ShowHealth tints the markers without popping any.
    UpdateImageHealth(numberHealthMax);
}

void DisplayAttributePlayer::ShowCoin(int numberCoin) {
    Write(textCoin.Get(), numberCoin);
}

void DisplayAttributePlayer::ShowPoint(int numberPoint) {
    Write(textPoint.Get(), numberPoint);
}

void DisplayAttributePlayer::ShowBullet(int numberBullet, CharacterHero character) {
    // The attack button follows the last stock reported, whoever's it is.
    if (auto* hub = DisplayGameLevelManager::instance.Get())
        if (auto* controls = hub->displayButtonScreenMain.Get())
            controls->EffectButtonAttack(numberBullet > 0);
    // Null and unknown heroes write no label, yet the attack button above has already followed
    // their count.
    switch (character) {
        case CharacterHero::HeroRed:
            Write(textBulletRed.Get(), numberBullet);
            break;
        case CharacterHero::HeroBlue:
            Write(textBulletBlue.Get(), numberBullet);
            break;
        case CharacterHero::HeroGreen:
            Write(textBulletGreen.Get(), numberBullet);
            break;
        default:
            break;
    }
}

void DisplayAttributePlayer::ShowSurfaceCharacterRed() {
    if (imageCharacter) imageCharacter->SetSprite(spriteCharacterPlayerRed);
}

void DisplayAttributePlayer::ShowSurfaceCharacterBlue() {
    if (imageCharacter) imageCharacter->SetSprite(spriteCharacterPlayerBlue);
}

void DisplayAttributePlayer::ShowSurfaceCharacterGreen() {
    if (imageCharacter) imageCharacter->SetSprite(spriteCharacterPlayerGreen);
}

void DisplayAttributePlayer::ShowSurfaceCharacter(CharacterHero character) {
    switch (character) {
        case CharacterHero::HeroRed:
            ShowSurfaceCharacterRed();
            break;
        case CharacterHero::HeroBlue:
            ShowSurfaceCharacterBlue();
            break;
        case CharacterHero::HeroGreen:
            ShowSurfaceCharacterGreen();
            break;
        default:
            break;
    }
}

void DisplayAttributePlayer::ShowHealth(int numberHealth) {
    // A refused count returns before healthShown_ is touched, so the next valid count is still
    // compared with the last valid one.
    if (numberHealth < 0 || numberHealth > 3) {
        eng::Log::Info("quit");
        return;
    }
    eng::Image* markers[] = {imageHealth_1.Get(), imageHealth_2.Get(), imageHealth_3.Get()};
    for (int i = 0; i < 3; ++i)
        Tint(markers[i], i < numberHealth ? colorHealthFull : colorHealthEffete);
    // Marker indices start at 0: a drop from 3 to 1 pops indices 1 and 2, the second and third
    // images. With an equal or higher count the loop has nothing to run.
    if (healthShown_ >= 0)
        for (int i = numberHealth; i < healthShown_; ++i) StartPop(i);
    healthShown_ = numberHealth;
}

// Maps 0 to 2 onto the three image fields. Another index, an unbound image or an image without a
// RectLayout gives null, which the callers take as nothing to animate.
eng::RectLayout* DisplayAttributePlayer::MarkerLayout(int marker) const {
    const eng::Image* markers[] = {imageHealth_1.Get(), imageHealth_2.Get(), imageHealth_3.Get()};
    const eng::Image* image = marker >= 0 && marker < 3 ? markers[marker] : nullptr;
    return image ? image->GetObject()->GetComponent<eng::RectLayout>() : nullptr;
}

void DisplayAttributePlayer::StartPop(int marker) {
    eng::RectLayout* layout = MarkerLayout(marker);
    if (!layout) return;
    Pop& pop = pops_[marker];
    // The resting rectangle is saved only when no pop is running. Saving it again halfway through
    // a swell would record the enlarged size, and EndPop would then leave the marker that big.
    if (!pop.on) {
        pop.size = layout->SizeDelta();
        pop.position = layout->AnchoredPosition();
    }
    pop.on = true;
    // A marker lost again while it still pops starts its swell over from the beginning.
    pop.elapsed = 0;
}

void DisplayAttributePlayer::EndPop(int marker) {
    Pop& pop = pops_[marker];
    if (!pop.on) return;
    // Cleared whether or not the layout can still be found, so a pop whose marker has gone does
    // not stay on for good.
    pop.on = false;
    if (eng::RectLayout* layout = MarkerLayout(marker)) {
        layout->SetSizeDelta(pop.size);
        layout->SetAnchoredPosition(pop.position);
    }
}

void DisplayAttributePlayer::Update() {
    for (int i = 0; i < 3; ++i) {
        Pop& pop = pops_[i];
        if (!pop.on) continue;
        pop.elapsed += eng::Time::deltaTime;
        eng::RectLayout* layout = MarkerLayout(i);
        // The end puts the saved values back exactly instead of relying on the sine to land on a
        // scale of 1.
        if (!layout || pop.elapsed >= kTimePopHealth) {
            EndPop(i);
            continue;
        }
        // Swells and shrinks back once, about the marker's centre whatever its pivot.
        const float s =
            1 + (kScalePopHealth - 1) * std::sin(3.14159265f * pop.elapsed / kTimePopHealth);
        // The offset from the pivot to the centre, at the resting size. For a marker 100 wide with
        // pivot.x 0 it is 50; at the peak s is 1.6, so the position moves by 50 * (1 - 1.6) = -30
        // and the 160 wide marker spans -30 to 130, still centred on 50.
        const eng::Vec2 pivot = layout->Pivot();
        const eng::Vec2 centre{(0.5f - pivot.x) * pop.size.x, (0.5f - pivot.y) * pop.size.y};
        // Both values are worked out from the saved rectangle, not the current one, so the scaling
        // does not pile up from frame to frame.
        layout->SetSizeDelta(pop.size * s);
        layout->SetAnchoredPosition(pop.position + centre * (1 - s));
    }
}

void DisplayAttributePlayer::OnDisplayAttributePlayer() {
    if (canvasGroup) canvasGroup->SetAlpha(1);
}

void DisplayAttributePlayer::OffDisplayAttributePlayer() {
    DisplayPanel::Hide(canvasGroup.Get());
}

void DisplayAttributePlayer::UpdateImageHealth(int numberHealth) {
    // A maximum of 2 draws the first two markers and not the third. One outside 1 to 3 leaves the
    // markers drawn as they were, but the panel is hidden all the same.
    if (numberHealth >= 1 && numberHealth <= 3) {
        Draw(imageHealth_1.Get(), true);
        Draw(imageHealth_2.Get(), numberHealth >= 2);
        Draw(imageHealth_3.Get(), numberHealth >= 3);
    }
    DisplayPanel::Hide(canvasGroup.Get());
}
