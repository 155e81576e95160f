#pragma once
// The interface's types in the type table, and the font loader.

namespace eng {

class TypeRegistry;
class AssetStore;

/// Registers Canvas, RectLayout, WidgetGroup, Graphic, Image, Text, Slider, Button and
/// PointerArea with their fields and operations, and the Font asset loader.
void RegisterUi(TypeRegistry& types, AssetStore& assets);

}  // namespace eng
