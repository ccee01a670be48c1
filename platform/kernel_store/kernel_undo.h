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
#include <memory>
#include <new>
#include <stdexcept>
#include <type_traits>
#include <unordered_set>
#include <utility>
#include <vector>

namespace kernel {

// One thing to put back: what a table wrote down of one entry, run when the
// log goes back past its mark and released when its mark goes. The log
// holds one a change of an entry, tens of thousands a run, so the common
// ones (a tag's entry, a geometry record, an object or shape handle, an
// SP-curve) are held in place; larger old values (a body, a list, an
// attribute) go on the heap. Moved, never copied.
class UndoAction {
public:
    UndoAction() = default;
    template <class F,
              class = typename std::enable_if<!std::is_same<typename std::decay<F>::type, UndoAction>::value>::type>
    explicit UndoAction(F &&f)
    {
        using Fn = typename std::decay<F>::type;
        if constexpr (held_in_place<Fn>()) {
            new (room_) Fn(std::forward<F>(f));
            ops_ = &in_place_ops<Fn>;
        } else {
            new (room_) Fn *(new Fn(std::forward<F>(f)));
            ops_ = &on_heap_ops<Fn>;
        }
    }
    UndoAction(UndoAction &&other) noexcept { take(other); }
    UndoAction &operator=(UndoAction &&other) noexcept
    {
        if (this != &other) {
            reset();
            take(other);
        }
        return *this;
    }
    UndoAction(const UndoAction &) = delete;
    UndoAction &operator=(const UndoAction &) = delete;
    ~UndoAction() { reset(); }

    void operator()() { ops_->run(room_); }

private:
    static const size_t ROOM = 56;
    struct Ops {
        void (*run)(void *room);
        void (*move)(void *from, void *to);  // leaves `from` empty of its value
        void (*drop)(void *room);
    };
    template <class Fn>
    static constexpr bool held_in_place()
    {
        // What is held in place (integers, small records, the modelling
        // library's handles, shared pointers, vectors) moves without
        // throwing, whether or not its move says so.
        return sizeof(Fn) <= ROOM && alignof(Fn) <= alignof(void *);
    }
    template <class Fn>
    static void run_in_place(void *room)
    {
        (*static_cast<Fn *>(room))();
    }
    template <class Fn>
    static void move_in_place(void *from, void *to)
    {
        Fn *f = static_cast<Fn *>(from);
        new (to) Fn(std::move(*f));
        f->~Fn();
    }
    template <class Fn>
    static void drop_in_place(void *room)
    {
        static_cast<Fn *>(room)->~Fn();
    }
    template <class Fn>
    static void run_on_heap(void *room)
    {
        (**static_cast<Fn **>(room))();
    }
    template <class Fn>
    static void move_on_heap(void *from, void *to)
    {
        new (to) Fn *(*static_cast<Fn **>(from));
    }
    template <class Fn>
    static void drop_on_heap(void *room)
    {
        delete *static_cast<Fn **>(room);
    }
    template <class Fn>
    static constexpr Ops in_place_ops = {&run_in_place<Fn>, &move_in_place<Fn>, &drop_in_place<Fn>};
    template <class Fn>
    static constexpr Ops on_heap_ops = {&run_on_heap<Fn>, &move_on_heap<Fn>, &drop_on_heap<Fn>};

    void take(UndoAction &other) noexcept
    {
        ops_ = other.ops_;
        if (ops_ != nullptr) {
            ops_->move(other.room_, room_);
            other.ops_ = nullptr;
        }
    }
    void reset() noexcept
    {
        if (ops_ != nullptr) {
            ops_->drop(room_);
            ops_ = nullptr;
        }
    }

    alignas(void *) unsigned char room_[ROOM];
    const Ops *ops_ = nullptr;
};

// The changes written down since one mark, up to the next.
struct UndoSegment {
    std::vector<UndoAction> undo;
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

// The keys a table has written down since the latest mark: asked once per
// change of an entry, so it is the most asked thing of the log. Other keys
// than integers are kept in a hash set, emptied at each mark.
template <class Key, bool Integer = std::is_integral<Key>::value>
class NotedKeys {
public:
    void restart() { keys_.clear(); }
    // Whether the key is new since the last restart (it is now noted).
    bool add(const Key &k) { return keys_.insert(k).second; }

private:
    std::unordered_set<Key> keys_;
};

// Integer keys: an open table whose slots carry the round they were filled
// in. A restart begins a new round, so that a mark frees, clears and
// allocates nothing, and a key is noted without an allocation once the
// table has grown to the most keys of one round.
template <class Key>
class NotedKeys<Key, true> {
public:
    void restart()
    {
        round_++;
        count_ = 0;
    }
    bool add(Key k)
    {
        if (2 * (count_ + 1) > slots_.size())
            grow();
        const size_t mask = slots_.size() - 1;
        for (size_t i = first_slot(k, mask);; i = (i + 1) & mask) {
            Slot &s = slots_[i];
            if (s.round != round_) {
                s.round = round_;
                s.key = k;
                count_++;
                return true;
            }
            if (s.key == k)
                return false;
        }
    }

private:
    struct Slot {
        unsigned long round = 0;  // never a live round: the table starts empty
        Key key{};
    };
    static size_t first_slot(Key k, size_t mask)
    {
        unsigned long long h = static_cast<unsigned long long>(k) * 0x9E3779B97F4A7C15ull;
        return static_cast<size_t>(h ^ (h >> 32)) & mask;
    }
    void grow()
    {
        std::vector<Slot> old;
        old.swap(slots_);
        slots_.resize(old.empty() ? 16 : 2 * old.size());
        count_ = 0;
        for (const Slot &s : old)
            if (s.round == round_)
                add(s.key);
    }

    std::vector<Slot> slots_;
    size_t count_ = 0;  // keys of this round
    unsigned long round_ = 1;
};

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
        seen_.restart();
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
        // An absent key changes nothing, so nothing is written down: if it
        // is added later, that addition writes its removal down.
        if (Map::find(k) == Map::end())
            return 0;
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
        UndoLog &log = undo_log();
        if (log.segments.empty())
            return;  // no live mark
        if (seen_generation_ != log.generation) {
            seen_.restart();
            seen_generation_ = log.generation;
        }
        if (!seen_.add(k))
            return;
        const_iterator it = Map::find(k);
        std::vector<UndoAction> &undo = log.segments.back().undo;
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

    NotedKeys<key_type> seen_;
    unsigned long seen_generation_ = 0;
    std::vector<key_type> undone_;
};

// The tag table: one entry per tag ever given. An entry given after the
// latest mark needs nothing written down (going back kills it); an older
// one is written down before its first change. Tags are never given again,
// so a long session (a converter run of many solids, each body deleted once
// filed) would hold an entry for every tag it ever gave: the entries are
// kept in pages, and a page all of whose tags are dead is let go when the
// next page is begun (a dead tag reads as an empty entry). A page is never
// let go in the middle of a call that gives no new tag, so an entry reached
// before holds until the next tag is given, as with one array.
//
// An entry's cls says whether the tag lives: it is changed through set()
// (or a roll-back) only, so that each page knows how many of its tags live;
// the other fields may be changed through operator[] and at().
template <class Entry>
class TagTable {
public:
    TagTable() { push_back(Entry()); }  // tag 0 names nothing
    TagTable(const TagTable &other) { copy_from(other); }
    TagTable &operator=(const TagTable &other)
    {
        if (this != &other)
            copy_from(other);
        seen_.restart();
        seen_generation_ = 0;
        return *this;
    }

    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const Entry &operator[](size_t i) const { return get(i); }
    const Entry &at(size_t i) const
    {
        if (i >= size_)
            throw std::out_of_range("tag table");
        return (*this)[i];
    }
    Entry &operator[](size_t i)
    {
        note(i);
        return slot(i);
    }
    Entry &at(size_t i)
    {
        if (i >= size_)
            throw std::out_of_range("tag table");
        return (*this)[i];
    }
    // The entry of a tag, its liveness with it.
    void set(size_t i, const Entry &e)
    {
        note(i);
        put_back(i, e);
    }
    void push_back(const Entry &e)
    {
        if ((size_ & PAGE_MASK) == 0) {
            let_go_dead_pages();
            pages_.emplace_back(new Page());
        }
        size_++;
        put_back(size_ - 1, e);
    }

    // Going back over one segment: the tags given in it die (they are never
    // given again), then the older entries it changed are put back.
    void kill_from(size_t first)
    {
        for (size_t i = first; i < size_; i++)
            if (pages_[i >> PAGE_SHIFT])
                put_back(i, Entry());
    }
    void put_back(size_t i, const Entry &e)
    {
        const bool was = get(i).cls != 0, is = e.cls != 0;
        if (!was && !is && !pages_[i >> PAGE_SHIFT])
            return;  // dead on a page let go: it stays so
        Page &p = page_of(i);
        p.entries[i & PAGE_MASK] = e;
        p.live += (is ? 1 : 0) - (was ? 1 : 0);
        if (was && !is && p.live == 0)
            emptied_.push_back(i >> PAGE_SHIFT);
    }
    // The pages held (for tests of the table's memory).
    size_t pages_held() const
    {
        size_t n = 0;
        for (const std::unique_ptr<Page> &p : pages_)
            n += p ? 1 : 0;
        return n;
    }

private:
    static const size_t PAGE_SHIFT = 10;
    static const size_t PAGE_SIZE = size_t(1) << PAGE_SHIFT;
    static const size_t PAGE_MASK = PAGE_SIZE - 1;
    struct Page {
        Entry entries[PAGE_SIZE];
        size_t live = 0;  // entries whose cls is not 0
    };

    const Entry &get(size_t i) const
    {
        const Page *p = pages_[i >> PAGE_SHIFT].get();
        return p != nullptr ? p->entries[i & PAGE_MASK] : dead_;
    }
    Page &page_of(size_t i)
    {
        std::unique_ptr<Page> &p = pages_[i >> PAGE_SHIFT];
        if (!p)
            p.reset(new Page());
        return *p;
    }
    Entry &slot(size_t i) { return page_of(i).entries[i & PAGE_MASK]; }
    // The pages whose tags all died since the last new page, every tag of
    // them given: let go.
    void let_go_dead_pages()
    {
        for (size_t page : emptied_)
            if (pages_[page] && pages_[page]->live == 0 && (page + 1) * PAGE_SIZE <= size_)
                pages_[page].reset();
        emptied_.clear();
    }
    void copy_from(const TagTable &other)
    {
        pages_.clear();
        for (const std::unique_ptr<Page> &p : other.pages_)
            pages_.emplace_back(p ? new Page(*p) : nullptr);
        size_ = other.size_;
        emptied_ = other.emptied_;
    }
    void note(size_t i)
    {
        UndoLog &log = undo_log();
        if (log.segments.empty())
            return;  // no live mark
        if (i >= size_ || i >= log.segments.back().tags_at_start)
            return;
        if (seen_generation_ != log.generation) {
            seen_.restart();
            seen_generation_ = log.generation;
        }
        if (!seen_.add(i))
            return;
        log.segments.back().undo.emplace_back([this, i, old = get(i)] { put_back(i, old); });
    }

    std::vector<std::unique_ptr<Page>> pages_;
    size_t size_ = 0;
    std::vector<size_t> emptied_;  // pages whose last live tag died
    Entry dead_{};
    NotedKeys<size_t> seen_;
    unsigned long seen_generation_ = 0;
};

}  // namespace kernel

#endif
