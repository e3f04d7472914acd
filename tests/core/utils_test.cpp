/*
 * Checks the small helpers for paths, bounded arithmetic, digits, angles, number text, shuffling,
 * saved data and engine objects. Most tests compare fixed inputs with exact results, chosen around
 * the edges: empty text, zero, negative numbers and the limits of the integer types. Tests that
 * need a world or a settings store build their own locally, so no test depends on another or on
 * their order. The file is made of several blocks, each opening its own namespaces and some adding
 * the includes they need.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>

#include "core/helper.h"
#include "core/kz_utils.h"
#include "core/math2d.h"

namespace quor {
namespace {

// DeleteExt cuts at the last dot, so "a.b.png" keeps "a.b" and ".hidden" leaves nothing. The
// string_view form returns the result, while the std::string form edits its argument in place.
// GetNameFromPath takes what follows the last slash, which is empty for "dir/".
TEST(Helper, DeleteExtAndNameFromPath) {
    EXPECT_EQ(Helper::DeleteExt(std::string_view("a.b.png")), "a.b");
    EXPECT_EQ(Helper::DeleteExt(std::string_view("plain")), "plain");
    EXPECT_EQ(Helper::DeleteExt(std::string_view(".hidden")), "");
    std::string s = "UI/Icon/x.png";
    Helper::DeleteExt(s);
    EXPECT_EQ(s, "UI/Icon/x");
    EXPECT_EQ(Helper::GetNameFromPath("UI/Texture/loading_bg.png"), "loading_bg.png");
    EXPECT_EQ(Helper::GetNameFromPath("name"), "name");
    EXPECT_EQ(Helper::GetNameFromPath("dir/"), "");
}

// A sum that reaches the limit goes back to 0: 3 + 4 = 7 stays under 8, then 7 + 1 = 8 wraps.
// INT32_MAX added to itself does not fit in 32 bits and must still count as over the limit, and a
// sum below INT32_MIN stops at INT32_MIN.
TEST(Helper, AddValueUnderLimit) {
    int32_t v = 3;
    Helper::AddValueUnderLimit(v, 4, 8);
    EXPECT_EQ(v, 7);
    Helper::AddValueUnderLimit(v, 1, 8);
    EXPECT_EQ(v, 0);
    v = INT32_MAX;
    Helper::AddValueUnderLimit(v, INT32_MAX, INT32_MAX);
    EXPECT_EQ(v, 0);
    v = INT32_MIN;
    Helper::AddValueUnderLimit(v, -5, 0);
    EXPECT_EQ(v, INT32_MIN);
    float f = 0.5f;
    Helper::AddValueUnderLimit(f, 0.25f, 1.0f);
    EXPECT_FLOAT_EQ(f, 0.75f);
}

TEST(KzUtils, SquareMatchesPlainPowersAndClampsOutsideTheRange) {
    struct Case {
        int32_t num, power, expected;
    };
    // A power of zero or less gives 1. Results that do not fit clamp toward their sign: -2 to the
    // 31st is exactly INT32_MIN, but 2 to the 31st is one too large and becomes INT32_MAX. 46340
    // is the largest number whose square still fits. The bases 1 and -1 with a power of INT32_MAX
    // have exact answers, and the odd power keeps -1 negative.
    const Case cases[] = {
        {10, 0, 1},          {10, -3, 1},           {2, 10, 1024},          {-3, 3, -27},
        {10, 9, 1000000000}, {2, 30, 1 << 30},      {-2, 31, INT32_MIN},    {2, 31, INT32_MAX},
        {10, 10, INT32_MAX}, {-10, 11, INT32_MIN},  {1, INT32_MAX, 1},      {-1, INT32_MAX, -1},
        {0, 5, 0},           {65536, 2, INT32_MAX}, {46340, 2, 2147395600},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KzUtils::square(c.num, c.power), c.expected) << c.num << "^" << c.power;
}

TEST(KzUtils, DigitCountAtLargeValues) {
    struct Case {
        int64_t num;
        int32_t digits;
    };
    // The minus sign is not counted, so -12 has 2 digits, and 0 has one. INT64_MIN has no positive
    // counterpart in int64_t, so its digits cannot be counted by negating it first.
    const Case cases[] = {{0, 1},          {9, 1},          {10, 2},  {999999999, 9}, {1000000000, 10},
                          {INT32_MAX, 10}, {INT64_MAX, 19}, {-12, 2}, {INT64_MIN, 19}};
    for (const auto& c : cases) EXPECT_EQ(KzUtils::iNumSpace(c.num), c.digits) << c.num;
}

// The second argument is the width. 0 means as many digits as the number has, a larger width pads
// with zeros on the left, and a smaller one drops the high digits. A negative number or a width
// above 64 gives an empty list.
TEST(KzUtils, DigitsOfNumbers) {
    EXPECT_EQ(KzUtils::Digits(1234, 0), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(KzUtils::Digits(7, 2), (std::vector<int>{0, 7}));
    EXPECT_EQ(KzUtils::Digits(5, 3), (std::vector<int>{0, 0, 5}));
    EXPECT_EQ(KzUtils::Digits(0, 0), (std::vector<int>{0}));
    EXPECT_EQ(KzUtils::Digits(1234, 2), (std::vector<int>{3, 4}));  // only the low digits fit
    EXPECT_EQ(KzUtils::Digits(INT32_MAX, 0), (std::vector<int>{2, 1, 4, 7, 4, 8, 3, 6, 4, 7}));
    EXPECT_EQ(KzUtils::Digits(INT64_MAX, 0).size(), 19u);
    EXPECT_EQ(KzUtils::Digits(42, 64).size(), 64u);
    EXPECT_TRUE(KzUtils::Digits(-1, 0).empty());
    EXPECT_TRUE(KzUtils::Digits(42, 65).empty());
}

TEST(KzUtils, NumberListSkipsMissingDigitsAndNeedsTheZero) {
    std::vector<int> list{99};
    auto all = [](int d) -> std::optional<int> { return d * 10; };
    // The old content (99) is discarded before the digits are mapped.
    EXPECT_EQ(KzUtils::PushNumberList<int>(list, 1234, 0, all), 4);
    EXPECT_EQ(list, (std::vector<int>{10, 20, 30, 40}));

    auto noThree = [](int d) -> std::optional<int> {
        if (d == 3) return std::nullopt;
        return d;
    };
    // The return value counts the digits of the number, not the entries pushed: 3 has no entry, so
    // the list has three items while the result is 4.
    EXPECT_EQ(KzUtils::PushNumberList<int>(list, 1234, 0, noThree), 4);
    EXPECT_EQ(list, (std::vector<int>{1, 2, 4}));

    auto noZero = [](int d) -> std::optional<int> {
        if (d == 0) return std::nullopt;
        return d;
    };
    // The lookup for 0 is required even when the number has no zero in it, as in 1234. Without it
    // the call returns -1 and leaves the list empty.
    EXPECT_EQ(KzUtils::PushNumberList<int>(list, 1234, 0, noZero), -1);
    EXPECT_TRUE(list.empty());

    list = {1};
    EXPECT_EQ(KzUtils::PushNumberList<int>(list, -1, 0, all), 0);
    EXPECT_TRUE(list.empty());
}

TEST(Math2D, AngleFromUpIsMeasuredAcrossTheFullTurn) {
    // The plain angle between the vectors is kept when cross z is positive and becomes 360 minus
    // itself otherwise. So (1, 0), 90 degrees away, gives 270, and matching directions give 360
    // rather than 0.
    const glm::vec2 up{0, 1};
    EXPECT_NEAR(Math2D::GetAngle(up, {-1, 0}), 90.0f, 1e-3);   // cross z > 0
    EXPECT_NEAR(Math2D::GetAngle(up, {1, 0}), 270.0f, 1e-3);   // cross z < 0
    EXPECT_NEAR(Math2D::GetAngle(up, {0, -1}), 180.0f, 1e-3);  // cross z = 0
    EXPECT_NEAR(Math2D::GetAngle(up, {0, 2}), 360.0f, 1e-3);   // same direction: 360 - 0
    EXPECT_NEAR(Math2D::GetAngle(up, {0, 0}), 360.0f, 1e-3);   // no direction: no angle
}

}  // namespace
}  // namespace quor

#include "core/kz_utils_extention.h"
#include "core/save_data.h"
#include "engine/settings.h"

namespace quor {
namespace {

// Commas group the whole part by threes, and the minus sign takes no place in a group. Fractions
// are rounded to three decimals, so 1234.56789 ends in .568, and no trailing zeros are written.
TEST(KzUtilsExtention, NumberStrings) {
    EXPECT_EQ(KzUtilsExtention::ToNumberString(int32_t{1234567}), "1,234,567");
    EXPECT_EQ(KzUtilsExtention::ToNumberString(int32_t{-1000}), "-1,000");
    EXPECT_EQ(KzUtilsExtention::ToNumberString(int64_t{9000000000}), "9,000,000,000");
    EXPECT_EQ(KzUtilsExtention::ToNumberString(0.5), "0.5");
    EXPECT_EQ(KzUtilsExtention::ToNumberString(1234.56789), "1,234.568");
    EXPECT_EQ(KzUtilsExtention::ToNumberString(0.0), "0");
}

// Two generators with the same seed must give the same order. Sorting the result back to 1 through
// 8 shows that no element was lost or doubled, and lists of zero and one element are accepted.
TEST(KzUtilsExtention, ShuffleIsAPermutationThatRepeatsWithTheSeed) {
    std::vector<int> a{1, 2, 3, 4, 5, 6, 7, 8}, b = a;
    engine::Random r1(42), r2(42);
    KzUtilsExtention::Shuffle(a, r1);
    KzUtilsExtention::Shuffle(b, r2);
    EXPECT_EQ(a, b);
    std::vector<int> sorted = a;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    std::vector<int> empty, one{9};
    KzUtilsExtention::Shuffle(empty, r1);
    KzUtilsExtention::Shuffle(one, r1);
    EXPECT_EQ(one, (std::vector<int>{9}));
}

TEST(SaveData, RoundTripsThroughTheSettings) {
    engine::Settings store;
    SaveData d;
    d.LoadLocalData(store);
    EXPECT_EQ(d.mUDID, "");
    EXPECT_EQ(d.mNickName, "");
    d.mUDID = "device-1";
    d.mNickName = "용사";
    d.SaveLocalData(store);
    EXPECT_EQ(store.GetString("UDID"), "device-1");
    EXPECT_EQ(store.GetString("NICKNAME"), "용사");
    // A second object loads from the same store, so the name can only have come from the settings.
    // The non-ASCII name checks that its bytes survive the trip.
    SaveData e;
    e.LoadLocalData(store);
    EXPECT_EQ(e.mNickName, "용사");
}

}  // namespace
}  // namespace quor

#include "engine/world.h"

namespace quor {
namespace {

// With false only the given object changes; with true the change goes down through every level,
// hence the check on the grandchild. It never goes up: tagging the child leaves the root untagged.
// A null object is ignored.
TEST(HelperObjects, LayerAndTagOnTheObjectOrTheWholeSubtree) {
    engine::World w;
    engine::Object* root = w.CreateObject("root");
    engine::Object* child = w.CreateObject("child", root);
    engine::Object* grandchild = w.CreateObject("grandchild", child);
    Helper::SetLayer(root, 5, false);
    EXPECT_EQ(root->layer(), 5);
    EXPECT_EQ(child->layer(), 0);
    Helper::SetLayer(root, 7, true);
    EXPECT_EQ(grandchild->layer(), 7);
    Helper::SetTag(child, "Enemy", true);
    EXPECT_EQ(root->tag(), "Untagged");
    EXPECT_EQ(grandchild->tag(), "Enemy");
    Helper::SetTag(nullptr, "x", true);
}

TEST(Math2DObjects, AngleFromTheReferencesUp) {
    engine::World w;
    engine::Object* ref = w.CreateObject("ref");
    ref->SetPosition({1, 1, 0});
    // The direction runs from the reference to the point, with z ignored: (0, 1) minus (1, 1) is
    // (-1, 0), which is 90 degrees from the unrotated up. The object at (2, 1) lies the other way
    // and gives 270.
    EXPECT_NEAR(Math2D::GetAngle(glm::vec3(0, 1, 5), ref), 90.0f, 1e-3);
    engine::Object* other = w.CreateObject("other");
    other->SetPosition({2, 1, 0});
    EXPECT_NEAR(Math2D::GetAngle(other, ref), 270.0f, 1e-3);
}

}  // namespace
}  // namespace quor

namespace quor {
namespace {

// Deriving from Cloneable is what lets CopyComponent duplicate this type. NotCopied is a plain
// Component, so copying it returns null.
class Copied : public engine::Cloneable<Copied> {
public:
    int value = 0;
    std::string name;
};
class NotCopied : public engine::Component {};

TEST(KzUtilsAssets, PathsAndComponentCopies) {
    // The number is padded to two digits, so 7 becomes 07.
    EXPECT_EQ(KzUtils::SpriteNumPath(7), "UI/Icon/Roulette/tem_num_07.png");
    EXPECT_EQ(KzUtils::RouletteIconPath(2), std::optional<std::string>("UI/Icon/Roulette/HealingPotion.png"));
    EXPECT_FALSE(KzUtils::RouletteIconPath(4));
    EXPECT_FALSE(KzUtils::RouletteIconPath(-1));

    engine::World w;
    auto* src = w.CreateObject("src")->AddComponent<Copied>();
    src->value = 3;
    src->name = "n";
    engine::Object* target = w.CreateObject("target");
    Copied* copy = KzUtils::CopyComponent(src, target);
    ASSERT_NE(copy, nullptr);
    // The copy is a separate component owned by the target, carrying the field values of the
    // source.
    EXPECT_NE(copy, src);
    EXPECT_EQ(copy->value, 3);
    EXPECT_EQ(copy->name, "n");
    EXPECT_EQ(&copy->object(), target);
    auto* plain = w.CreateObject("plain")->AddComponent<NotCopied>();
    EXPECT_EQ(KzUtils::CopyComponent(plain, target), nullptr);
}

}  // namespace
}  // namespace quor
