// Generic lists and buffers of the shared utility library: small containers
// that own copies of the texts put in them, grow by whole nodes or blocks and
// never move a stored item. None of them may be copied.
#ifndef QX_FRAME_UTIL_LISTS_H
#define QX_FRAME_UTIL_LISTS_H

#include "frame/util/printf_format.h"

#include <cstdint>

// A linked list of texts (path parts, directory entries, words).
struct Generic_String_List {
    struct node {
        char *text;  // owned copy; none for an item without text
        node *next;
    };
    uint32_t count;
    node *head;
    node *tail;

    Generic_String_List();
    // Every run of characters 33 to 126 of the text becomes an item.
    explicit Generic_String_List(const char *text);
    ~Generic_String_List();
    Generic_String_List(const Generic_String_List &) = delete;
    Generic_String_List &operator=(const Generic_String_List &) = delete;

    uint32_t getCount() const { return count; }
    const char *getItem(uint32_t index) const;      // still owned by the list; none out of range
    int indexOf(const char *text) const;            // first equal item, -1 when none
    int addTo(const char *text);                    // appends a copy; 1, or 0 without memory
    int addToFront(const char *text);               // puts a copy in front; 1 or 0
    int setItem(uint32_t index, const char *text);  // 1, or 0 out of range
    int removeFirst();                              // 1, or 0 when empty
    int removeLast();
    void clear();
    // The items with the separator between them; none for an empty list.
    // Slot results: each join keeps its result until it is called again.
    const char *join(const char *separator) const;
    const char *joinQuoted(const char *separator) const;       // each item in double quotes
    const char *joinCommandLine(const char *separator) const;  // items holding a blank quoted
    void sort(int ascending);                                  // by byte values; descending when 0
    void sortByNumber(int descending);                         // by integer value; ascending when 0
    void print() const;
};

// A blocked table of texts, 1000 slots a block.
struct Generic_Char_Big_Buffer {
    enum { BLOCK_SIZE = 1000 };
    struct block {
        char *slots[BLOCK_SIZE];
        block *next;
    };
    uint32_t count;
    block *first;
    block *last;

    Generic_Char_Big_Buffer();
    ~Generic_Char_Big_Buffer();
    Generic_Char_Big_Buffer(const Generic_Char_Big_Buffer &) = delete;
    Generic_Char_Big_Buffer &operator=(const Generic_Char_Big_Buffer &) = delete;

    uint32_t getCount() const { return count; }
    const char *getItem(uint32_t index) const;
    int addTo(const char *text);                    // 1, or 0 for an absent text or no memory
    int setItem(uint32_t index, const char *text);  // 1 or 0
    int removeLast();
    void clear();
    void sort(int ascending);
    // Compares at most n leading characters of each pair (see the .cpp).
    void sortLeading(int n, int ascending);
    void print() const;
};

// A small blocked set of unique texts, 20 slots a block; a removed text
// leaves an empty slot that the next addition fills.
struct Generic_Char_List {
    enum { BLOCK_SIZE = 20 };
    struct block {
        char *slots[BLOCK_SIZE];
        block *next;
    };
    int32_t count;
    block *first;

    Generic_Char_List();
    ~Generic_Char_List();
    Generic_Char_List(const Generic_Char_List &) = delete;
    Generic_Char_List &operator=(const Generic_Char_List &) = delete;

    int addTo(const char *text);  // 0 for an absent text or one held already
    int contains(const char *text) const;
    const char *getItem(int n) const;     // n-th text held, empty slots not counted
    int indexOf(const char *text) const;  // slot position (empty slots counted), -1
    int remove(const char *text);         // 1, or 0 when not found
    int clear();                          // 0 when already empty, else 1
    int getCount() const { return count; }
    void print() const;
};

// A blocked set of unique unsigned values, 1000 a block, with its least and
// greatest value so that most negative membership tests need no search.
struct Generic_UInt_List {
    enum { BLOCK_SIZE = 1000 };
    struct block {
        uint32_t values[BLOCK_SIZE];
        block *next;
        uint32_t used;
    };
    uint32_t max;
    uint32_t min;
    uint32_t count;
    block *first;
    block *last;

    Generic_UInt_List();
    ~Generic_UInt_List();
    Generic_UInt_List(const Generic_UInt_List &) = delete;
    Generic_UInt_List &operator=(const Generic_UInt_List &) = delete;

    int addTo(uint32_t value);  // 1, or 0 when held already or no memory
    int contains(uint32_t value) const;
    uint32_t getItem(uint32_t index) const;  // 0 when index is not below count
    int indexOf(uint32_t value) const;       // block * 1000 + slot, -1 when absent
    // Removing from a block that is not the last moves that block's other
    // values to the end of the list.
    int remove(uint32_t value);
    uint32_t getCount() const { return count; }
    uint32_t getMin() const { return min; }
    uint32_t getMax() const { return max; }
    void print() const;

private:
    int append(uint32_t value);
};

// An owned text.
struct Generic_String {
    char *data;    // none when empty
    int32_t size;  // length + 1; 0 when empty

    Generic_String();
    explicit Generic_String(const char *text);
    ~Generic_String();
    Generic_String(const Generic_String &) = delete;
    Generic_String &operator=(const Generic_String &) = delete;

    void assign(const Generic_String &other);
    void assign(const char *text);  // an absent text empties the string
    // printf-style; at most 255 characters are kept.
    void assignFormatted(const char *format, ...) QX_PRINTF(2, 3);
    void append(const char *text);
    void appendNumber(int number);
    int compare(const Generic_String &other) const;  // -1 either absent, 0 equal, 1 not
    int length() const;
    int isEmpty() const;
    void toLower();
    int truncate(int n);  // keeps n characters; -1 when n >= size
    const char *text() const { return data; }
    // The working directory followed by '/'; 1, or 0 when it cannot be read.
    int assignCurrentDirectory();
};

// Filling a Generic_String_List by splitting a text. Characters outside 32 to
// 126 are skipped (left out of the parts) where noted.
// Clears the list; blanks separate; a double-quoted stretch is one word (the
// quotes stay); characters outside 32..126 skipped; no empty parts.
void util_split_words(const char *text, Generic_String_List *list);
// Clears the list; the separator divides; skipped characters; no empty parts.
void util_split_string(const char *text, Generic_String_List *list, char separator);
// As util_split_string, keeping an empty item for a separator at the start or
// after another separator (none after a final separator).
void util_split_string_keep_empty(const char *text, Generic_String_List *list, char separator);
// Clears the list; newlines divide; every other character kept; no empty parts.
void util_split_lines(const char *text, Generic_String_List *list);
// Appends (no clear); empty items also for a final separator or an empty text.
void util_append_fields(const char *text, Generic_String_List *list, char separator);
// As util_append_fields, keeping every character.
void util_append_all_fields(const char *text, Generic_String_List *list, char separator);
// Clears the list; '\' and '/' divide; skipped characters; no empty parts.
void util_split_path(const char *text, Generic_String_List *list);

#endif
