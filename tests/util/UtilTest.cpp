/*
 * Checks small helpers: pooling, indexed access to lists, shuffling, number mapping and
 * formatting, saved preferences, timed routines and text typed letter by letter. Plain helpers are
 * called directly, while a routine is started on an Owner component and moves on as RunFrames or
 * RunUntil steps the app. The random state, the separators and the frame time are set through
 * static calls and shared, so a test that needs a certain value sets it first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/device/Culture.h"
#include "engine/device/Random.h"
#include "engine/loop/App.h"
#include "engine/loop/Time.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "tests/support/TestApp.h"
#include "util/Accessor.h"
#include "util/ListExtensions.h"
#include "util/MathHelper.h"
#include "util/NumberFormat.h"
#include "util/Pool.h"
#include "util/PrefsExtension.h"
#include "util/RoutineUtils.h"
#include "util/TextWriter.h"

using testing_support::AppTest;
using namespace VLGameplay;

namespace
{
class Pooled : public engine::Component
{
};

// A component that owns the routines under test.
class Owner : public engine::Component
{
};

class UtilTest : public AppTest
{
protected:
    // The factory counts its calls in made and captures the fixture, so the pool must not outlive
    // the test. It names its objects "copy"; the name "Dart" checked later comes from the pool. A
    // second call in one test would replace parent and go on counting from the old made.
    Pool MakePool(bool grows, int size)
    {
        parent = &engine::SceneObject::Create("Pooled");
        return Pool(grows, "Dart", [this](engine::Transform*) {
            ++made;
            return &engine::SceneObject::Create("copy").AddComponent<Pooled>();
        }, size, parent);
    }
    Owner& RoutineOwner() { return engine::SceneObject::Create("owner").AddComponent<Owner>(); }

    engine::SceneObject* parent = nullptr;
    int made = 0;
};

class Numbers : public Accessor<Numbers, int>
{
};
} // namespace

TEST_F(UtilTest, PoolOfThreeWithoutGrowthHandsOutThreeThenNone)
{
    Pool pool = MakePool(false, 3);
    EXPECT_EQ(made, 3);
    for (int i = 0; i < 3; ++i)
    {
        Pooled* element = pool.GetElement<Pooled>();
        ASSERT_NE(element, nullptr);
        EXPECT_TRUE(element->Owner().ActiveSelf());
        EXPECT_EQ(element->Owner().Name(), "Dart");
    }
    EXPECT_EQ(pool.GetElement<Pooled>(), nullptr);
    EXPECT_EQ(made, 3);
}

TEST_F(UtilTest, PoolHandsOutAReturnedElementBeforeMakingAnotherAndGrowsOnlyWhenEmpty)
{
    Pool pool = MakePool(true, 1);
    Pooled* first = pool.GetElement<Pooled>();
    engine::SceneObject& elsewhere = engine::SceneObject::Create("elsewhere");
    // Moved away from the pool's parent first, so that the return has something to undo: it must
    // switch the element off and also put it back under that parent.
    first->GetTransform().SetParent(&elsewhere.GetTransform());
    pool.ReturnElement(*first);
    EXPECT_FALSE(first->Owner().ActiveSelf());
    EXPECT_EQ(first->GetTransform().Parent(), &parent->GetTransform());
    EXPECT_EQ(pool.GetElement<Pooled>(), first);
    EXPECT_EQ(made, 1);
    Pooled* second = pool.GetElement<Pooled>(&elsewhere, false);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(made, 2);
    EXPECT_EQ(second->GetTransform().Parent(), &elsewhere.GetTransform());
}

TEST_F(UtilTest, AccessorGetLoopsClampsAndRefusesWhatCannotEnd)
{
    Numbers& numbers = engine::SceneObject::Create("numbers").AddComponent<Numbers>();
    numbers.SetList({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    // The list holds each index as its own value, so item is the index that Get settles on. With
    // loopLastX 3 the step back is 3: index 13 goes to 10, then 7. With -1 it is the whole length:
    // 23 goes to 13, then 3. Clamping takes 42 to the last index, 9.
    struct Case
    {
        bool loop, clamp;
        int loopLastX, index, item;
    } cases[] = {
        {true, false, 3, 10, 7}, {true, false, 3, 11, 8}, {true, false, 3, 12, 9}, {true, false, 3, 13, 7},
        {true, false, -1, 23, 3}, {true, false, -1, 9, 9}, {false, true, -1, 42, 9}, {false, false, -1, 4, 4},
    };
    for (const Case& c : cases)
    {
        numbers.m_loop = c.loop;
        numbers.m_clamp = c.clamp;
        numbers.m_loopLastX = c.loopLastX;
        EXPECT_EQ(numbers.Get(c.index), c.item) << "index " << c.index << " loopLastX " << c.loopLastX;
    }
    numbers.m_loop = true;
    numbers.m_loopLastX = 0; // would subtract nothing forever
    EXPECT_THROW(numbers.Get(12), std::logic_error);
    numbers.SetList({});
    EXPECT_THROW(numbers.Get(0), std::logic_error);
}

TEST_F(UtilTest, AccessorIndexPersistsInThePreferenceStoreUnderKeyAndSubKey)
{
    Numbers& numbers = engine::SceneObject::Create("numbers").AddComponent<Numbers>();
    numbers.m_saveKey = "numbers_";
    numbers.m_saveSubKey = "index";
    numbers.SetList({10, 20, 30});
    EXPECT_EQ(numbers.GetIndex(-1), -1);
    // Counting starts at 0 when nothing is stored: 0 + 2 gives 2. The -1 passed to GetIndex above
    // was a fallback for that call and was not saved.
    numbers.IncrementIndex(2);
    EXPECT_EQ(engine::Preferences::Shared().GetInt("numbers_index", -1), 2);
    EXPECT_EQ(numbers.GetCurrent(), 30);
}

TEST_F(UtilTest, ListExtensionsEdgeCases)
{
    EXPECT_FALSE(ListExtensions::IsValidIndex<int>(nullptr, 0));
    std::vector<int> three{1, 2, 3};
    EXPECT_FALSE(ListExtensions::IsValidIndex(three, -1));
    EXPECT_FALSE(ListExtensions::IsValidIndex(three, 3));
    EXPECT_TRUE(ListExtensions::IsValidIndex(three, 2));

    for (int seed = 0; seed < 20; ++seed)
    {
        engine::Random::InitState(seed);
        std::vector<int> two{1, 2};
        ListExtensions::Shuffle(two);
        // Swapping is the one order of two items that moves both, so it must come out for every
        // seed.
        EXPECT_EQ(two, (std::vector<int>{2, 1})) << "seed " << seed;
        // Every item leaves its place, whatever is drawn.
        std::vector<int> five{0, 1, 2, 3, 4};
        ListExtensions::Shuffle(five);
        for (int i = 0; i < 5; ++i) EXPECT_NE(five[size_t(i)], i) << "seed " << seed;
    }

    engine::Random::InitState(7);
    // A draw would change the state and so shift the numbers later callers get from the same seed;
    // the four parts are compared to show that none took place.
    const auto before = engine::Random::GetState();
    EXPECT_EQ(ListExtensions::GetRandom(std::vector<std::string>{}), "");
    const auto after = engine::Random::GetState();
    EXPECT_TRUE(before.x == after.x && before.y == after.y && before.z == after.z && before.w == after.w)
        << "an empty list draws nothing";
}

TEST_F(UtilTest, MathHelperMapsAndPowers)
{
    EXPECT_FLOAT_EQ(MathHelper::MapFloatClamped(15, 0, 10, 0, 1), 1.0f);
    EXPECT_FLOAT_EQ(MathHelper::MapFloatUnclamped(15, 0, 10, 0, 1), 1.5f);
    // The output range runs backwards. -5 lies before the input range, so it is held at its start,
    // 0, which maps to 1.
    EXPECT_FLOAT_EQ(MathHelper::MapFloatClamped(-5, 0, 10, 1, 0), 1.0f);
    EXPECT_EQ(MathHelper::LongPower(3, 0), 1);
    EXPECT_EQ(MathHelper::LongPower(2, 62), int64_t(1) << 62);
    EXPECT_EQ(MathHelper::LongPower(-2, 3), -8);
}

TEST_F(UtilTest, PrefsExtensionReadsLongTextSoundly)
{
    auto& prefs = engine::Preferences::Shared();
    // Text that is no whole number gives 0 and not the default of 77, and so does a number one
    // past the largest int64_t; the smallest one still reads exactly. A missing key gives the
    // default, as checked after the loop.
    struct Case
    {
        const char* stored;
        int64_t value;
    } cases[] = {{"abc", 0}, {"", 77}, {"123", 123}, {"-9223372036854775808", INT64_MIN}, {"9223372036854775808", 0},
                 {"12.5", 0}, {"+5", 5}, {"5 coins", 0}};
    for (const Case& c : cases)
    {
        prefs.SetString("long", c.stored);
        EXPECT_EQ(PrefsExtension::GetLong("long", 77), c.value) << '"' << c.stored << '"';
    }
    EXPECT_EQ(PrefsExtension::GetLong("absent", 77), 77);
    PrefsExtension::SetLong("long", -42);
    EXPECT_EQ(prefs.GetString("long"), "-42");
    PrefsExtension::SetBool("flag", true);
    EXPECT_EQ(prefs.GetInt("flag"), 1);
    EXPECT_TRUE(PrefsExtension::GetBool("flag", false));
    EXPECT_TRUE(PrefsExtension::GetBool("absent", true));
}

TEST_F(UtilTest, LerpFloatExtrapolatesWithoutClampAndFinishesOnTheEnd)
{
    engine::Time::UseFixedFrameTime(0.4);
    RunFrames(1); // the frame the routine starts in is 0.4 s long too
    std::vector<float> seen;
    float finished = -1;
    // Steps of 0.4 s give 4, 8 and 12: without the clamp the last one overshoots at 1.2 s. The
    // finish callback still gets the exact end, 10, and the remaining two frames add nothing.
    RoutineOwner().StartRoutine(RoutineUtils::LerpFloat(0, 10, 1.0f, [&](float v) { seen.push_back(v); },
                                                         [&](float v) { finished = v; }, std::nullopt, false));
    RunFrames(5);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_NEAR(seen[0], 4, 1e-4);
    EXPECT_NEAR(seen[1], 8, 1e-4);
    EXPECT_NEAR(seen[2], 12, 1e-4);
    EXPECT_EQ(finished, 10);

    seen.clear();
    RoutineOwner().StartRoutine(
        RoutineUtils::LerpFloat(0, 10, 1.0f, [&](float v) { seen.push_back(v); }, nullptr, std::nullopt, true));
    RunFrames(5);
    ASSERT_FALSE(seen.empty());
    for (float v : seen) EXPECT_LE(v, 10.0f);
}

TEST_F(UtilTest, MoveToAtThirtyFramesASecondAppliesAboutThirtyOnePositionsAndEndsOnTheTarget)
{
    engine::Time::UseFixedFrameTime(1.0 / 30.0);
    RunFrames(1);
    engine::SceneObject& moved = engine::SceneObject::Create("moved");
    int positions = 0;
    bool done = false;
    engine::Vector3 last{};
    auto& owner = RoutineOwner();
    owner.StartRoutine(RoutineUtils::MoveTo(moved, {0, 0, 0}, {3, 0, 0}, 1.0f, std::nullopt, [&] { done = true; }, true));
    // The limit ends the test if the routine does not finish. A position counts when it differs
    // from the one before, so the start at the origin adds nothing, and neither does the step that
    // sets done, since the loop ends before comparing it.
    while (!done && positions < 100)
    {
        if (moved.GetTransform().Position() != last) ++positions;
        last = moved.GetTransform().Position();
        RunFrames(1);
    }
    EXPECT_TRUE(done);
    EXPECT_GE(positions, 30);
    EXPECT_LE(positions, 32);
    EXPECT_EQ(moved.GetTransform().Position(), engine::Vector3(3, 0, 0));
}

TEST_F(UtilTest, DelayWithoutACallbackStopsWithAnErrorInsteadOfCrashing)
{
    auto& owner = RoutineOwner();
    owner.StartRoutine(RoutineUtils::Delay(0.05f, nullptr));
    EXPECT_NO_THROW(RunFrames(10));
    // The error does not leave the app's frame loop, and a count of 0 shows that the failed
    // routine was removed, not left to run again.
    EXPECT_EQ(App().RoutineCount(), 0u);
}

TEST_F(UtilTest, TextWriterShowsAOneLetterTagWholeInOneStep)
{
    engine::SceneObject& o = engine::SceneObject::Create("writer");
    engine::Text& text = o.AddComponent<engine::Text>();
    TextWriter& writer = o.AddComponent<TextWriter>();
    bool finished = false;
    writer.SetText("a<b>word</b>c", [&] { finished = true; });
    EXPECT_EQ(text.GetText(), "a");
    // Waiting for the text to change, not for a number of frames, keeps the test independent of
    // the typing speed. The next change must bring both tags and the word between them together.
    RunUntil([&] { return text.GetText() != "a"; });
    EXPECT_EQ(text.GetText(), "a<b>word</b>");
    RunUntil([&] { return text.GetText() != "a<b>word</b>"; });
    EXPECT_EQ(text.GetText(), "a<b>word</b>c");
    RunUntil([&] { return finished; });
    EXPECT_TRUE(finished);

    writer.SetText("no tags here");
    writer.FinishMessage();
    EXPECT_EQ(text.GetText(), "no tags here");
    text.SetSupportRichText(false);
    writer.SetText("<b>x</b>");
    EXPECT_EQ(text.GetText(), "<") << "without rich text a tag is typed letter by letter";
}

TEST_F(UtilTest, NumbersUseTheCulturesSeparators)
{
    engine::Culture::Set(",", ".");
    EXPECT_EQ(NumberFormat::Format(int64_t(12500), "#,##0"), "12,500");
    EXPECT_EQ(NumberFormat::Format(int64_t(1234567), "n0"), "1,234,567");
    EXPECT_EQ(NumberFormat::Format(int64_t(-1200), "#,##0"), "-1,200");
    EXPECT_EQ(NumberFormat::Format(int64_t(999), "#,##0"), "999");
    EXPECT_EQ(NumberFormat::Format(2.5, "0.00"), "2.50");
    EXPECT_EQ(NumberFormat::General(1.5f), "1.5");
    // The float nearest to 0.1 is slightly off; General must give the short form, not the extra
    // digits it would show as a double.
    EXPECT_EQ(NumberFormat::General(0.1f), "0.1");
    EXPECT_EQ(NumberFormat::Compose("${0}", "12,500"), "$12,500");
    engine::Culture::Set(".", ",");
    EXPECT_EQ(NumberFormat::Format(int64_t(1234567), "#,##0"), "1.234.567");
    EXPECT_EQ(NumberFormat::General(1.5f), "1,5");
    // The separators are shared by the whole process, so the swapped pair must not stay set for
    // tests that run later.
    engine::Culture::Set(",", ".");
}

TEST_F(UtilTest, ASpriteBlendsItsColourAndItsMaterialFadesToTheEnd)
{
    auto& object = engine::SceneObject::Create("sprite");
    auto& sprite = object.AddComponent<engine::SpriteRenderer>();
    // The green of 0.5 is compared again after the alpha fade, which works on the material's
    // colour, while LerpSpriteColour changes the sprite's own.
    sprite.SetSharedMaterial(std::make_shared<engine::Material>("shared", engine::Color(1, 0.5f, 0, 1)));
    int called = 0;
    RoutineOwner().StartRoutine(RoutineUtils::LerpSpriteColour(sprite, engine::Color(0, 0, 0, 1), engine::Color(1, 1, 1, 1),
                                                              0.5f, std::nullopt, [&] { ++called; }, true));
    RunFrames(10);
    EXPECT_GT(sprite.GetColor().r, 0.0f);
    EXPECT_LT(sprite.GetColor().r, 1.0f);
    EXPECT_EQ(called, 0);
    RunFrames(30);
    EXPECT_EQ(sprite.GetColor(), engine::Color(1, 1, 1, 1));
    EXPECT_EQ(called, 1);

    RoutineOwner().StartRoutine(RoutineUtils::LerpAlpha(sprite, 1.0f, 0.0f, 0.5f, std::nullopt, [&] { ++called; }, true));
    RunFrames(40);
    EXPECT_EQ(called, 2);
    EXPECT_FLOAT_EQ(sprite.GetSharedMaterial()->MainColor().a, 0.0f);
    EXPECT_FLOAT_EQ(sprite.GetSharedMaterial()->MainColor().g, 0.5f) << "only the alpha fades";
}
