/*
 * Gives the UI components and their enums a textual form, so that a value in a data file can be
 * matched to a C++ member or enumerator by name. The EnumNames tables pair enumerators with
 * strings, the Reflect functions pair field names with member pointers, and RegisterUiTypes ties
 * each component class to its type name. The strings are the data format: a C++ member can be
 * renamed freely, but changing its string changes what files must contain. The enum tables stand
 * first because C++ requires an explicit specialisation to be declared before anything
 * instantiates it.
 */
#include "platform/ui/UiTypes.h"

#include "platform/assets/Reflection.h"
#include "platform/render/Material.h" // images in data files
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace th {

// A new enumerator needs a row here by hand: the compiler does not compare the table with the
// enum, so a forgotten one simply has no name.
template <> struct EnumNames<eFillMethod> {
    static const std::vector<std::pair<eFillMethod, const char*>>& Get() {
        // Built on the first call and kept until the program ends, so the returned reference stays
        // valid and later calls cost no allocation. The names are string literals, which live as
        // long.
        static const std::vector<std::pair<eFillMethod, const char*>> k{
            {eFillMethod::None, "None"},
            {eFillMethod::Horizontal, "Horizontal"},
            {eFillMethod::Vertical, "Vertical"},
            {eFillMethod::Radial360, "Radial360"}};
        return k;
    }
};
// Each row carries its own enumerator, so the pairing does not depend on row order or on the
// enum's numeric values.
template <> struct EnumNames<eTextAnchor> {
    static const std::vector<std::pair<eTextAnchor, const char*>>& Get() {
        static const std::vector<std::pair<eTextAnchor, const char*>> k{
            {eTextAnchor::UpperLeft, "UpperLeft"},       {eTextAnchor::UpperCenter, "UpperCenter"},
            {eTextAnchor::UpperRight, "UpperRight"},     {eTextAnchor::MiddleLeft, "MiddleLeft"},
            {eTextAnchor::MiddleCenter, "MiddleCenter"}, {eTextAnchor::MiddleRight, "MiddleRight"},
            {eTextAnchor::LowerLeft, "LowerLeft"},       {eTextAnchor::LowerCenter, "LowerCenter"},
            {eTextAnchor::LowerRight, "LowerRight"}};
        return k;
    }
};
template <> struct EnumNames<eCanvasRenderMode> {
    static const std::vector<std::pair<eCanvasRenderMode, const char*>>& Get() {
        static const std::vector<std::pair<eCanvasRenderMode, const char*>> k{
            {eCanvasRenderMode::ScreenSpaceOverlay, "ScreenSpaceOverlay"},
            {eCanvasRenderMode::ScreenSpaceCamera, "ScreenSpaceCamera"}};
        return k;
    }
};
template <> struct EnumNames<eCanvasScaleMode> {
    static const std::vector<std::pair<eCanvasScaleMode, const char*>>& Get() {
        static const std::vector<std::pair<eCanvasScaleMode, const char*>> k{
            {eCanvasScaleMode::ConstantPixelSize, "ConstantPixelSize"},
            {eCanvasScaleMode::ScaleWithScreenSize, "ScaleWithScreenSize"},
            {eCanvasScaleMode::ConstantPhysicalSize, "ConstantPhysicalSize"}};
        return k;
    }
};
template <> struct EnumNames<eImageType> {
    static const std::vector<std::pair<eImageType, const char*>>& Get() {
        static const std::vector<std::pair<eImageType, const char*>> k{{eImageType::Simple, "Simple"},
                                                                       {eImageType::Sliced, "Sliced"}};
        return k;
    }
};
// "MatchWidthOrHeight" is a value here and also the name of a separate Canvas field below; the two
// strings are independent, and changing one leaves the other alone.
template <> struct EnumNames<eScreenMatchMode> {
    static const std::vector<std::pair<eScreenMatchMode, const char*>>& Get() {
        static const std::vector<std::pair<eScreenMatchMode, const char*>> k{
            {eScreenMatchMode::MatchWidthOrHeight, "MatchWidthOrHeight"},
            {eScreenMatchMode::Expand, "Expand"},
            {eScreenMatchMode::Shrink, "Shrink"}};
        return k;
    }
};

void RectTransform::Reflect(Reflector<RectTransform>& r) {
    r.Field("AnchorMin", &RectTransform::AnchorMin)
        .Field("AnchorMax", &RectTransform::AnchorMax)
        .Field("Pivot", &RectTransform::Pivot)
        .Field("AnchoredPosition", &RectTransform::AnchoredPosition)
        .Field("SizeDelta", &RectTransform::SizeDelta)
        .Field("FitSafeArea", &RectTransform::FitSafeArea);
}

// ScreenMatchMode and MatchWidthOrHeight are two different fields, although the first can itself
// hold the value named "MatchWidthOrHeight".
void Canvas::Reflect(Reflector<Canvas>& r) {
    r.Field("RenderMode", &Canvas::RenderMode)
        .Field("SortingOrder", &Canvas::SortingOrder)
        .Field("OverrideSorting", &Canvas::OverrideSorting)
        .Field("ScaleMode", &Canvas::ScaleMode)
        .Field("ScaleFactor", &Canvas::ScaleFactor)
        .Field("ReferenceResolution", &Canvas::ReferenceResolution)
        .Field("MatchWidthOrHeight", &Canvas::MatchWidthOrHeight)
        .Field("ScreenMatchMode", &Canvas::ScreenMatchMode)
        .Field("PhysicalUnitScale", &Canvas::PhysicalUnitScale);
}

// Image and Text take in these two fields through Base<Graphic>(), so a field added here reaches
// both without touching their own lists. The key is spelt "Colour", unlike the "Color" in Button's
// keys.
void Graphic::Reflect(Reflector<Graphic>& r) {
    r.Field("Colour", &Graphic::Colour).Field("RaycastTarget", &Graphic::RaycastTarget);
}

// A sprite is an image file's path under assets/ ("images/logo.png"), or set from code.
void Image::Reflect(Reflector<Image>& r) {
    r.Base<Graphic>()
        .Field("Sprite", &Image::Sprite)
        .Field("Shape", &Image::Shape)
        .Field("UvRect", &Image::UvRect)
        .Field("Type", &Image::Type)
        .Field("Border", &Image::Border)
        .Field("SliceScale", &Image::SliceScale)
        .Field("FillMethod", &Image::FillMethod)
        .Field("FillOrigin", &Image::FillOrigin)
        .Field("FillAmount", &Image::FillAmount)
        .Field("FillClockwise", &Image::FillClockwise);
}

// The key "Text" stands for the member m_Text, so the stored name matches neither the member nor
// its prefix.
void Text::Reflect(Reflector<Text>& r) {
    r.Base<Graphic>()
        .Field("Text", &Text::m_Text)
        .Field("FontSize", &Text::FontSize)
        .Field("Bold", &Text::Bold)
        .Field("Alignment", &Text::Alignment)
        .Field("SupportRichText", &Text::SupportRichText)
        .Field("Wrap", &Text::Wrap)
        .Field("LineSpacing", &Text::LineSpacing);
}

// Being a member function, Reflect can name m_Interactable whatever its access. The member itself
// is bound here, not a setter.
void Button::Reflect(Reflector<Button>& r) {
    r.Field("Interactable", &Button::m_Interactable)
        .Field("TargetGraphic", &Button::TargetGraphic)
        .Field("NormalColor", &Button::NormalColor)
        .Field("PressedColor", &Button::PressedColor)
        .Field("DisabledColor", &Button::DisabledColor);
}

// The key "Interactable" is shared with Button, but each class binds its own member: a plain
// Interactable here, m_Interactable there.
void Slider::Reflect(Reflector<Slider>& r) {
    r.Field("Value", &Slider::m_Value)
        .Field("FillRect", &Slider::FillRect)
        .Field("HandleRect", &Slider::HandleRect)
        .Field("Interactable", &Slider::Interactable);
}

// Graphic gets no entry of its own; its fields are reachable only as part of Image and Text. A new
// component needs both a Reflect function and a line here.
void RegisterUiTypes() {
    // Held by reference, so the entries go into the shared registry and not into a local copy.
    auto& reg = TypeRegistry::Instance();
    reg.RegisterComponent<RectTransform>("RectTransform");
    reg.RegisterComponent<Canvas>("Canvas");
    reg.RegisterComponent<Image>("Image");
    reg.RegisterComponent<Text>("Text");
    reg.RegisterComponent<Button>("Button");
    reg.RegisterComponent<Slider>("Slider");
}

} // namespace th
