#include "framework/EffectTemplates.h"

#include <string>

#include "platform/AnimationClip.h"
#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Resources.h"
#include "platform/Scene.h"

namespace brickyard {

namespace {

constexpr const char* kClip = "Effect";
constexpr Color kGold{1.0f, 0.82f, 0.22f, 1.0f};
constexpr Color kFlash{1.0f, 0.97f, 0.86f, 0.85f};
constexpr Color kSpark{1.0f, 0.78f, 0.32f, 1.0f};
// A coin is a little smaller than a board cell, wherever it is won.
constexpr Vec2 kCoinSize{56.0f, 56.0f};
constexpr float kCoinRise = 90.0f;

// An effect picture: drawn, never in the way of a tap.
Image& Picture(GameObject& object, const char* sprite, Color color) {
    Image& image = object.AddComponent<Image>();
    image.sprite = sprite;
    image.color = color;
    image.raycastTarget = false;
    return image;
}

// Plays its clip as soon as the object is enabled and keeps the faded last pose, so a
// copy that outlives its clip stays invisible.
void PlayOnce(GameObject& object, AnimationClip clip) {
    Animator& animator = object.AddComponent<Animator>();
    clip.Holding();
    animator.SetClip(kClip, std::move(clip));
    animator.entryState = kClip;
}

AnimationClip Rise() {
    constexpr float end = EffectTemplates::kCoinDuration;
    return AnimationClip{}
        .Duration(end)
        .UniformScaleKey(0.0f, 0.4f)
        .UniformScaleKey(0.15f, 1.15f)
        .UniformScaleKey(0.3f, 1.0f)
        .OffsetKey(0.0f, {0.0f, 0.0f})
        .OffsetKey(end, {0.0f, kCoinRise})
        .AlphaKey(0.0f, 1.0f)
        .AlphaKey(end * 0.6f, 1.0f)
        .AlphaKey(end, 0.0f);
}

AnimationClip Flash() {
    return AnimationClip{}
        .Duration(0.45f)
        .UniformScaleKey(0.0f, 0.35f)
        .UniformScaleKey(0.45f, 1.0f)
        .AlphaKey(0.0f, 1.0f)
        .AlphaKey(0.45f, 0.0f);
}

AnimationClip SparkBurst() {
    constexpr float end = EffectTemplates::kBurstDuration;
    return AnimationClip{}
        .Duration(end)
        .UniformScaleKey(0.0f, 0.2f)
        .UniformScaleKey(0.2f, 0.9f)
        .UniformScaleKey(end, 1.2f)
        .AlphaKey(0.0f, 1.0f)
        .AlphaKey(0.25f, 1.0f)
        .AlphaKey(end, 0.0f);
}

GameObject& Stretched(GameObject& parent, const char* name) {
    GameObject& child = parent.scene().CreateGameObject(name, &parent);
    child.rectTransform().Stretch();
    return child;
}

}  // namespace

Template::Builder EffectTemplates::Coin() {
    return [](GameObject& root) {
        root.rectTransform().sizeDelta = kCoinSize;
        Picture(root, "Coin", kGold);
        PlayOnce(root, Rise());
    };
}

Template::Builder EffectTemplates::Burst(const char* flashSprite) {
    const std::string flash = flashSprite;
    return [flash](GameObject& root) {
        GameObject& glow = Stretched(root, "Flash");
        Picture(glow, flash.c_str(), kFlash);
        // The hexagon picture stands on a corner; the board's cells lie on an edge.
        if (flash == "Hexagon") glow.rectTransform().localRotation = 90.0f;
        PlayOnce(glow, Flash());
        GameObject& spark = Stretched(root, "Spark");
        Picture(spark, "Spark", kSpark);
        PlayOnce(spark, SparkBurst());
    };
}

void EffectTemplates::Register() {
    Resources::RegisterTemplate(kCoinVfx, Coin());
    Resources::RegisterTemplate(kDestroyVfx, Burst("Circle"));
    Resources::RegisterTemplate(kDestroyVfxHex, Burst("Hexagon"));
}

}  // namespace brickyard
