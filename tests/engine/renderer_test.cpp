/*
 * Checks materials as bags of named properties and the way renderers share them. A renderer's
 * slots can point at a shared material asset; asking for a material to change swaps the slot to a
 * private copy, while looking at a slot leaves it shared. The sprite test carries the same
 * renderer state through object instantiation, and the last test builds a material from JSON and
 * goes through the inputs that must be refused.
 */
#include <gtest/gtest.h>

#include <memory>

#include <nlohmann/json.hpp>

#include "engine/object.h"
#include "engine/renderer.h"
#include "support/test_world.h"

namespace {

using engine::Material;
using engine::Renderer;

TEST(MaterialTest, HoldsNamedPropertiesOfEveryKind) {
    Material m;
    // A material without a main colour set reads as opaque white.
    EXPECT_EQ(m.color(), glm::vec4(1.0f));
    m.SetMainColor({0.5f, 0.25f, 0, 1});
    m.SetColor("_BlinkColor", {1, 0, 0, 1});
    m.SetFloat("_Invert", 1.0f);
    m.SetMainTexture("flash");
    m.SetMainTextureOffset({0.25f, 0.5f});
    m.SetTextureScale("_Chrome1", {2, 2});
    m.SetMatrix("_ProjMatrix", glm::mat4(2.0f));
    m.EnableKeyword("RIM_ON");
    EXPECT_EQ(m.color(), glm::vec4(0.5f, 0.25f, 0, 1));
    EXPECT_EQ(*m.GetColor("_BlinkColor"), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(*m.GetVector("_BlinkColor"), glm::vec4(1, 0, 0, 1));  // colours are vectors
    EXPECT_FLOAT_EQ(*m.GetFloat("_Invert"), 1.0f);
    // A property that was never set gives an empty result, not 0, so callers must test it before
    // dereferencing.
    EXPECT_FALSE(m.GetFloat("_Other"));
    EXPECT_EQ(m.mainTexture(), "flash");
    EXPECT_EQ(m.mainTextureOffset(), glm::vec2(0.25f, 0.5f));
    EXPECT_EQ(m.GetTextureScale("_Chrome1"), glm::vec2(2, 2));
    // Unset scales read as (1, 1), which leaves texture coordinates unchanged when multiplied in.
    EXPECT_EQ(m.GetTextureScale("_Chrome2"), glm::vec2(1, 1));
    // Setting a scale for _Chrome1 above did not give it a texture; the name stays empty.
    EXPECT_EQ(m.GetTexture("_Chrome1"), "");
    EXPECT_EQ(*m.GetMatrix("_ProjMatrix"), glm::mat4(2.0f));
    EXPECT_TRUE(m.IsKeywordEnabled("RIM_ON"));
    m.DisableKeyword("RIM_ON");
    // Disabling a keyword that was never enabled must be accepted.
    m.DisableKeyword("NEVER_ON");
    EXPECT_FALSE(m.IsKeywordEnabled("RIM_ON"));
}

TEST(RendererTest, SharedMaterialsStayUntouchedUntilAnInstanceIsAskedFor) {
    testsupport::TestWorld tw;
    auto shared = std::make_shared<Material>();
    shared->name = "Chara";
    shared->SetFloat("_Invert", 0.0f);
    auto* a = tw->CreateObject("A")->AddComponent<Renderer>();
    auto* b = tw->CreateObject("B")->AddComponent<Renderer>();
    // The same asset fills both slots, so the checks below can tell whether instancing works per
    // slot or per material.
    a->SetSharedMaterials({shared, shared});
    b->SetSharedMaterial(shared);
    EXPECT_FALSE(a->IsInstance(0));
    // MaterialAt() only looks and still returns the asset itself. Calling material() here would
    // make the instance and spoil the check.
    EXPECT_EQ(a->MaterialAt(0), shared.get());

    // The first slot's instance is a copy: the asset and the other renderer keep their value.
    a->material().SetFloat("_Invert", 1.0f);
    EXPECT_TRUE(a->IsInstance(0));
    EXPECT_FALSE(a->IsInstance(1));
    EXPECT_EQ(*a->MaterialAt(0)->GetFloat("_Invert"), 1.0f);
    EXPECT_EQ(*shared->GetFloat("_Invert"), 0.0f);
    EXPECT_EQ(b->MaterialAt(0), shared.get());
    EXPECT_EQ(a->material().name, "Chara");
    // All instances at once; asking twice gives the same instances.
    auto mats = a->materials();
    ASSERT_EQ(mats.size(), 2u);
    // This call turns slot 1, still shared until now, into an instance as well. Comparing the
    // pointers of two calls shows that instances are made once and then kept; a fresh copy per
    // call would lose earlier changes.
    EXPECT_EQ(mats, a->materials());
    EXPECT_NE(mats[1], shared.get());
    // A renderer made on its own has a material of its own.
    auto* c = tw->CreateObject("C")->AddComponent<Renderer>();
    EXPECT_EQ(c->MaterialCount(), 1u);
    EXPECT_TRUE(c->IsInstance(0));
    // An index past the last slot gives null, so callers must check the result before using it.
    EXPECT_EQ(c->MaterialAt(5), nullptr);
}

TEST(RendererTest, ASpriteRendererKeepsItsSpriteAndOrderInACopy) {
    testsupport::TestWorld tw;
    engine::Object* o = tw->CreateObject("Icon");
    auto* r = o->AddComponent<engine::SpriteRenderer>();
    EXPECT_EQ(r->sprite(), nullptr);
    r->SetSprite(
        std::make_shared<engine::SpriteFrame>(engine::SpriteFrame{"UI/a.png", {0, 0, 64, 32}, {0.5f, 0.5f}}));
    r->SetSortingOrder(1);
    // Instantiate clones the whole object, so the component is looked up on the clone; the values
    // below must have come across from r.
    auto* copy = tw->Instantiate(*o)->GetComponent<engine::SpriteRenderer>();
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy->sprite(), nullptr);
    EXPECT_EQ(copy->sprite()->texture, "UI/a.png");
    EXPECT_EQ(copy->sprite()->rect, glm::vec4(0, 0, 64, 32));
    EXPECT_EQ(copy->sortingOrder(), 1);
    // A renderer like the others: one material of its own.
    EXPECT_TRUE(copy->IsInstance(0));
}

TEST(MaterialTest, ReadsAMaterialAsset) {
    auto m = Material::FromJson(nlohmann::json::parse(R"({"name": "force_7", "shader": "Chara/Chrome",
        "colors": {"_Color": [1, 0.5, 0, 1]}, "floats": {"_ChromeMixRatio": 0.75},
        "textures": {"_Chrome1": {"texture": "chrome_a", "offset": [0.1, 0.2], "scale": [2, 3], "wrap": "repeat"}},
        "matrices": {"_ProjMatrix": [1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1]}, "keywords": ["CHROME_ON"]})"));
    ASSERT_TRUE(m.ok()) << m.error();
    EXPECT_EQ(m->shader, "Chara/Chrome");
    EXPECT_EQ(m->color(), glm::vec4(1, 0.5f, 0, 1));
    EXPECT_FLOAT_EQ(*m->GetFloat("_ChromeMixRatio"), 0.75f);
    EXPECT_EQ(m->GetTexture("_Chrome1"), "chrome_a");
    EXPECT_EQ(m->GetTextureScale("_Chrome1"), glm::vec2(2, 3));
    EXPECT_EQ(m->textures.at("_Chrome1").wrap, engine::TextureSlot::Wrap::Repeat);
    EXPECT_EQ(*m->GetMatrix("_ProjMatrix"), glm::mat4(1.0f));
    EXPECT_TRUE(m->IsKeywordEnabled("CHROME_ON"));
    // Every text here is well-formed JSON, so a refusal comes from FromJson and not from the
    // parser: the root is not an object, the name is missing, a colour has two numbers instead of
    // four, a float is a string, the wrap mode is unknown, or the keywords are not a list. The
    // large numbers fit a double but not a float, whose largest value is about 3.4e38, so 1e39
    // must be caught before narrowing.
    for (const char* bad :
         {R"([])", R"({"shader": "x"})", R"({"name": "m", "colors": {"_Color": [1, 2]}})",
          R"({"name": "m", "floats": {"_F": "high"}})",
          // beyond a float's range: would hold infinities
          R"({"name": "m", "colors": {"_Color": [1e300, 0, 0, 1]}})",
          R"({"name": "m", "floats": {"_F": 1e39}})",
          R"({"name": "m", "textures": {"_T": {"scale": [1, -1e40]}}})",
          R"({"name": "m", "textures": {"_T": {"wrap": "mirror"}}})", R"({"name": "m", "keywords": "ON"})"}) {
        // Names the failing text in the output, since all of them share one expectation.
        SCOPED_TRACE(bad);
        EXPECT_FALSE(Material::FromJson(nlohmann::json::parse(bad)).ok());
    }
}

}  // namespace
