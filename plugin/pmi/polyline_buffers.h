// The two containers that carry stroked polylines out of the tessellation
// frames: a list of signed 16-bit point indexes and a list of floats kept in
// fixed-size blocks. Programs that load the plug-in build them with their
// own copy of this header, so the member order and types below are the
// layout both sides agree on and must not change.
#ifndef QX_PLUGIN_PMI_POLYLINE_BUFFERS_H
#define QX_PLUGIN_PMI_POLYLINE_BUFFERS_H

#include <cstdint>

// The largest value a point index can hold; the index list refuses more
// values than that, so that neither its count nor a point number wraps.
enum { SHORT_BUFFER_MAX_COUNT = 32767 };

class Generic_Short_Buffer {
public:
    struct node {
        int16_t value;
        node *next;  // null at the tail
    };

    Generic_Short_Buffer();
    ~Generic_Short_Buffer();
    // A copy would share the nodes and free them twice.
    Generic_Short_Buffer(const Generic_Short_Buffer &) = delete;
    Generic_Short_Buffer &operator=(const Generic_Short_Buffer &) = delete;

    // 1 appended (or put in front); 0 without memory or when the list holds
    // SHORT_BUFFER_MAX_COUNT values already (with a message), nothing changed.
    int addTo(int16_t value);
    int addToFront(int16_t value);
    // Value number index (0-based), -1 when index is not below the count.
    int16_t getItem(uint32_t index) const;
    uint16_t getCount() const { return count; }
    int removeFirst();  // 1, or 0 when empty
    int removeLast();   // 1, or 0 when empty
    int countOf(int16_t value) const;
    int clear();  // always 0
    // Every value on its own line: "%d  ", or " *0 " for 0.
    void print() const;

    uint16_t count;
    node *head;
    node *tail;
};

class Generic_Float_Buffer {
public:
    // One block of blockSize floats, each -1.0 until it is stored.
    class ListBlock {
    public:
        explicit ListBlock(uint32_t slots);
        ~ListBlock();
        ListBlock(const ListBlock &) = delete;
        ListBlock &operator=(const ListBlock &) = delete;
        void setFull(int value) { full = value; }
        int isFull() const { return full; }

        float *values;  // null when the array could not be made
        ListBlock *next;
        int32_t full;  // set only when a value found no free slot in this, the last, block
    };

    Generic_Float_Buffer();
    explicit Generic_Float_Buffer(uint32_t size);
    // blockSize 1000, then addFromString(text).
    explicit Generic_Float_Buffer(const char *text);
    ~Generic_Float_Buffer();
    Generic_Float_Buffer(const Generic_Float_Buffer &) = delete;
    Generic_Float_Buffer &operator=(const Generic_Float_Buffer &) = delete;

    // One empty block as the head: 0, or -1 without memory (head null).
    int newFirstBlock();
    // Stores the value after the last one: 1, or 0 without memory.
    int addTo(float value);
    // Value number index, -1.0 when index is not below the count.
    float getItem(uint32_t index) const;
    uint32_t getCount() const { return count; }
    // 0 when empty (nothing changes); else 1 with one fresh block left.
    int clear();
    // A new heap array (free with free()) of the count values; null when empty.
    float *toArray() const;
    // addTo with the atof value of every comma-separated item of the text.
    void addFromString(const char *text);
    void print() const;

    uint32_t count;
    uint32_t blockSize;
    ListBlock *head;
};

#endif
