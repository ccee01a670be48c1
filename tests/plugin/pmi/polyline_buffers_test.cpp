// The polyline containers: block filling of the float list, out-of-range
// look-ups, the comma text, the index list's limit, and a long random walk
// against std::vector.
#include "plugin/pmi/polyline_buffers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

TEST(FloatBuffer, FillsBlockByBlockAndMarksABlockFullOnlyWhenTheNextValueComes)
{
    Generic_Float_Buffer b;
    ASSERT_NE(nullptr, b.head);
    EXPECT_EQ(1000u, b.blockSize);
    EXPECT_EQ(0u, b.getCount());
    // Slots not yet filled hold -1, the same number a failed look-up gives, so only the count
    // tells a stored -1 from an unused slot.
    for (int i = 0; i < 1000; i++)
        EXPECT_EQ(-1.0f, b.head->values[i]);
    for (int i = 0; i < 1000; i++)
        ASSERT_EQ(1, b.addTo(static_cast<float>(i)));
    // The block's last slot is taken by now, yet its flag and next pointer change only with value
    // 1001: a last block that is not marked full may still have no room.
    EXPECT_EQ(nullptr, b.head->next);
    EXPECT_EQ(0, b.head->isFull());
    ASSERT_EQ(1, b.addTo(1000.5f));
    ASSERT_NE(nullptr, b.head->next);
    EXPECT_EQ(1, b.head->isFull());
    EXPECT_EQ(0, b.head->next->isFull());
    EXPECT_EQ(1000.5f, b.head->next->values[0]);
    EXPECT_EQ(-1.0f, b.head->next->values[1]);
    EXPECT_EQ(1000.5f, b.getItem(1000));
    EXPECT_EQ(999.0f, b.getItem(999));
    EXPECT_EQ(1001u, b.getCount());
}

TEST(FloatBuffer, LookUpsAtTheCountGiveMinusOne)
{
    // With blocks of 4, the five values below need a second block, and index 4 is its first slot.
    Generic_Float_Buffer f(4);
    Generic_Short_Buffer s;
    EXPECT_EQ(-1.0f, f.getItem(0));
    EXPECT_EQ(-1, s.getItem(0));
    for (int i = 0; i < 5; i++) {
        f.addTo(2.0f * i);
        s.addTo(static_cast<int16_t>(3 * i));
    }
    // Index 5 lies inside the second block's storage but at the count, so it must still read as
    // -1.
    EXPECT_EQ(-1.0f, f.getItem(5));
    EXPECT_EQ(8.0f, f.getItem(4));
    EXPECT_EQ(-1, s.getItem(5));
    EXPECT_EQ(12, s.getItem(4));
}

TEST(FloatBuffer, CommaTextAddsItsNumbersAndSkipsEmptyItems)
{
    // The leading and the doubled comma each make an empty item; neither is stored as 0.
    Generic_Float_Buffer b(",1.5,,2");
    ASSERT_EQ(2u, b.getCount());
    EXPECT_EQ(1.5f, b.getItem(0));
    EXPECT_EQ(2.0f, b.getItem(1));
    b.addFromString(nullptr);
    b.addFromString("");
    EXPECT_EQ(2u, b.getCount());
}

TEST(FloatBuffer, ClearArrayAndPrint)
{
    Generic_Float_Buffer b(3);
    EXPECT_EQ(0, b.clear());
    ASSERT_NE(nullptr, b.head);
    EXPECT_EQ(nullptr, b.toArray());
    // The -1 in the middle is an ordinary value here: it is counted and copied out by toArray(),
    // while print() leaves it out, hence four numbers under a size of 5.
    const float values[] = {1.0f, -1.0f, 2.5f, 3.0f, 4.0f};
    for (float v : values)
        b.addTo(v);
    float *array = b.toArray();
    ASSERT_NE(nullptr, array);
    for (int i = 0; i < 5; i++)
        EXPECT_EQ(values[i], array[i]);
    // The array belongs to the caller and is released with free(), not delete[].
    free(array);
    testing::internal::CaptureStdout();
    b.print();
    EXPECT_EQ("The list size is 5\nValues are ...\n1.000000  2.500000  \n3.000000  4.000000  \n",
              testing::internal::GetCapturedStdout());
    EXPECT_EQ(1, b.clear());
    EXPECT_EQ(0u, b.getCount());
    // Clearing leaves one block refilled with -1, so appending works again at once.
    ASSERT_NE(nullptr, b.head);
    EXPECT_EQ(nullptr, b.head->next);
    EXPECT_EQ(-1.0f, b.head->values[0]);
    b.addTo(9.0f);
    EXPECT_EQ(9.0f, b.getItem(0));
}

TEST(ShortBuffer, EndsPrintAndLimit)
{
    Generic_Short_Buffer s;
    EXPECT_EQ(0, s.removeLast());
    EXPECT_EQ(0, s.removeFirst());
    s.addTo(7);
    EXPECT_EQ(1, s.removeLast());
    // An empty index list has no head or tail, unlike the float list, which keeps a block.
    EXPECT_EQ(nullptr, s.head);
    EXPECT_EQ(nullptr, s.tail);
    EXPECT_EQ(0, s.getCount());
    s.addToFront(7);
    EXPECT_EQ(s.head, s.tail);
    s.addToFront(0);
    testing::internal::CaptureStdout();
    s.print();
    EXPECT_EQ(" *0 \n7  \n", testing::internal::GetCapturedStdout());
    EXPECT_EQ(1, s.countOf(7));
    // The result is 0 although two values were held; the float list's clear() gives 1 in that
    // case.
    EXPECT_EQ(0, s.clear());
    EXPECT_EQ(0, s.countOf(7));

    // A point index cannot pass 32,767: the list stops there instead of
    // letting its count or the values wrap.
    for (int i = 0; i < SHORT_BUFFER_MAX_COUNT; i++)
        ASSERT_EQ(1, s.addTo(static_cast<int16_t>(i)));
    testing::internal::CaptureStdout();
    EXPECT_EQ(0, s.addTo(1));
    EXPECT_EQ(0, s.addToFront(1));
    std::string said = testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, said.find("32767")) << said;
    EXPECT_EQ(SHORT_BUFFER_MAX_COUNT, s.getCount());
    // Each value equals its index, so a refused addToFront() that had still shifted the list would
    // give 32765 here.
    EXPECT_EQ(32766, s.getItem(32766));
}

TEST(PolylineBuffers, RandomOperationsAgreeWithAVector)
{
    // The fixed seed repeats the same walk on every run, so a failing step can be reproduced.
    std::mt19937 random(343);
    Generic_Short_Buffer s;
    std::vector<int16_t> sv;
    Generic_Float_Buffer f(7);
    std::vector<float> fv;
    for (int step = 0; step < 100000; step++) {
        // Of 100 draws, 40 add to the index list and 30 remove from it, so it grows by about
        // 10,000 over the walk and stays below its limit of 32,767.
        int op = static_cast<int>(random() % 100);
        int16_t v = static_cast<int16_t>(random() % 200 - 100);
        if (op < 30) {
            ASSERT_EQ(1, s.addTo(v));
            sv.push_back(v);
        } else if (op < 40) {
            ASSERT_EQ(1, s.addToFront(v));
            sv.insert(sv.begin(), v);
        } else if (op < 55) {
            ASSERT_EQ(sv.empty() ? 0 : 1, s.removeFirst());
            if (!sv.empty())
                sv.erase(sv.begin());
        } else if (op < 70) {
            ASSERT_EQ(sv.empty() ? 0 : 1, s.removeLast());
            if (!sv.empty())
                sv.pop_back();
        } else if (op < 72) {
            // Taking the remainder by size + 1 lets the index equal the size, which covers the
            // out-of-range answer too.
            uint32_t i = sv.empty() ? 0 : static_cast<uint32_t>(random() % (sv.size() + 1));
            ASSERT_EQ(i < sv.size() ? sv[i] : -1, s.getItem(i));
            ASSERT_EQ(static_cast<int>(std::count(sv.begin(), sv.end(), v)), s.countOf(v));
        } else if (op < 97) {
            // Halves of small integers are exact in a float, so plain equality is enough.
            ASSERT_EQ(1, f.addTo(v * 0.5f));
            fv.push_back(v * 0.5f);
        } else if (op < 98) {
            uint32_t i = static_cast<uint32_t>(random() % (fv.size() + 1));
            ASSERT_EQ(i < fv.size() ? fv[i] : -1.0f, f.getItem(i));
        } else if (op < 99 && random() % 20 == 0) {
            // About one step in 2000 gets here, which lets the float list grow over many blocks of
            // 7 between clears.
            ASSERT_EQ(fv.empty() ? 0 : 1, f.clear());
            fv.clear();
        }
        ASSERT_EQ(sv.size(), s.getCount());
        ASSERT_EQ(fv.size(), f.getCount());
        ASSERT_EQ(sv.empty(), s.head == nullptr);
        ASSERT_EQ(sv.empty(), s.tail == nullptr);
    }
    // The walk only samples single items; this compares the whole of what is left.
    for (uint32_t i = 0; i < fv.size(); i++)
        ASSERT_EQ(fv[i], f.getItem(i));
    for (uint32_t i = 0; i < sv.size(); i++)
        ASSERT_EQ(sv[i], s.getItem(i));
}

TEST(FloatBuffer, TwoBuffersFilledInTurnKeepTheirOwnValues)
{
    // The append cursor is kept per buffer; a buffer whose blocks were
    // changed by other code is walked again.
    Generic_Float_Buffer a(5), b(5);
    // 23 values in blocks of 5 leave three in the last block, with slots 3 and 4 free for the
    // direct writes below.
    for (int i = 0; i < 23; i++) {
        a.addTo(static_cast<float>(i));
        // Starting at -2 keeps these values clear of the -1 that marks unused slots.
        b.addTo(static_cast<float>(-i - 2));
    }
    // A caller with the same layout stores two values itself.
    Generic_Float_Buffer::ListBlock *last = a.head;
    while (last->next)
        last = last->next;
    last->values[3] = 23.0f;
    last->values[4] = 24.0f;
    // The count has to follow the two direct writes, as addTo() did not see them.
    a.count = 25;
    // A cursor left from value 23 would overwrite slot 3; the block must be found full and value
    // 26 put in a new one.
    ASSERT_EQ(1, a.addTo(25.0f));
    ASSERT_NE(nullptr, last->next);
    EXPECT_EQ(1, last->isFull());
    EXPECT_EQ(25.0f, last->next->values[0]);
    EXPECT_EQ(26u, a.getCount());
    a.addTo(26.0f);
    EXPECT_EQ(26.0f, last->next->values[1]);
    for (int i = 0; i < 23; i++) {
        ASSERT_EQ(static_cast<float>(i), a.getItem(i));
        ASSERT_EQ(static_cast<float>(-i - 2), b.getItem(i));
    }
}

}  // namespace
