// The polyline containers: the index list (one heap node per value) and the
// float list (blocks of blockSize slots that never move once stored).
//
// Appending to the float list keeps a cursor (the last block and the slot
// number of its first value) outside the object, since the layout is shared
// with programs that build the buffers themselves. The cursor is kept for a
// few buffers at once and trusted only while the buffer's head, count and
// block size are those it was taken with and its block is still the last;
// otherwise the blocks are walked from the head as before.
#include "plugin/pmi/polyline_buffers.h"

#include "frame/util/util_lists.h"

#include <cstdio>
#include <cstdlib>
#include <new>

// Collects values one at a time and hands them back by number, as a linked list for short integers
// and as a chain of equal blocks for floats. In the float list, value i lies in block i /
// blockSize at slot i % blockSize, and addTo, getItem and toArray all rest on that rule. An append
// asks find_float_cursor for the last block, walks the chain when there is none, then saves the
// new place with keep_float_cursor. Code that frees the blocks drops the cursor first. A failed
// append returns 0, so callers must check it.
Generic_Short_Buffer::Generic_Short_Buffer() : count(0), head(nullptr), tail(nullptr) {}

Generic_Short_Buffer::~Generic_Short_Buffer()
{
    clear();
}

static int short_buffer_full(const Generic_Short_Buffer *buffer)
{
    if (buffer->count < SHORT_BUFFER_MAX_COUNT)
        return 0;
    printf("ERROR : Generic_Short_Buffer holds %d values - no more can be added\n", SHORT_BUFFER_MAX_COUNT);
    return 1;
}

int Generic_Short_Buffer::addTo(int16_t value)
{
    if (short_buffer_full(this))
        return 0;
    node *n = new (std::nothrow) node;
    if (!n)
        return 0;
    n->value = value;
    n->next = nullptr;
    if (tail)
        tail->next = n;
    else
        head = n;
    tail = n;
    count++;
    return 1;
}

int Generic_Short_Buffer::addToFront(int16_t value)
{
    if (short_buffer_full(this))
        return 0;
    node *n = new (std::nothrow) node;
    if (!n)
        return 0;
    n->value = value;
    n->next = head;
    head = n;
    // In an empty list the new node is the tail as well; addTo links behind tail, so the two must
    // agree.
    if (!tail)
        tail = n;
    count++;
    return 1;
}

int16_t Generic_Short_Buffer::getItem(uint32_t index) const
{
    // -1 can also be a stored value, so a caller that must tell the two apart compares index with
    // getCount first.
    if (index >= count)
        return -1;
    const node *n = head;
    for (uint32_t i = 0; i < index && n; i++)
        n = n->next;
    return n ? n->value : -1;
}

int Generic_Short_Buffer::removeFirst()
{
    if (!head)
        return 0;
    node *n = head;
    head = n->next;
    // Clearing tail with the last node keeps the next addTo from linking behind freed memory.
    if (!head)
        tail = nullptr;
    delete n;
    count--;
    return 1;
}

int Generic_Short_Buffer::removeLast()
{
    if (!head)
        return 0;
    if (head == tail) {
        delete head;
        head = tail = nullptr;
        count--;
        return 1;
    }
    // Nodes have no back link, so the new tail is found by a walk from the head, and the cost
    // grows with the list.
    node *before = head;
    while (before->next != tail)
        before = before->next;
    delete tail;
    tail = before;
    tail->next = nullptr;
    count--;
    return 1;
}

int Generic_Short_Buffer::countOf(int16_t value) const
{
    int found = 0;
    for (const node *n = head; n; n = n->next)
        if (n->value == value)
            found++;
    return found;
}

int Generic_Short_Buffer::clear()
{
    node *n = head;
    while (n) {
        // The link is read before the delete, since it lies in the node being freed.
        node *next = n->next;
        delete n;
        n = next;
    }
    count = 0;
    head = tail = nullptr;
    return 0;
}

void Generic_Short_Buffer::print() const
{
    for (const node *n = head; n; n = n->next) {
        if (n->value != 0)
            printf("%d  \n", n->value);
        else
            printf(" *0 \n");
    }
}

Generic_Float_Buffer::ListBlock::ListBlock(uint32_t slots) : values(nullptr), next(nullptr), full(0)
{
    // Zero slots still ask for one float, because malloc(0) may return null and null here means
    // failure.
    values = static_cast<float *>(malloc(sizeof(float) * (slots ? slots : 1)));
    if (!values) {
        printf("ERROR : Generic_Float_Buffer::ListBlock() malloc failed\n");
        return;
    }
    for (uint32_t i = 0; i < slots; i++)
        values[i] = -1.0f;
}

Generic_Float_Buffer::ListBlock::~ListBlock()
{
    free(values);
}

namespace {

// Where the next value of a buffer goes: its last block, which holds the
// values from number base on.
struct float_cursor {
    const Generic_Float_Buffer *buffer;
    const Generic_Float_Buffer::ListBlock *head;
    Generic_Float_Buffer::ListBlock *last;
    uint32_t count;
    uint32_t block_size;
    uint32_t base;
};

// Buffers that can be appended to in turn without a walk; one more and the cursors start to push
// each other out.
enum { FLOAT_CURSORS = 4 };
float_cursor float_cursors[FLOAT_CURSORS];
int next_float_cursor = 0;

float_cursor *find_float_cursor(const Generic_Float_Buffer *buffer)
{
    for (float_cursor &c : float_cursors) {
        if (c.buffer != buffer)
            continue;
        // A difference equal to blockSize is accepted: the last block is then exactly full, and
        // addTo needs it to hang the next block on.
        if (c.head == buffer->head && c.count == buffer->count && c.block_size == buffer->blockSize && c.last &&
            !c.last->next && buffer->count - c.base <= buffer->blockSize)
            return &c;
        c.buffer = nullptr;  // the buffer was changed by other code
        return nullptr;
    }
    return nullptr;
}

void keep_float_cursor(const Generic_Float_Buffer *buffer, Generic_Float_Buffer::ListBlock *last, uint32_t base)
{
    float_cursor *c = nullptr;
    // An entry the buffer already has is reused, so a buffer never holds two cursors that
    // disagree.
    for (float_cursor &k : float_cursors)
        if (k.buffer == buffer)
            c = &k;
    if (!c) {
        // Otherwise the entries are replaced in rotation. The buffer that loses its entry only
        // pays for one walk at its next append.
        c = &float_cursors[next_float_cursor];
        next_float_cursor = (next_float_cursor + 1) % FLOAT_CURSORS;
    }
    *c = {buffer, buffer->head, last, buffer->count, buffer->blockSize, base};
}

void drop_float_cursor(const Generic_Float_Buffer *buffer)
{
    for (float_cursor &c : float_cursors)
        if (c.buffer == buffer)
            c.buffer = nullptr;
}

}  // namespace

Generic_Float_Buffer::Generic_Float_Buffer() : count(0), blockSize(1000), head(nullptr)
{
    newFirstBlock();
}

Generic_Float_Buffer::Generic_Float_Buffer(uint32_t size) : count(0), blockSize(size), head(nullptr)
{
    newFirstBlock();
}

Generic_Float_Buffer::Generic_Float_Buffer(const char *text) : count(0), blockSize(1000), head(nullptr)
{
    newFirstBlock();
    addFromString(text);
}

static void free_blocks(Generic_Float_Buffer::ListBlock *block)
{
    while (block) {
        Generic_Float_Buffer::ListBlock *next = block->next;
        delete block;
        block = next;
    }
}

Generic_Float_Buffer::~Generic_Float_Buffer()
{
    drop_float_cursor(this);
    free_blocks(head);
}

int Generic_Float_Buffer::newFirstBlock()
{
    // The old head is overwritten without being freed, so callers free the blocks beforehand.
    head = new (std::nothrow) ListBlock(blockSize);
    if (!head) {
        printf("ERROR : Generic_Float_Buffer() malloc failed\n");
        return -1;
    }
    return 0;
}

int Generic_Float_Buffer::addTo(float value)
{
    if (!head || blockSize == 0)
        return 0;
    ListBlock *last = nullptr;
    uint32_t base = 0;
    if (float_cursor *c = find_float_cursor(this)) {
        last = c->last;
        base = c->base;
    } else {
        // A block marked full is passed over by its size; the first other
        // block that still has the count's slot takes the value.
        uint32_t n = 0;
        for (ListBlock *b = head; b; b = b->next) {
            last = b;
            base = n;
            if (!b->full && count >= n && count - n < blockSize)
                break;
            n += blockSize;
        }
    }
    // With blockSize 1000, a count of 999 and base 0 the value goes to slot 999; at count 1000 the
    // test fails and a second block is made, with base 1000.
    if (count - base < blockSize && !last->full) {
        if (!last->values)
            return 0;
        last->values[count - base] = value;
        count++;
        keep_float_cursor(this, last, base);
        return 1;
    }
    ListBlock *block = new (std::nothrow) ListBlock(blockSize);
    // The block object can exist while its array could not be made, so both are checked. Nothing
    // is linked yet, so the buffer stays as it was.
    if (!block || !block->values) {
        delete block;
        return 0;
    }
    last->setFull(1);
    last->next = block;
    block->values[0] = value;
    count++;
    // Called after count++, since the cursor is matched against the count that the next append
    // will see.
    keep_float_cursor(this, block, base + blockSize);
    return 1;
}

float Generic_Float_Buffer::getItem(uint32_t index) const
{
    if (index >= count || blockSize == 0)
        return -1.0f;
    uint32_t n = 0;
    for (const ListBlock *b = head; b; b = b->next) {
        // For index 2500 and blockSize 1000 the differences are 2500, 1500 and 500, so the third
        // block's slot 500 is read. n never passes index, so the unsigned subtraction does not
        // wrap.
        if (index - n < blockSize)
            return b->values ? b->values[index - n] : -1.0f;
        n += blockSize;
    }
    return -1.0f;
}

int Generic_Float_Buffer::clear()
{
    // An empty buffer keeps the block it has, ready for the next append.
    if (count == 0)
        return 0;
    drop_float_cursor(this);
    free_blocks(head);
    head = nullptr;
    count = 0;
    // addTo refuses to work with a null head, so a cleared buffer needs a block before it can be
    // filled again.
    newFirstBlock();
    return 1;
}

float *Generic_Float_Buffer::toArray() const
{
    if (count == 0)
        return nullptr;
    float *array = static_cast<float *>(malloc(sizeof(float) * count));
    if (!array)
        return nullptr;
    uint32_t i = 0;
    for (const ListBlock *b = head; b && i < count; b = b->next)
        for (uint32_t s = 0; s < blockSize && i < count; s++)
            array[i++] = b->values ? b->values[s] : -1.0f;
    // A chain shorter than the count is padded with -1.0, the value getItem gives for the same
    // numbers, so no element is left unset.
    for (; i < count; i++)
        array[i] = -1.0f;
    return array;
}

void Generic_Float_Buffer::addFromString(const char *text)
{
    if (!text || !*text)
        return;
    Generic_String_List items;
    util_split_string(text, &items, ',');
    // atof gives 0 for text without a number, so such an item still takes a place in the list.
    for (uint32_t i = 0; i < items.getCount(); i++)
        addTo(static_cast<float>(atof(items.getItem(i))));
}

void Generic_Float_Buffer::print() const
{
    printf("The list size is %d\n", static_cast<int>(count));
    printf("Values are ...\n");
    for (const ListBlock *b = head; b; b = b->next) {
        // Slots are judged by value and not by the count: whatever equals the -1.0 fill is passed
        // over, stored or not.
        for (uint32_t s = 0; s < blockSize && b->values; s++)
            if (b->values[s] != -1.0f)
                printf("%f  ", b->values[s]);
        printf("\n");
    }
}
