// Inside the kernel stand-in: the undo log of roll-back marks. While a mark
// is live, every table of the session (and of the modelling side) writes
// down what an entry was before its first change after the latest mark, as
// an action that puts it back; going back to a mark runs the actions of the
// marks after it, newest first. A mark so costs what changes after it, not
// what the session holds. Reading an entry through a const table writes
// nothing down; reaching it for change (operator[], at, find, begin, erase,
// emplace, insert, clear) does, once per entry and mark.
#ifndef QX_PLATFORM_KERNEL_STORE_KERNEL_UNDO_H
#define QX_PLATFORM_KERNEL_STORE_KERNEL_UNDO_H

#include <cstddef>
#include <deque>
#include <functional>
#include <unordered_set>
#include <utility>
#include <vector>

namespace kernel {

// The changes written down since one mark, up to the next.
struct UndoSegment {
    std::vector<std::function<void()>> undo;
    size_t tags_at_start = 0;  // the size of the tag table at the mark
};

struct UndoLog {
    std::deque<UndoSegment> segments;  // one per live mark, oldest first
    // Changes at every new mark and roll-back, so that each table knows
    // which entries it has written down since the latest mark.
    unsigned long generation = 1;
};
UndoLog &undo_log();

inline bool undo_recording()
{
    return !undo_log().segments.empty();
}

// A map (std::map or std::unordered_map) whose entries write down their
// value before their first change after the latest mark.
template <class Map>
class UndoMap : public Map {
public:
    using key_type = typename Map::key_type;
    using mapped_type = typename Map::mapped_type;
    using value_type = typename Map::value_type;
    using iterator = typename Map::iterator;
    using const_iterator = typename Map::const_iterator;

    UndoMap() = default;
    UndoMap(const UndoMap &other) : Map(other) {}
    UndoMap &operator=(const UndoMap &other)
    {
        Map::operator=(other);
        seen_.clear();
        seen_generation_ = 0;
        return *this;
    }

    mapped_type &operator[](const key_type &k)
    {
        note(k);
        return Map::operator[](k);
    }
    mapped_type &at(const key_type &k)
    {
        note(k);
        return Map::at(k);
    }
    const mapped_type &at(const key_type &k) const { return Map::at(k); }
    iterator find(const key_type &k)
    {
        iterator it = Map::find(k);
        if (it != Map::end())
            note(k);
        return it;
    }
    const_iterator find(const key_type &k) const { return Map::find(k); }
    // Walking the table for change may change any entry.
    iterator begin()
    {
        note_all();
        return Map::begin();
    }
    const_iterator begin() const { return Map::begin(); }
    template <class... Args>
    std::pair<iterator, bool> emplace(Args &&...args)
    {
        value_type v(std::forward<Args>(args)...);
        note(v.first);
        return Map::emplace(std::move(v));
    }
    std::pair<iterator, bool> insert(const value_type &v)
    {
        note(v.first);
        return Map::insert(v);
    }
    size_t erase(const key_type &k)
    {
        note(k);
        return Map::erase(k);
    }
    iterator erase(const_iterator it)
    {
        note(it->first);
        return Map::erase(it);
    }
    iterator erase(iterator it)
    {
        note(it->first);
        return Map::erase(it);
    }
    void clear()
    {
        note_all();
        Map::clear();
    }

    // The keys whose entries a roll-back put back, since last taken.
    std::vector<key_type> take_undone()
    {
        std::vector<key_type> out;
        out.swap(undone_);
        return out;
    }

private:
    void note(const key_type &k)
    {
        if (!undo_recording())
            return;
        UndoLog &log = undo_log();
        if (seen_generation_ != log.generation) {
            seen_.clear();
            seen_generation_ = log.generation;
        }
        if (!seen_.insert(k).second)
            return;
        const_iterator it = Map::find(k);
        std::vector<std::function<void()>> &undo = log.segments.back().undo;
        if (it == Map::end())
            undo.emplace_back([this, k] {
                Map::erase(k);
                undone_.push_back(k);
            });
        else
            undo.emplace_back([this, k, old = it->second] {
                Map::insert_or_assign(k, old);
                undone_.push_back(k);
            });
    }
    void note_all()
    {
        if (!undo_recording())
            return;
        for (const_iterator it = Map::cbegin(); it != Map::cend(); ++it)
            note(it->first);
    }

    std::unordered_set<key_type> seen_;
    unsigned long seen_generation_ = 0;
    std::vector<key_type> undone_;
};

// The tag table: one entry per tag ever given. An entry given after the
// latest mark needs nothing written down (going back kills it); an older
// one is written down before its first change.
template <class Entry>
class TagTable {
public:
    TagTable() : entries_(1) {}  // tag 0 names nothing
    TagTable(const TagTable &other) : entries_(other.entries_) {}
    TagTable &operator=(const TagTable &other)
    {
        entries_ = other.entries_;
        seen_.clear();
        seen_generation_ = 0;
        return *this;
    }

    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    const Entry &operator[](size_t i) const { return entries_[i]; }
    const Entry &at(size_t i) const { return entries_.at(i); }
    Entry &operator[](size_t i)
    {
        note(i);
        return entries_[i];
    }
    Entry &at(size_t i)
    {
        note(i);
        return entries_.at(i);
    }
    void push_back(const Entry &e) { entries_.push_back(e); }
    typename std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
    typename std::vector<Entry>::const_iterator end() const { return entries_.end(); }

    // Going back over one segment: the tags given in it die (they are never
    // given again), then the older entries it changed are put back.
    void kill_from(size_t first)
    {
        for (size_t i = first; i < entries_.size(); i++)
            entries_[i] = Entry();
    }
    void put_back(size_t i, const Entry &e) { entries_[i] = e; }

private:
    void note(size_t i)
    {
        if (!undo_recording())
            return;
        UndoLog &log = undo_log();
        if (i >= entries_.size() || i >= log.segments.back().tags_at_start)
            return;
        if (seen_generation_ != log.generation) {
            seen_.clear();
            seen_generation_ = log.generation;
        }
        if (!seen_.insert(i).second)
            return;
        log.segments.back().undo.emplace_back([this, i, old = entries_[i]] { put_back(i, old); });
    }

    std::vector<Entry> entries_;
    std::unordered_set<size_t> seen_;
    unsigned long seen_generation_ = 0;
};

}  // namespace kernel

#endif
