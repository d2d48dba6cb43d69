#pragma once

#include <cstddef>
#include <functional>
#include <list>
#include <optional>
#include <unordered_map>

namespace tolvo {

// A least-recently-used cache bounded both in entries and in the total of the costs given with
// them; the oldest entries go first when either bound is passed. A key that is not equal to
// itself (a value holding a NaN) can never be found again, so it is not stored.
template <class Key, class Value, class Hash = std::hash<Key>, class Equal = std::equal_to<Key>>
class CostLimitedCache {
public:
    CostLimitedCache(std::size_t countLimit, std::size_t totalCostLimit)
        : m_countLimit(countLimit)
        , m_totalCostLimit(totalCostLimit)
    {
    }
    CostLimitedCache(const CostLimitedCache&) = delete;
    CostLimitedCache& operator=(const CostLimitedCache&) = delete;

    std::optional<Value> value(const Key& key)
    {
        const auto found = m_index.find(std::cref(key));
        if (found == m_index.end())
            return std::nullopt;
        m_entries.splice(m_entries.begin(), m_entries, found->second);
        return found->second->value;
    }

    void insert(const Key& key, Value value, std::size_t cost)
    {
        if (!Equal()(key, key))
            return;
        if (const auto found = m_index.find(std::cref(key)); found != m_index.end()) {
            m_totalCost -= found->second->cost;
            m_entries.erase(found->second);
            m_index.erase(found);
        }
        m_entries.push_front({ key, std::move(value), cost });
        m_index.emplace(std::cref(m_entries.front().key), m_entries.begin());
        m_totalCost += cost;
        while (!m_entries.empty() && (m_entries.size() > m_countLimit || m_totalCost > m_totalCostLimit)) {
            m_totalCost -= m_entries.back().cost;
            m_index.erase(std::cref(m_entries.back().key));
            m_entries.pop_back();
        }
    }

    void removeAll()
    {
        m_index.clear();
        m_entries.clear();
        m_totalCost = 0;
    }

    std::size_t count() const { return m_entries.size(); }
    std::size_t totalCost() const { return m_totalCost; }

private:
    struct Entry {
        Key key;
        Value value;
        std::size_t cost;
    };
    using KeyRef = std::reference_wrapper<const Key>;
    struct RefHash {
        std::size_t operator()(KeyRef key) const { return Hash()(key.get()); }
    };
    struct RefEqual {
        bool operator()(KeyRef a, KeyRef b) const { return Equal()(a.get(), b.get()); }
    };

    std::size_t m_countLimit;
    std::size_t m_totalCostLimit;
    std::size_t m_totalCost = 0;
    std::list<Entry> m_entries; // most recently used first
    std::unordered_map<KeyRef, typename std::list<Entry>::iterator, RefHash, RefEqual> m_index;
};

} // namespace tolvo
