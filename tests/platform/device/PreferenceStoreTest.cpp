// Behaviour every preference store shares, run over the memory store and the SQLite store; the
// SQLite store is also checked after closing and reopening its file.
#include "Numbered.h"
#include "platform/device/MemoryPreferenceStore.h"
#include "platform/device/SqlitePreferenceStore.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <thread>
#include <vector>

namespace th {
namespace {

// Gives the memory store the same small interface as the SQLite backend, so one fixture can drive
// either.
struct MemoryBackend {
    std::unique_ptr<MemoryPreferenceStore> Store = std::make_unique<MemoryPreferenceStore>();
    IPreferenceStore& Get() { return *Store; }
    // Nothing is kept outside the process, so there is nothing to reopen; the second round of
    // checks simply reads the same store again.
    void Reopen() {}
};

// Dir is declared before Store, so it is created first and destroyed last: the database is closed
// before its folder goes away.
struct SqliteBackend {
    test::TempDir Dir;
    std::unique_ptr<SqlitePreferenceStore> Store =
        std::make_unique<SqlitePreferenceStore>(Dir / "prefs.sqlite3");
    IPreferenceStore& Get() { return *Store; }
    void Reopen() {
        // Closes the old store first. Assignment alone would build the new one while the old still
        // had the file open, and the check would not show that the data survives a close.
        Store.reset();
        Store = std::make_unique<SqlitePreferenceStore>(Dir / "prefs.sqlite3");
        // Both flags matter: the store must be using the file, and it must not have replaced it as
        // damaged, or later reads would be testing something else.
        EXPECT_TRUE(Store->IsPersistent());
        EXPECT_FALSE(Store->WasRecovered());
    }
};

// Runs the shared tests on backend B. The base class depends on a template parameter, so the tests
// reach its members through this->.
template <class B> class PreferenceStoreTest : public ::testing::Test {
protected:
    B m_Backend;
    IPreferenceStore& Store() { return m_Backend.Get(); }
    // Runs the checks on the live store, then again on a reopened one.
    template <class F> void CheckNowAndAfterReopen(F i_Check) {
        {
            // The block ends this trace before the reopen, so a failure message names only the
            // round it belongs to.
            SCOPED_TRACE("live");
            i_Check(Store());
        }
        // For SQLite this destroys the store, so a reference taken earlier dangles afterwards.
        // Tests that go on must call Store() again, as the next check does.
        m_Backend.Reopen();
        SCOPED_TRACE("after reopen");
        i_Check(Store());
    }
};

using Backends = ::testing::Types<MemoryBackend, SqliteBackend>;
// Each TYPED_TEST below runs once for every type in Backends.
TYPED_TEST_SUITE(PreferenceStoreTest, Backends);

// The numeric values 0, 1 and 2 are also used to build key names in the replacement test.
enum class eKind { Int, Float, String };

// A failed ASSERT returns from this helper only; the calling test carries on with the failure
// recorded.
void SetAs(IPreferenceStore& i_Store, eKind i_Kind, const std::string& i_Key) {
    switch (i_Kind) {
        case eKind::Int: ASSERT_TRUE(i_Store.SetInt(i_Key, 42)); break;
        case eKind::Float: ASSERT_TRUE(i_Store.SetFloat(i_Key, 2.5f)); break;
        case eKind::String: ASSERT_TRUE(i_Store.SetString(i_Key, "text")); break;
    }
}

// Reads the key as each kind with sentinel defaults: only the stored kind answers its value.
void ExpectOnlyKind(IPreferenceStore& i_Store, eKind i_Kind, const std::string& i_Key) {
    // The sentinels differ from the stored values and from the built-in defaults, so a conversion
    // between kinds would show: an Int 42 read as a float must give -7.5, not 42.
    EXPECT_EQ(i_Store.GetInt(i_Key, -7), i_Kind == eKind::Int ? 42 : -7);
    EXPECT_EQ(i_Store.GetFloat(i_Key, -7.5f), i_Kind == eKind::Float ? 2.5f : -7.5f);
    EXPECT_EQ(i_Store.GetString(i_Key, "dflt"), i_Kind == eKind::String ? "text" : "dflt");
    EXPECT_TRUE(i_Store.HasKey(i_Key));
}

TYPED_TEST(PreferenceStoreTest, AbsentKeyReadsDefaultOfEachKind) {
    IPreferenceStore& store = this->Store();
    EXPECT_FALSE(store.HasKey("missing"));
    EXPECT_EQ(store.GetInt("missing"), 0);
    EXPECT_EQ(store.GetInt("missing", 5), 5);
    EXPECT_EQ(store.GetFloat("missing"), 0.0f);
    EXPECT_EQ(store.GetFloat("missing", 1.5f), 1.5f);
    EXPECT_EQ(store.GetString("missing"), "");
    EXPECT_EQ(store.GetString("missing", "x"), "x");
}

TYPED_TEST(PreferenceStoreTest, KeyHoldsOneKindAndAnotherKindReplacesIt) {
    const std::vector<eKind> kinds{eKind::Int, eKind::Float, eKind::String};
    // Every (first kind, second kind) pair on its own key: the second write wins, the first is gone.
    for (eKind first : kinds)
        for (eKind second : kinds) {
            // Two digits, first kind then second: Float replaced by String gives k12. No two of
            // the nine pairs share a key.
            const std::string key = test::Numbered("k", int(first) * 10 + int(second));
            SetAs(this->Store(), first, key);
            SetAs(this->Store(), second, key);
        }
    this->CheckNowAndAfterReopen([&](IPreferenceStore& i_Store) {
        for (eKind first : kinds)
            for (eKind second : kinds) {
                const std::string key = test::Numbered("k", int(first) * 10 + int(second));
                SCOPED_TRACE(key);
                ExpectOnlyKind(i_Store, second, key);
            }
    });
}

TYPED_TEST(PreferenceStoreTest, ValuesKeepTheirExactBits) {
    IPreferenceStore& store = this->Store();
    ASSERT_TRUE(store.SetInt("min", std::numeric_limits<int32_t>::min()));
    ASSERT_TRUE(store.SetInt("max", std::numeric_limits<int32_t>::max()));
    ASSERT_TRUE(store.SetInt("bool", 1));
    ASSERT_TRUE(store.SetFloat("third", 1.0f / 3.0f));
    // The smallest positive float; a store that rounded it or passed it through short decimal text
    // would return something else.
    ASSERT_TRUE(store.SetFloat("tiny", std::numeric_limits<float>::denorm_min()));
    ASSERT_TRUE(store.SetFloat("inf", -std::numeric_limits<float>::infinity()));
    ASSERT_TRUE(store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN()));
    ASSERT_TRUE(store.SetString("empty", ""));
    // Four bytes with a NUL in the middle and a last byte that is not valid UTF-8. The explicit
    // length matters here and in the check, as a plain literal would stop after "a".
    ASSERT_TRUE(store.SetString("binary", std::string_view("a\0b\xff", 4)));
    ASSERT_TRUE(store.SetString("long", std::string(100000, 'z')));
    this->CheckNowAndAfterReopen([](IPreferenceStore& i_Store) {
        EXPECT_EQ(i_Store.GetInt("min"), std::numeric_limits<int32_t>::min());
        EXPECT_EQ(i_Store.GetInt("max"), std::numeric_limits<int32_t>::max());
        EXPECT_EQ(i_Store.GetInt("bool"), 1);
        EXPECT_EQ(i_Store.GetFloat("third"), 1.0f / 3.0f);
        EXPECT_EQ(i_Store.GetFloat("tiny"), std::numeric_limits<float>::denorm_min());
        EXPECT_EQ(i_Store.GetFloat("inf"), -std::numeric_limits<float>::infinity());
        // NaN never equals itself, so it needs isnan. The default of 0 makes a missing key fail
        // too.
        EXPECT_TRUE(std::isnan(i_Store.GetFloat("nan", 0.0f)));
        EXPECT_TRUE(i_Store.HasKey("empty"));
        // The non-empty default tells a stored empty string from an absent key.
        EXPECT_EQ(i_Store.GetString("empty", "dflt"), "");
        EXPECT_EQ(i_Store.GetString("binary"), std::string("a\0b\xff", 4));
        EXPECT_EQ(i_Store.GetString("long"), std::string(100000, 'z'));
    });
}

TYPED_TEST(PreferenceStoreTest, KeysAreStoredLiterally) {
    // Keys come from outside: quotes, SQL text, unicode, an empty key and an embedded NUL are all
    // just keys, each its own.
    const std::vector<std::string> keys{"",
                                        "plain",
                                        "Plain",
                                        "уровень-🎮",
                                        "it's \"quoted\"",
                                        "'); DROP TABLE prefs; --",
                                        "x' OR '1'='1",
                                        "%_*",
                                        std::string("nul\0inside", 10),
                                        std::string("nul", 3)};
    // Each key gets its own value, index plus 100, so a mix-up between keys is visible. If keys
    // were cut at a NUL, the last write would land on the key before it, which would then read 109
    // instead of 108.
    for (size_t i = 0; i < keys.size(); ++i)
        ASSERT_TRUE(this->Store().SetInt(keys[i], static_cast<int32_t>(i) + 100));
    this->CheckNowAndAfterReopen([&](IPreferenceStore& i_Store) {
        for (size_t i = 0; i < keys.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(i_Store.GetInt(keys[i], -1), static_cast<int32_t>(i) + 100);
        }
        // One stored key begins with x, but a prefix is not a match.
        EXPECT_FALSE(i_Store.HasKey("x"));
    });
}

TYPED_TEST(PreferenceStoreTest, DeleteKeyAndDeleteAll) {
    // Valid only until the first reopen below, which is why the later calls fetch the store anew.
    IPreferenceStore& store = this->Store();
    ASSERT_TRUE(store.SetInt("a", 1));
    ASSERT_TRUE(store.SetFloat("b", 2.0f));
    ASSERT_TRUE(store.SetString("c", "3"));
    EXPECT_TRUE(store.DeleteKey("a"));
    // Deleting a key that was never there counts as success.
    EXPECT_TRUE(store.DeleteKey("never-there"));
    this->CheckNowAndAfterReopen([](IPreferenceStore& i_Store) {
        EXPECT_FALSE(i_Store.HasKey("a"));
        EXPECT_EQ(i_Store.GetInt("a", 9), 9);
        EXPECT_TRUE(i_Store.HasKey("b"));
        EXPECT_TRUE(i_Store.HasKey("c"));
    });
    EXPECT_TRUE(this->Store().DeleteAll());
    // After the clear, the reopened store must be empty too, so the deletion has to reach the file
    // and not just the live object.
    this->CheckNowAndAfterReopen([](IPreferenceStore& i_Store) {
        for (const char* k : {"a", "b", "c"}) EXPECT_FALSE(i_Store.HasKey(k)) << k;
    });
    // The store is usable after a full clear.
    ASSERT_TRUE(this->Store().SetInt("a", 5));
    this->CheckNowAndAfterReopen([](IPreferenceStore& i_Store) { EXPECT_EQ(i_Store.GetInt("a"), 5); });
}

TYPED_TEST(PreferenceStoreTest, CallsFromSeveralThreadsAreSafe) {
    constexpr int k_Threads = 4;
    constexpr int k_Writes = 50;
    std::vector<std::thread> threads;
    // The lambda takes t by value, since the loop changes it while the threads run.
    for (int t = 0; t < k_Threads; ++t)
        threads.emplace_back([this, t] {
            for (int i = 0; i < k_Writes; ++i) {
                // For example t2-17 for thread 2, write 17. The thread number keeps the keys
                // apart, so no thread overwrites another's and all 200 can be checked afterwards.
                const std::string key = test::Numbered(test::Numbered("t", t, "-"), i);
                this->Store().SetInt(key, i);
                // The one key that all threads fight over.
                this->Store().SetString("shared", key);
                (void)this->Store().GetInt(key);
            }
        });
    // Every thread must be done before the checks, because reopening destroys the store they use.
    for (std::thread& t : threads) t.join();
    this->CheckNowAndAfterReopen([](IPreferenceStore& i_Store) {
        for (int t = 0; t < k_Threads; ++t)
            for (int i = 0; i < k_Writes; ++i)
                EXPECT_EQ(i_Store.GetInt(test::Numbered(test::Numbered("t", t, "-"), i), -1), i);
        // Which thread writes last is not fixed, so only the leading letter common to all
        // candidates is checked.
        EXPECT_EQ(i_Store.GetString("shared").substr(0, 1), "t");
    });
}

} // namespace
} // namespace th
