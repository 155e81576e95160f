/*
 * Enters the interface's component types in the type table and makes LoadFont the loader for Font
 * assets.
 */
#include "engine/ui/Register.h"

#include "engine/data/AssetStore.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerArea.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/RowLayout.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetGroup.h"

namespace eng {

void RegisterUi(TypeRegistry& types, AssetStore& assets) {
    // The string is the name by which a UiCall's component is looked up.
    types.Register<Canvas>("Canvas");
    types.Register<RectLayout>("RectLayout");
    types.Register<RowLayout>("RowLayout");
    types.Register<WidgetGroup>("WidgetGroup");
    types.Register<Graphic>("Graphic");
    // Naming Graphic as the base lets a call bound to "Graphic" reach an Image or a Text.
    types.Register<Image, Graphic>("Image");
    types.Register<Text, Graphic>("Text");
    types.Register<Slider>("Slider");
    types.Register<Button>("Button");
    types.Register<PointerArea>("PointerArea");
    assets.SetLoader<Font>(LoadFont);
}

}  // namespace eng
