/*
 * Checks which entry LruCache evicts, what replacing a key does to the old value, and how a
 * capacity of zero behaves.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "frontend/sdl/LruCache.h"

namespace brickyard {
namespace {

TEST(LruCacheTest, DropsTheLeastRecentlyUsedEntryFirst) {
    LruCache<std::string, int> cache(3);
    cache.Insert("a", 1);
    cache.Insert("b", 2);
    cache.Insert("c", 3);
    ASSERT_NE(cache.Find("a"), nullptr);  // "b" is now the oldest
    // From oldest to newest the entries are b, c, a, so with room for three this insert pushes out
    // b.
    cache.Insert("d", 4);
    EXPECT_EQ(cache.Size(), 3u);
    EXPECT_EQ(cache.Find("b"), nullptr);
    EXPECT_EQ(*cache.Find("a"), 1);
    EXPECT_EQ(*cache.Find("c"), 3);
    EXPECT_EQ(*cache.Find("d"), 4);
}

TEST(LruCacheTest, ReplacingAKeyKeepsOneEntryAndReleasesTheOldValue) {
    LruCache<int, std::shared_ptr<int>> cache(2);
    auto first = std::make_shared<int>(1);
    std::weak_ptr<int> watch = first;
    // Moving the pointer in leaves the cache as its owner, so the weak pointer expires once the
    // cache drops the old value.
    cache.Insert(7, std::move(first));
    cache.Insert(7, std::make_shared<int>(2));
    EXPECT_EQ(cache.Size(), 1u);
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(**cache.Find(7), 2);
    cache.Clear();
    EXPECT_EQ(cache.Find(7), nullptr);
}

TEST(LruCacheTest, ACapacityOfZeroStillHoldsTheLatestEntry) {
    LruCache<int, int> cache(0);
    cache.Insert(1, 10);
    cache.Insert(2, 20);
    EXPECT_EQ(cache.Size(), 1u);
    EXPECT_EQ(*cache.Find(2), 20);
}

}  // namespace
}  // namespace brickyard
