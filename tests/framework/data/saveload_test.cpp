/*
 * Exercises the deferred save queue and the customizer that maps keyed elements to store entries.
 * A data object enqueues itself, and a pass of the manager calls SetData on what is queued; frames
 * run passes only after the clock has had its first time fetch, while tests that call
 * SetSaveDataAll run one directly. A pass writes to the store without flushing, whereas SavePrefs
 * and the customizer's Save flush as well. Queue, store and engine state are static, so the
 * fixture resets them before and after each test.
 */
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/Prefs.h"
#include "engine/routine/Routine.h"
#include "framework/data/GameData.h"
#include "framework/data/PrefsCustomizer.h"
#include "framework/data/PrefsKeyElement.h"
#include "framework/data/PrefsType.h"
#include "framework/data/SaveLoadManager.h"
#include "framework/shell/TimeManager.h"
#include "support/EngineTest.h"
#include "engine/core/Statics.h"

using engine::GameObject;
using Store = engine::Prefs;
using TQUL::Manager::SaveLoadManager;
using TQUL::Manager::TimeManager;
using TQUL::Utils::GameData;
using TQUL::Utils::PrefsCustomizer;
using TQUL::Utils::PrefsKeyElement;
using TQUL::Utils::PrefsType;

namespace {

// Saves one int under its key, and records the order saves happen in.
class Counter : public GameData {
public:
    // The journal is optional and not owned. When given, it must outlive the counter's last save,
    // and several counters can share one to record their order.
    Counter(std::string key, std::vector<std::string>* journal = nullptr) : _key(std::move(key)), _journal(journal) {}
    int value = 0;
    int saves = 0;
    bool failing = false;
    void SetData() override {
        // Thrown before the count and the write, so a failed attempt changes neither saves nor the
        // store.
        if (failing) throw std::runtime_error("disk on fire");
        ++saves;
        Store::SetInt(_key, value);
        if (_journal) _journal->push_back(_key);
    }
    void LoadData() override { value = Store::GetInt(_key); }

private:
    std::string _key;
    std::vector<std::string>* _journal;
};

// Stands for code that must wait until saving is ready: done stays false until the awaited
// initialization completes and the coroutine resumes.
class SaveWaiter : public engine::Behaviour {
public:
    bool done = false;
    void Start() override { StartCoroutine(Wait()); }
    engine::Routine Wait() {
        co_await SaveLoadManager::InitWaitAsync();
        done = true;
    }
};

class SaveLoadTest : public cstest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // A test that leaves an object queued or a key stored would otherwise change the counts
        // the next test sees.
        engine::Statics::ResetStatics();
        SaveLoadManager::ResetStatics();
        Store::ResetStatics();
    }
    void TearDown() override {
        SaveLoadManager::ResetStatics();
        Store::ResetStatics();
        engine::Statics::ResetStatics();
        EngineTest::TearDown();
    }

    // The common scene's pair: the clock and the save queue, clock not yet set.
    void AddManagers() {
        auto* go = GameObject::Create("Common");
        time = go->AddComponent<TimeManager>();
        saver = go->AddComponent<SaveLoadManager>();
    }
    // Managers up and the clock set, so the queue saves after every frame.
    void Ready() {
        AddManagers();
        // It has to be the start time: setting only the current time does not count as the first
        // fetch. The frame that follows lets the manager notice it and become initialized.
        time->SetStartTimeUnix(1700000000);
        Step();
        ASSERT_TRUE(saver->Initialized);
    }
    // Reads the static queue, so it works in tests that never create a manager.
    static size_t Queued() { return SaveLoadManager::SaveQueue().size(); }

    TimeManager* time = nullptr;
    SaveLoadManager* saver = nullptr;
};

// ---------------------------------------------------------------- the save queue

TEST_F(SaveLoadTest, QueueWaitsForTheFirstTimeFetch) {
    Counter c("coins");
    c.value = 5;
    // Queued before any manager exists. The queue is static, so the entry waits there until a
    // manager can process it.
    c.Enqueue();
    AddManagers();
    SaveWaiter* waiter = GameObject::Create("Waiter")->AddComponent<SaveWaiter>();
    Step(5);
    EXPECT_EQ(c.saves, 0) << "nothing is saved before the clock is set";
    EXPECT_TRUE(c.IsInput());
    EXPECT_FALSE(saver->Initialized);
    EXPECT_FALSE(waiter->done);

    time->SetCurrentTimeUnix(1700000000);
    Step(2);
    EXPECT_EQ(c.saves, 0) << "a resume hand-over is not the first time fetch";

    time->SetStartTimeUnix(1700000000);
    Step();
    // All of this happens within one frame: the manager initializes, the waiting coroutine
    // resumes, and the entry queued long before is written.
    EXPECT_TRUE(saver->Initialized);
    EXPECT_TRUE(waiter->done);
    EXPECT_EQ(c.saves, 1);
    EXPECT_FALSE(c.IsInput());
    EXPECT_EQ(Queued(), 0u);
    EXPECT_EQ(Store::GetInt("coins"), 5);
    EXPECT_TRUE(Store::HasPendingChanges()) << "the queue writes but never flushes";
}

// The manager depends on the clock component and does not start on its own. Without one, entries
// stay queued however many frames pass.
TEST_F(SaveLoadTest, WithoutATimeManagerTheQueueNeverSaves) {
    saver = GameObject::Create("Common")->AddComponent<SaveLoadManager>();
    Counter c("coins");
    c.Enqueue();
    Step(10);
    EXPECT_EQ(c.saves, 0);
    EXPECT_FALSE(saver->Initialized);
}

// IsInput guards against duplicates: it is set by the first Enqueue, makes the second one do
// nothing, and is cleared by the save, after which the object can be queued again.
TEST_F(SaveLoadTest, EnqueueTwiceBeforeAFrameSavesOnceAndCanQueueAgainLater) {
    Ready();
    Counter c("coins");
    c.Enqueue();
    c.Enqueue();
    EXPECT_EQ(Queued(), 1u);
    Step();
    EXPECT_EQ(c.saves, 1);
    EXPECT_FALSE(c.IsInput());
    Step();
    EXPECT_EQ(c.saves, 1) << "an empty queue saves nothing";
    c.value = 9;
    c.Enqueue();
    EXPECT_TRUE(c.IsInput());
    Step();
    EXPECT_EQ(c.saves, 2);
    EXPECT_EQ(Store::GetInt("coins"), 9);
}

TEST_F(SaveLoadTest, QueuedItemsAreSavedInInsertionOrder) {
    Ready();
    std::vector<std::string> journal;
    Counter a("a", &journal), b("b", &journal), c("c", &journal);
    // Queued as b, c, a, which is neither alphabetical nor the order of declaration, so only
    // insertion order can give the expected journal.
    b.Enqueue();
    c.Enqueue();
    a.Enqueue();
    Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"b", "c", "a"}));
}

TEST_F(SaveLoadTest, SavePrefsWritesAndFlushesAtOnceAndLeavesTheQueue) {
    Ready();
    Counter c("coins");
    c.value = 3;
    c.Enqueue();
    c.SavePrefs();
    EXPECT_EQ(c.saves, 1);
    EXPECT_FALSE(c.IsInput());
    EXPECT_EQ(Queued(), 0u);
    EXPECT_FALSE(Store::HasPendingChanges());
    Step();
    EXPECT_EQ(c.saves, 1) << "not saved a second time at the end of the frame";
}

// IsInput and membership in the queue are separate things. SetSave clears the flag but leaves the
// entry, so the next pass writes the object once more and saves reaches 2; SavePrefs is the call
// that also removes the entry.
TEST_F(SaveLoadTest, SetSaveWritesWithoutLeavingTheQueue) {
    Ready();
    Counter c("coins");
    c.Enqueue();
    c.SetSave();
    EXPECT_EQ(c.saves, 1);
    EXPECT_FALSE(c.IsInput());
    EXPECT_EQ(Queued(), 1u) << "the queue drops its entries only after its own pass";
    Step();
    EXPECT_EQ(c.saves, 2);
    EXPECT_EQ(Queued(), 0u);
}

// Entries are dropped only after a complete pass. An exception part way keeps all of them,
// including those already written, so good is saved again in the retry and ends at 2 while bad
// ends at 1. SetData must therefore be repeatable.
TEST_F(SaveLoadTest, AFailingSaveKeepsTheWholeQueue) {
    Counter good("good"), bad("bad");
    good.Enqueue();
    bad.Enqueue();
    bad.failing = true;
    EXPECT_THROW(SaveLoadManager::SetSaveDataAll(), std::runtime_error);
    EXPECT_EQ(Queued(), 2u);
    EXPECT_EQ(good.saves, 1);
    bad.failing = false;
    SaveLoadManager::SetSaveDataAll();
    EXPECT_EQ(Queued(), 0u);
    EXPECT_EQ(good.saves, 2);
    EXPECT_EQ(bad.saves, 1);
}

// AddSaveData skips the IsInput check that Enqueue makes, so the same pointer can stand in the
// queue twice and is saved twice. Release reports whether it found an entry to remove.
TEST_F(SaveLoadTest, RawQueueAcceptsDuplicatesAndReleasesTheFirst) {
    Counter c("c");
    SaveLoadManager::AddSaveData(&c);
    SaveLoadManager::AddSaveData(&c);
    EXPECT_EQ(Queued(), 2u);
    SaveLoadManager::SetSaveDataAll();
    EXPECT_EQ(c.saves, 2);
    SaveLoadManager::AddSaveData(&c);
    EXPECT_TRUE(SaveLoadManager::Release(&c));
    EXPECT_FALSE(SaveLoadManager::Release(&c));
}

TEST_F(SaveLoadTest, ADestroyedObjectLeavesTheQueue) {
    Ready();
    auto c = std::make_unique<Counter>("gone");
    c->Enqueue();
    Counter stays("stays");
    stays.Enqueue();
    // The queue holds plain pointers, so an object has to take itself out when it is destroyed;
    // otherwise the next pass would call SetData on freed memory.
    c.reset();
    EXPECT_EQ(Queued(), 1u);
    Step();
    EXPECT_EQ(stays.saves, 1);
}

TEST_F(SaveLoadTest, AnObjectQueuedDuringAPassWaitsForTheNextOne) {
    // Declared ahead of chain, so it is destroyed after it and the pointer in next stays valid
    // throughout.
    Counter late("late");
    struct Chain : Counter {
        Counter* next = nullptr;
        Chain() : Counter("chain") {}
        void SetData() override {
            Counter::SetData();
            // Grows the queue while a pass is running over it. The new entry must neither be saved
            // in this pass nor be lost when the pass drops its own entries.
            next->Enqueue();
        }
    } chain;
    chain.next = &late;
    chain.Enqueue();
    SaveLoadManager::SetSaveDataAll();
    EXPECT_EQ(chain.saves, 1);
    EXPECT_EQ(late.saves, 0);
    EXPECT_TRUE(late.IsInput());
    EXPECT_EQ(Queued(), 1u);
    SaveLoadManager::SetSaveDataAll();
    EXPECT_EQ(late.saves, 1);
}

// The queue knows objects by address, so a copy is not in it. If the flag were copied along, the
// copy's own Enqueue would do nothing and its data would never be saved.
TEST_F(SaveLoadTest, ACopyIsNotQueued) {
    Counter c("c");
    c.Enqueue();
    Counter copy = c;
    EXPECT_FALSE(copy.IsInput());
    copy.Enqueue();
    EXPECT_EQ(Queued(), 2u);
}

// ---------------------------------------------------------------- PrefsCustomizer

TEST_F(SaveLoadTest, KeyElementsRoundAndClampWhenWritten) {
    struct Case {
        PrefsType type;
        float value, lo, hi;
        float stored; // read back as int for the integer kinds
    };
    // Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4, -3.5 gives -4. Only the range
    // kinds clamp, so 7.6 as Int is stored as 8 despite an upper bound of 1, while as IntRange
    // with an upper bound of 5 it becomes 5. 1e20 is held at the largest int instead of
    // overflowing.
    const Case cases[] = {
        {PrefsType::IntRange, 7.6f, 0.0f, 5.0f, 5.0f},
        {PrefsType::IntRange, 2.5f, 0.0f, 5.0f, 2.0f},
        {PrefsType::IntRange, 3.5f, 0.0f, 5.0f, 4.0f},
        {PrefsType::IntRange, -1.0f, 0.0f, 5.0f, 0.0f},
        {PrefsType::Int, 7.6f, 0.0f, 1.0f, 8.0f},
        {PrefsType::Int, 2.5f, 0.0f, 1.0f, 2.0f},
        {PrefsType::Int, -2.5f, 0.0f, 1.0f, -2.0f},
        {PrefsType::Int, -3.5f, 0.0f, 1.0f, -4.0f},
        {PrefsType::Int, 2.4999f, 0.0f, 1.0f, 2.0f},
        {PrefsType::Int, 1e20f, 0.0f, 1.0f, 2147483647.0f},
        {PrefsType::Float, 7.6f, 0.0f, 1.0f, 7.6f},
        {PrefsType::FloatRange, 7.6f, 0.0f, 5.0f, 5.0f},
        {PrefsType::FloatRange, 0.25f, 0.0f, 5.0f, 0.25f},
        {PrefsType::FloatRange, -9.0f, -2.0f, 5.0f, -2.0f},
    };
    for (const auto& c : cases) {
        PrefsKeyElement e;
        e.Key = "k";
        e.Type = c.type;
        e.NumericValue = c.value;
        e.RangeMin = c.lo;
        e.RangeMax = c.hi;
        e.SetValue();
        const bool isInt = c.type == PrefsType::Int || c.type == PrefsType::IntRange;
        Store::Type t{};
        // All cases write the same key, so this also shows that a Float entry replaces the Int one
        // left by the case before it.
        ASSERT_TRUE(Store::GetType("k", t));
        EXPECT_EQ(t, isInt ? Store::Type::Int : Store::Type::Float) << c.value;
        const float stored = isInt ? static_cast<float>(Store::GetInt("k")) : Store::GetFloat("k");
        EXPECT_EQ(stored, c.stored) << "value " << c.value << " in [" << c.lo << ", " << c.hi << "]";
    }
}

TEST_F(SaveLoadTest, CustomizerLoadsAndSavesEveryKeyedElement) {
    Store::SetInt("level", 12);
    Store::SetFloat("speed", 1.5f);
    Store::SetString("name", "Kai");
    PrefsCustomizer pc;
    pc.Elements.resize(5);
    pc.Elements[0].Key = "level";
    pc.Elements[0].Type = PrefsType::IntRange;
    pc.Elements[1].Key = "  \t"; // no key: skipped with a warning
    pc.Elements[1].Type = PrefsType::Int;
    pc.Elements[2].Key = "speed";
    pc.Elements[2].Type = PrefsType::Float;
    pc.Elements[3].Key = "name";
    pc.Elements[3].Type = PrefsType::String;
    pc.Elements[4].Key = "nickname";
    pc.Elements[4].Type = PrefsType::String;
    pc.Elements[4].StringValue = "stale";

    pc.Load();
    // Loading does not clamp: 12 comes through although the element's RangeMax is 1. The range
    // applies only when a value is written.
    EXPECT_EQ(pc.Elements[0].NumericValue, 12.0f);
    EXPECT_EQ(pc.Elements[1].NumericValue, 0.0f);
    EXPECT_EQ(pc.Elements[2].NumericValue, 1.5f);
    EXPECT_EQ(pc.Elements[3].StringValue, "Kai");
    EXPECT_FALSE(pc.Elements[4].StringValue.has_value()) << "an absent string key loads as none";
    EXPECT_TRUE(HasLog("warning: PrefsCustomizer: キーが未設定の項目があります。"));
    EXPECT_TRUE(HasLog("info: Prefs Loaded"));

    // Both Load and Save warn about the blank key, so the log is emptied to make the later check
    // prove Save's own warning.
    logs.clear();
    pc.Elements[0].NumericValue = 99.0f; // RangeMax stays 1
    pc.Elements[3].StringValue = "Rin";
    pc.Save();
    EXPECT_EQ(Store::GetInt("level"), 1);
    EXPECT_EQ(Store::GetString("name"), "Rin");
    // The fallback "x" would be returned for an absent key, so an empty result shows that the key
    // was really written.
    EXPECT_EQ(Store::GetString("nickname", "x"), "") << "none is written as the empty string";
    EXPECT_FALSE(Store::HasKey("  \t"));
    EXPECT_FALSE(Store::HasPendingChanges()) << "Save flushes";
    EXPECT_TRUE(HasLog("warning: PrefsCustomizer:"));
    EXPECT_TRUE(HasLog("info: Prefs Saved."));
}

// A type outside the known kinds is ignored in both directions without raising: nothing is written
// under the key, and loading leaves NumericValue at 4 although the store holds 3.
TEST_F(SaveLoadTest, ElementOfAnUnknownTypeDoesNothing) {
    PrefsKeyElement e;
    e.Key = "k";
    e.Type = static_cast<PrefsType>(9);
    e.NumericValue = 4.0f;
    e.SetValue();
    EXPECT_FALSE(Store::HasKey("k"));
    Store::SetInt("k", 3);
    e.LoadValue();
    EXPECT_EQ(e.NumericValue, 4.0f);
}

} // namespace
