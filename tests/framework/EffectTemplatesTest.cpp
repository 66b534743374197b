/*
 * Plays the effect templates and samples what a viewer would see at chosen moments. The fixture
 * registers the templates for each test, and Spawn puts an instance under a stretched canvas. The
 * tests then advance scene time and read animator poses and image alphas.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/EffectTemplates.h"
#include "platform/Animator.h"
#include "platform/Canvas.h"
#include "platform/Image.h"
#include "platform/Resources.h"
#include "platform/SpriteCatalog.h"
#include "support/SceneFixture.h"

namespace brickyard {
namespace {

class EffectTemplatesTest : public test::SceneFixture {
protected:
    EffectTemplatesTest() {
        EffectTemplates::Register();
        layer = &Make("Canvas");
        layer->rectTransform().Stretch();
        layer->AddComponent<Canvas>();
    }
    // The template registry is static, so without this the registered effects would outlive the
    // test that needed them.
    ~EffectTemplatesTest() override { Resources::ClearTemplates(); }

    GameObject& Spawn(const char* name) {
        return Instantiate(*Resources::LoadTemplate(name), layer);
    }

    // How visible each picture of the effect is now: its animators' alpha from the top down.
    static std::vector<float> Visibility(const GameObject& effect) {
        std::vector<float> alphas;
        for (const Image* image : effect.GetComponentsInChildren<Image>()) {
            float alpha = image->color.a;
            // Starts at the image's own object and ends above the root, so a fade counts wherever
            // its animator sits. Factors multiply: an image alpha of 0.8 under an animator at 0.5
            // gives 0.4, and a single 0 hides the picture.
            for (const GameObject* o = &image->gameObject(); o; o = o->parent()) {
                if (const Animator* animator = o->GetComponent<Animator>())
                    alpha *= animator->pose().alpha;
            }
            alphas.push_back(alpha);
        }
        return alphas;
    }

    GameObject* layer = nullptr;
};

TEST_F(EffectTemplatesTest, EachEffectShowsItsPicturesAndFadesBeforeItIsTakenAway) {
    const struct {
        const char* name;
        std::vector<std::string> sprites;
        float lifetime;  // how long the game keeps it
    } cases[] = {
        {EffectTemplates::kCoinVfx, {"Coin"}, 1.5f},
        {EffectTemplates::kDestroyVfx, {"Circle", "Spark"}, 1.0f},
        {EffectTemplates::kDestroyVfxHex, {"Hexagon", "Spark"}, 1.0f},
    };
    for (const auto& c : cases) {
        GameObject& effect = Spawn(c.name);
        std::vector<std::string> sprites;
        for (const Image* image : effect.GetComponentsInChildren<Image>()) {
            sprites.push_back(image->sprite);
            EXPECT_TRUE(SpriteCatalog::Contains(image->sprite)) << image->sprite;
            EXPECT_FALSE(image->raycastTarget) << c.name;  // never in the way of a tap
        }
        EXPECT_EQ(sprites, c.sprites) << c.name;
        Frames(6);
        for (const float alpha : Visibility(effect)) EXPECT_GT(alpha, 0.3f) << c.name;
        // The six frames above have already used some of the lifetime, so the wait stops 0.15 s
        // short; the coin gets 1.35 s more. The alpha has to be exactly 0 by then, or the picture
        // would visibly jump away when the effect is removed.
        Advance(c.lifetime - 0.15);
        for (const float alpha : Visibility(effect)) EXPECT_EQ(alpha, 0.0f) << c.name;
        DestroyImmediate(effect);
    }
}

TEST_F(EffectTemplatesTest, TheCoinRisesAndTheBurstGrows) {
    GameObject& coin = Spawn(EffectTemplates::kCoinVfx);
    GameObject& burst = Spawn(EffectTemplates::kDestroyVfx);
    // The burst's growth is read from its child named Spark, while the coin's animator sits on the
    // effect's root object.
    const Animator& spark = *burst.Find("Spark")->GetComponent<Animator>();
    // Start values are taken after two frames, once the animators have run, and the checks below
    // compare against them instead of absolute poses.
    Frames(2);
    const float startHeight = coin.GetComponent<Animator>()->pose().offset.y;
    const float startScale = spark.pose().scale.x;
    Advance(0.5);
    EXPECT_GT(coin.GetComponent<Animator>()->pose().offset.y, startHeight + 20.0f);
    EXPECT_GT(spark.pose().scale.x, startScale + 0.3f);
}

}  // namespace
}  // namespace brickyard
