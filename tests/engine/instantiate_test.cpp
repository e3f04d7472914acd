/*
 * Exercises both forms of Instantiate: copying a live object with its children, and running a
 * builder registered under a name. A Health component carries the evidence, its fields showing
 * which state came across and its Damage handler which instance a message reaches. The copy test
 * changes the source first, so that default values cannot pass for copied ones.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/template_registry.h"
#include "support/test_world.h"

namespace {

class Health : public engine::Cloneable<Health> {
public:
    int hp = 10;
    int created = 0;
    Health() { OnMessage("Damage", &Health::Damage); }
    // A copy starts from the source's count and adds its own call, so the count tells a clone from
    // a component built anew.
    void OnCreate() override {
        ++created;
        OnMessage("Damage", &Health::Damage);  // again on a clone: replaces, never doubles
    }
    void Damage(const engine::MessageArg& a) {
        if (auto* n = std::any_cast<int>(&a)) hp -= *n;
    }
};

struct NotCopied : engine::Component {};

TEST(Instantiate, DeepCopiesObjectsAndClonableComponents) {
    testsupport::TestWorld tw;
    auto* src = tw->CreateObject("Monster");
    src->SetTag("Enemy");
    src->SetLocalPosition({1, 2, 3});
    auto* h = src->AddComponent<Health>();
    h->hp = 7;
    src->AddComponent<NotCopied>();
    auto* arm = tw->CreateObject("Arm", src);
    arm->AddComponent<Health>();
    auto* hidden = tw->CreateObject("Hidden", src);
    hidden->SetActive(false);

    auto* copy = tw->Instantiate(*src);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, src);
    EXPECT_EQ(copy->name(), "Monster");
    EXPECT_EQ(copy->tag(), "Enemy");
    EXPECT_EQ(copy->LocalPosition(), glm::vec3(1, 2, 3));
    auto* ch = copy->GetComponent<Health>();
    ASSERT_NE(ch, nullptr);
    EXPECT_NE(ch, h);
    EXPECT_EQ(ch->hp, 7);
    EXPECT_EQ(ch->created, h->created + 1);  // copied state, then its own OnCreate
    EXPECT_EQ(copy->GetComponent<NotCopied>(), nullptr);
    ASSERT_NE(copy->FindChild("Arm"), nullptr);
    EXPECT_NE(copy->FindChild("Arm")->GetComponent<Health>(), nullptr);
    ASSERT_NE(copy->FindChild("Hidden"), nullptr);
    EXPECT_FALSE(copy->FindChild("Hidden")->ActiveSelf());

    // Damage of 2 takes the copy from 7 to 5; a handler still tied to the source would leave 7
    // here and 5 there.
    copy->SendMessage("Damage", 2);  // handlers are bound to the copy
    EXPECT_EQ(ch->hp, 5);
    EXPECT_EQ(h->hp, 7);

    // src has Arm and Hidden when the copy is made, so inner gets 2 children; src then holds those
    // two and inner, 3.
    auto* inner = tw->Instantiate(*src, src);  // a copy placed below its own original
    EXPECT_EQ(inner->Parent(), src);
    EXPECT_EQ(inner->ChildCount(), 2u);
    EXPECT_EQ(src->ChildCount(), 3u);
}

TEST(Instantiate, TemplatesRunTheirBuilderWithParameters) {
    testsupport::TestWorld tw;
    tw->templates().Register("Effect/Hit", [](engine::World& w, const nlohmann::json& params) {
        auto* o = w.CreateObject("Hit");
        auto* h = o->AddComponent<Health>();
        // json::value() throws on anything but an object, so other values, null among them, leave
        // hp at 10.
        if (params.is_object()) h->hp = params.value("hp", h->hp);
        return o;
    });
    auto* parent = tw->CreateObject("Parent");
    auto* a = tw->Instantiate("Effect/Hit", nlohmann::json{{"hp", 42}}, parent);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Parent(), parent);
    EXPECT_EQ(a->GetComponent<Health>()->hp, 42);
    auto* b = tw->Instantiate("Effect/Hit");
    EXPECT_EQ(b->GetComponent<Health>()->hp, 10);
    EXPECT_EQ(tw->Instantiate("Effect/Missing"), nullptr);
}

}  // namespace
