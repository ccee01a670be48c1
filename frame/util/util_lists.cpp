// Generic lists and buffers.
#include "frame/util/util_lists.h"

#include "frame/util/util_text.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {
char *dup_text(const char *text)
{
    return text ? strdup(text) : nullptr;
}

// Replaces *slot by a copy of text; 1, or 0 without memory (slot unchanged).
int replace_text(char **slot, const char *text)
{
    char *copy = dup_text(text);
    if (text && !copy)
        return 0;
    free(*slot);
    *slot = copy;
    return 1;
}

// Byte order for sorts; an absent text sorts before every text.
int compare_texts(const char *a, const char *b)
{
    if (!a || !b)
        return (a != nullptr) - (b != nullptr);
    return strcmp(a, b);
}

// A new empty block linked behind tail (or as the first); none without
// memory, after the message when one is given.
template <typename B>
B *link_new_block(B **first, B *tail, const char *message)
{
    B *k = static_cast<B *>(calloc(1, sizeof(B)));
    if (!k) {
        if (message)
            printf("%s", message);
        return nullptr;
    }
    if (tail)
        tail->next = k;
    else
        *first = k;
    return k;
}

template <typename T>
void swap_values(T &a, T &b)
{
    T t = a;
    a = b;
    b = t;
}
}  // namespace

// ----------------------------------------------------- Generic_String_List

Generic_String_List::Generic_String_List() : count(0), head(nullptr), tail(nullptr) {}

Generic_String_List::Generic_String_List(const char *text) : Generic_String_List()
{
    for (const char *p = text; p && *p;) {
        if (*p < 33 || *p > 126) {
            p++;
            continue;
        }
        const char *start = p;
        while (*p >= 33 && *p <= 126)
            p++;
        std::string word(start, static_cast<size_t>(p - start));
        addTo(word.c_str());
    }
}

Generic_String_List::~Generic_String_List()
{
    clear();
}

const char *Generic_String_List::getItem(uint32_t index) const
{
    if (index >= count)
        return nullptr;
    node *n = head;
    for (uint32_t i = 0; i < index; i++)
        n = n->next;
    return n->text;
}

int Generic_String_List::indexOf(const char *text) const
{
    int i = 0;
    for (node *n = head; n; n = n->next, i++)
        if (text && n->text && strcmp(n->text, text) == 0)
            return i;
    return -1;
}

int Generic_String_List::addTo(const char *text)
{
    node *n = static_cast<node *>(malloc(sizeof(node)));
    if (!n)
        return 0;
    n->text = dup_text(text);
    n->next = nullptr;
    if (text && !n->text) {
        free(n);
        return 0;
    }
    if (tail)
        tail->next = n;
    else
        head = n;
    tail = n;
    count++;
    return 1;
}

int Generic_String_List::addToFront(const char *text)
{
    node *n = static_cast<node *>(malloc(sizeof(node)));
    if (!n)
        return 0;
    n->text = dup_text(text);
    if (text && !n->text) {
        free(n);
        return 0;
    }
    n->next = head;
    head = n;
    if (!tail)
        tail = n;
    count++;
    return 1;
}

int Generic_String_List::setItem(uint32_t index, const char *text)
{
    if (index >= count)
        return 0;
    node *n = head;
    for (uint32_t i = 0; i < index; i++)
        n = n->next;
    return replace_text(&n->text, text);
}

int Generic_String_List::removeFirst()
{
    if (!head)
        return 0;
    node *n = head;
    head = n->next;
    if (!head)
        tail = nullptr;
    free(n->text);
    free(n);
    count--;
    return 1;
}

int Generic_String_List::removeLast()
{
    if (!head)
        return 0;
    if (head == tail)
        return removeFirst();
    node *before = head;
    while (before->next != tail)
        before = before->next;
    free(tail->text);
    free(tail);
    tail = before;
    before->next = nullptr;
    count--;
    return 1;
}

void Generic_String_List::clear()
{
    while (removeFirst()) {
    }
}

namespace {
enum join_kind { JOIN_PLAIN, JOIN_QUOTED, JOIN_COMMAND_LINE };

const char *join_items(const Generic_String_List &list, const char *separator, join_kind kind, char **slot)
{
    util_slot_replace(slot, nullptr);
    if (!list.head)
        return nullptr;
    std::string out;
    bool first = true;
    for (Generic_String_List::node *n = list.head; n; n = n->next) {
        if (!n->text)
            continue;
        if (!first && separator)
            out += separator;
        first = false;
        bool quote = kind == JOIN_QUOTED || (kind == JOIN_COMMAND_LINE && strchr(n->text, ' '));
        if (quote)
            out += '"';
        out += n->text;
        if (quote)
            out += '"';
    }
    return util_slot_replace(slot, strdup(out.c_str()));
}
}  // namespace

const char *Generic_String_List::join(const char *separator) const
{
    static char *slot;
    return join_items(*this, separator, JOIN_PLAIN, &slot);
}

const char *Generic_String_List::joinQuoted(const char *separator) const
{
    static char *slot;
    return join_items(*this, separator, JOIN_QUOTED, &slot);
}

const char *Generic_String_List::joinCommandLine(const char *separator) const
{
    static char *slot;
    return join_items(*this, separator, JOIN_COMMAND_LINE, &slot);
}

void Generic_String_List::sort(int ascending)
{
    for (node *i = head; i; i = i->next)
        for (node *j = i->next; j; j = j->next) {
            int c = compare_texts(i->text, j->text);
            if (ascending ? c > 0 : c < 0)
                swap_values(i->text, j->text);
        }
}

void Generic_String_List::sortByNumber(int descending)
{
    for (node *i = head; i; i = i->next)
        for (node *j = i->next; j; j = j->next) {
            long a = i->text ? atol(i->text) : 0, b = j->text ? atol(j->text) : 0;
            if (descending ? a < b : a > b)
                swap_values(i->text, j->text);
        }
}

void Generic_String_List::print() const
{
    for (node *n = head; n; n = n->next) {
        if (n->text)
            printf("%s  ", n->text);
        else
            printf(" *0 ");
    }
    printf("\n");
}

// ------------------------------------------------- Generic_Char_Big_Buffer

Generic_Char_Big_Buffer::Generic_Char_Big_Buffer() : count(0), first(nullptr), last(nullptr) {}

Generic_Char_Big_Buffer::~Generic_Char_Big_Buffer()
{
    clear();
}

namespace {
char **big_slot(const Generic_Char_Big_Buffer &b, uint32_t index)
{
    if (index >= b.count)
        return nullptr;
    Generic_Char_Big_Buffer::block *k = b.first;
    for (uint32_t i = 0; i < index / Generic_Char_Big_Buffer::BLOCK_SIZE; i++)
        k = k->next;
    return &k->slots[index % Generic_Char_Big_Buffer::BLOCK_SIZE];
}
}  // namespace

const char *Generic_Char_Big_Buffer::getItem(uint32_t index) const
{
    char **slot = big_slot(*this, index);
    return slot ? *slot : nullptr;
}

int Generic_Char_Big_Buffer::addTo(const char *text)
{
    if (!text)
        return 0;
    if (count % BLOCK_SIZE == 0) {
        block *k = link_new_block(&first, last, nullptr);
        if (!k)
            return 0;
        last = k;
    }
    char *copy = strdup(text);
    if (!copy)
        return 0;
    last->slots[count % BLOCK_SIZE] = copy;
    count++;
    return 1;
}

int Generic_Char_Big_Buffer::setItem(uint32_t index, const char *text)
{
    char **slot = big_slot(*this, index);
    return slot && text ? replace_text(slot, text) : 0;
}

int Generic_Char_Big_Buffer::removeLast()
{
    if (count == 0)
        return 0;
    count--;
    uint32_t at = count % BLOCK_SIZE;
    free(last->slots[at]);
    last->slots[at] = nullptr;
    if (at == 0) {
        block *k = last;
        if (first == k) {
            first = last = nullptr;
        } else {
            block *before = first;
            while (before->next != k)
                before = before->next;
            before->next = nullptr;
            last = before;
        }
        free(k);
    }
    return 1;
}

void Generic_Char_Big_Buffer::clear()
{
    for (block *k = first; k;) {
        for (char *s : k->slots)
            free(s);
        block *next = k->next;
        free(k);
        k = next;
    }
    first = last = nullptr;
    count = 0;
}

void Generic_Char_Big_Buffer::sort(int ascending)
{
    for (uint32_t i = 0; i < count; i++)
        for (uint32_t j = i + 1; j < count; j++) {
            char **a = big_slot(*this, i), **b = big_slot(*this, j);
            int c = compare_texts(*a, *b);
            if (ascending ? c > 0 : c < 0)
                swap_values(*a, *b);
        }
}

void Generic_Char_Big_Buffer::sortLeading(int n, int ascending)
{
    for (uint32_t i = 0; i < count; i++)
        for (uint32_t j = i + 1; j < count; j++) {
            char **a = big_slot(*this, i), **b = big_slot(*this, j);
            long m = n;
            long la = static_cast<long>(strlen(*a)), lb = static_cast<long>(strlen(*b));
            if (la < m)
                m = la - 1;
            if (lb < m)
                m = lb - 1;
            if (m <= 0)
                continue;
            int c = strncmp(*a, *b, static_cast<size_t>(m));
            if (ascending ? c > 0 : c < 0)
                swap_values(*a, *b);
        }
}

void Generic_Char_Big_Buffer::print() const
{
    if (count == 0) {
        printf("Generic_Char_Big_Buffer - EMPTY\n");
        return;
    }
    printf("Generic_Char_Big_Buffer = \n");
    uint32_t i = 0, b = 0;
    for (block *k = first; k && i < count; k = k->next, b++)
        for (uint32_t s = 0; s < BLOCK_SIZE && i < count; s++, i++)
            printf("\t[%u][%u] = [%s]\n", b, s, k->slots[s]);
}

// ------------------------------------------------------- Generic_Char_List

Generic_Char_List::Generic_Char_List() : count(0), first(nullptr)
{
    first = static_cast<block *>(calloc(1, sizeof(block)));
    if (!first)
        printf("ERROR : Generic_Char_List() malloc failed\n");
}

namespace {
void free_char_blocks(Generic_Char_List::block *k)
{
    while (k) {
        for (char *s : k->slots)
            free(s);
        Generic_Char_List::block *next = k->next;
        free(k);
        k = next;
    }
}
}  // namespace

Generic_Char_List::~Generic_Char_List()
{
    free_char_blocks(first);
}

int Generic_Char_List::addTo(const char *text)
{
    if (!text || contains(text))
        return 0;
    char **free_slot = nullptr;
    block *tail = nullptr;
    for (block *k = first; k && !free_slot; k = k->next) {
        tail = k;
        for (char *&s : k->slots)
            if (!s) {
                free_slot = &s;
                break;
            }
    }
    if (!free_slot) {
        block *k = link_new_block(&first, tail, "ERROR Generic_Char_List::addTo malloc failed\n");
        if (!k)
            return 0;
        free_slot = &k->slots[0];
    }
    *free_slot = strdup(text);
    if (!*free_slot) {
        printf("ERROR Generic_Char_List::addTo malloc failed\n");
        return 0;
    }
    count++;
    return 1;
}

int Generic_Char_List::contains(const char *text) const
{
    return indexOf(text) >= 0;
}

const char *Generic_Char_List::getItem(int n) const
{
    int i = 0;
    for (block *k = first; k; k = k->next)
        for (char *s : k->slots)
            if (s && i++ == n)
                return s;
    return nullptr;
}

int Generic_Char_List::indexOf(const char *text) const
{
    if (!text)
        return -1;
    int b = 0;
    for (block *k = first; k; k = k->next, b++)
        for (int s = 0; s < BLOCK_SIZE; s++)
            if (k->slots[s] && strcmp(k->slots[s], text) == 0)
                return b * BLOCK_SIZE + s;
    return -1;
}

int Generic_Char_List::remove(const char *text)
{
    if (!text)
        return 0;
    for (block *k = first; k; k = k->next)
        for (char *&s : k->slots)
            if (s && strcmp(s, text) == 0) {
                free(s);
                s = nullptr;
                count--;
                return 1;
            }
    return 0;
}

int Generic_Char_List::clear()
{
    if (count == 0)
        return 0;
    free_char_blocks(first);
    count = 0;
    first = static_cast<block *>(calloc(1, sizeof(block)));
    if (!first)
        printf("ERROR : Generic_Char_List() malloc failed\n");
    return 1;
}

void Generic_Char_List::print() const
{
    for (block *k = first; k; k = k->next) {
        for (char *s : k->slots) {
            if (s)
                printf("%s  ", s);
            else
                printf(" *0 ");
        }
        printf("\n");
    }
}

// ------------------------------------------------------- Generic_UInt_List

Generic_UInt_List::Generic_UInt_List() : max(0), min(4294967295u), count(0), first(nullptr), last(nullptr)
{
    first = last = static_cast<block *>(calloc(1, sizeof(block)));
    if (!first)
        printf("ERROR : Generic_UInt_List() malloc failed\n");
}

Generic_UInt_List::~Generic_UInt_List()
{
    for (block *k = first; k;) {
        block *next = k->next;
        free(k);
        k = next;
    }
}

// Stores the value at the end, taking a new block when the last is full.
int Generic_UInt_List::append(uint32_t value)
{
    if (!last || last->used == BLOCK_SIZE) {
        block *k = link_new_block(&first, last, "ERROR : Generic_UInt_List::addTo - failed to malloc space\n");
        if (!k)
            return 0;
        last = k;
    }
    last->values[last->used++] = value;
    return 1;
}

int Generic_UInt_List::addTo(uint32_t value)
{
    if (contains(value) || !append(value))
        return 0;
    if (value < min)
        min = value;
    if (value > max)
        max = value;
    count++;
    return 1;
}

int Generic_UInt_List::contains(uint32_t value) const
{
    if (count >= 3 && (value > max || value < min))
        return 0;
    return indexOf(value) >= 0;
}

uint32_t Generic_UInt_List::getItem(uint32_t index) const
{
    if (index >= count)
        return 0;
    block *k = first;
    for (uint32_t i = 0; i < index / BLOCK_SIZE; i++)
        k = k->next;
    return k->values[index % BLOCK_SIZE];
}

int Generic_UInt_List::indexOf(uint32_t value) const
{
    int b = 0;
    for (block *k = first; k; k = k->next, b++)
        for (uint32_t s = 0; s < k->used; s++)
            if (k->values[s] == value)
                return b * BLOCK_SIZE + static_cast<int>(s);
    return -1;
}

int Generic_UInt_List::remove(uint32_t value)
{
    block *before = nullptr, *k = first;
    uint32_t at = 0;
    for (; k; before = k, k = k->next) {
        for (at = 0; at < k->used && k->values[at] != value; at++) {
        }
        if (at < k->used)
            break;
    }
    if (!k)
        return 0;
    if (k == last) {
        memmove(&k->values[at], &k->values[at + 1], (k->used - at - 1) * sizeof(uint32_t));
        k->used--;
    } else {
        // The block leaves the chain; its other values go to the end.
        if (before)
            before->next = k->next;
        else
            first = k->next;
        block *held = k;
        for (uint32_t s = 0; s < held->used; s++)
            if (s != at && !append(held->values[s]))
                break;
        free(held);
    }
    min = 4294967295u;
    max = 0;
    for (block *b = first; b; b = b->next) {
        for (uint32_t s = 0; s < b->used; s++) {
            if (b->values[s] < min)
                min = b->values[s];
            if (b->values[s] > max)
                max = b->values[s];
        }
        last = b;
    }
    count--;
    return 1;
}

void Generic_UInt_List::print() const
{
    for (block *k = first; k; k = k->next) {
        for (uint32_t s = 0; s < k->used; s++)
            printf("%u, ", k->values[s]);
        printf("\n");
    }
}

// ---------------------------------------------------------- Generic_String

Generic_String::Generic_String() : data(nullptr), size(0) {}

Generic_String::Generic_String(const char *text) : Generic_String()
{
    assign(text);
}

Generic_String::~Generic_String()
{
    free(data);
}

void Generic_String::assign(const char *text)
{
    if (!text || !*text) {
        free(data);
        data = nullptr;
        size = 0;
        return;
    }
    int32_t need = static_cast<int32_t>(strlen(text)) + 1;
    if (need != size) {
        char *r = static_cast<char *>(malloc(static_cast<size_t>(need)));
        if (!r)
            return;
        free(data);
        data = r;
        size = need;
    }
    memcpy(data, text, static_cast<size_t>(need));
}

void Generic_String::assign(const Generic_String &other)
{
    if (&other != this)
        assign(other.data);
}

void Generic_String::assignFormatted(const char *format, ...)
{
    if (!format) {
        assign(static_cast<const char *>(nullptr));
        return;
    }
    char work[256];
    va_list ap;
    va_start(ap, format);
    int n = vsnprintf(work, sizeof work, format, ap);
    va_end(ap);
    if (n < 0)
        work[0] = '\0';
    assign(work);
}

void Generic_String::append(const char *text)
{
    if (!text || !*text)
        return;
    std::string s = data ? data : "";
    s += text;
    assign(s.c_str());
}

void Generic_String::appendNumber(int number)
{
    char digits[16];
    snprintf(digits, sizeof digits, "%d", number);
    append(digits);
}

int Generic_String::compare(const Generic_String &other) const
{
    if (!data || !other.data)
        return -1;
    return strcmp(data, other.data) == 0 ? 0 : 1;
}

int Generic_String::length() const
{
    return size > 0 ? size - 1 : 0;
}

int Generic_String::isEmpty() const
{
    return size == 0;
}

void Generic_String::toLower()
{
    for (char *p = data; p && *p; p++)
        *p = static_cast<char>(tolower(static_cast<unsigned char>(*p)));
}

int Generic_String::truncate(int n)
{
    if (n < 0 || n >= size)
        return -1;
    std::string s(data, static_cast<size_t>(n));
    assign(s.c_str());
    return 0;
}

int Generic_String::assignCurrentDirectory()
{
    char dir[1024];
    if (!getcwd(dir, sizeof dir))
        return 0;
    std::string s = dir;
    if (s.empty() || s.back() != '/')
        s += '/';
    assign(s.c_str());
    return 1;
}
