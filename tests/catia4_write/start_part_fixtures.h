// A start part made by code, as a CATIA V4 user keeps one: standards, a
// model element with its dimension standard, a colour table, the master
// workspace, two drafts with their views, a set, an axis system, the 2D
// axis, the visualisation element, a symbol chain, a standard and a
// subtype-45 chain.
#ifndef QX_TESTS_CATIA4_WRITE_START_PART_FIXTURES_H
#define QX_TESTS_CATIA4_WRITE_START_PART_FIXTURES_H

#include "tests/support/cat/cat_model_writer.h"

#include <cstring>
#include <string>
#include <utility>
#include <vector>

inline tmw_sub_record spf_bytes_sub(int kind, std::vector<uint8_t> data)
{
    return tmw_sub_record{kind, std::move(data)};
}

inline tmw_sub_record spf_ident(const std::string &name)
{
    tmw_sub_record s{1, {}};
    tmw_put_text(s.data, name, 8, TMW_AIX);
    return s;
}

// A start part with one element of every kind a new model takes from it.
// Positions: 0 standards, 1 a model element, 2 its DIM STD, 3 colour table,
// 4 master workspace, 5 draft with views 6 (the head view) and 7, 8 set with
// member 9, 10 axis system, 11 2D axis element, 12 visualisation, 13 symbol
// chain with member 14, 15 second draft with view 16, 17 a master workspace
// element, 18 standard with member 19, 20 a subtype-45 chain with member 21.
inline tmw_model spf_rich_start_model(double units)
{
    tmw_model m;
    m.title = "START PART";
    m.units = units;
    m.dimension = 123.0;
    m.elements.resize(22);
    auto set = [&](int p, int type, int subtype, std::vector<tmw_sub_record> subs) {
        m.elements[size_t(p)].type = type;
        m.elements[size_t(p)].subtype = subtype;
        m.elements[size_t(p)].subs = std::move(subs);
    };
    auto ring = [&](std::vector<int> members) {
        for (size_t i = 0; i < members.size(); ++i) {
            m.elements[size_t(members[i])].chain_next = members[(i + 1) % members.size()];
            m.elements[size_t(members[i])].link = members[(i + members.size() - 1) % members.size()];
        }
    };
    std::vector<uint8_t> display(24, 0);
    display[0] = 3;     // point type cross
    display[3] = 7;     // thickness
    display[7] = 0x01;  // point ids displayed
    set(0, 0, 32,
        {spf_bytes_sub(108, std::vector<uint8_t>(8, 0)), spf_bytes_sub(46, display),
         spf_bytes_sub(117, std::vector<uint8_t>(72, ' '))});
    set(1, 201, 1, {spf_bytes_sub(2, std::vector<uint8_t>(16, 1))});
    std::vector<uint8_t> iso(16, ' ');
    memcpy(iso.data(), "ISO MINE", 8);
    set(2, 202, 2, {spf_bytes_sub(168, iso)});
    std::vector<uint8_t> table(512, 0);
    table[4 * 23 + 3] = 0x0F;  // colour 21: red 15
    table[4 * 24 + 2] = 0x0F;  // colour 22: blue 15
    set(3, 202, 0, {spf_bytes_sub(15, std::vector<uint8_t>(8, 0)), spf_bytes_sub(17, table)});
    std::vector<uint8_t> views(80, 0);
    views[1] = 1;
    set(4, 0, 35, {spf_ident("*MASTER"), spf_bytes_sub(108, std::vector<uint8_t>(8, 0)), spf_bytes_sub(9, views)});
    set(5, 0, 161, {spf_ident("*DRAFT")});
    set(6, 30, 128, {spf_ident("*VU1")});
    set(7, 30, 0, {spf_ident("FRONT")});
    set(8, 0, 128, {spf_ident("*SET1")});
    set(9, 98, 1, {spf_ident("NOTE")});
    set(10, 8, 131, {spf_ident("*AXS1")});
    set(11, 83, 129, {spf_bytes_sub(2, std::vector<uint8_t>(48, 0))});
    set(12, 201, 0, {spf_bytes_sub(107, std::vector<uint8_t>(88, 0))});
    set(13, 0, 38, {spf_ident("SYMBOLS")});
    set(14, 94, 0, {spf_ident("SYM1")});
    set(15, 0, 33, {spf_ident("SHEET2")});
    set(16, 30, 0, {spf_ident("SIDE")});
    set(17, 143, 0, {spf_ident("MISC")});
    set(18, 0, 30, {spf_ident("STD")});
    set(19, 0, 31, {spf_ident("STDMEM")});
    set(20, 0, 45, {spf_ident("G45")});
    set(21, 1, 0, {spf_ident("G45M")});
    for (int p : {6, 7, 11})
        m.elements[size_t(p)].plane = p == 7 ? 2 : 1;
    m.elements[16].plane = 3;
    m.elements[6].pointers = {{0x50, 4}};
    m.elements[7].pointers = {{0x50, 4}};
    m.elements[15].pointers = {{0x50, 4}};
    m.elements[8].pointers = {{0x7A, 4}, {0x7A, 18}};
    m.elements[9].pointers = {{0x18, 7}, {0x18, 1}};
    m.elements[18].pointers = {{0x7A, 8}, {0x7A, 8}};
    m.elements[19].pointers = {{0x30, 9}};
    ring({0, 1, 2});
    ring({4, 10, 11, 17});
    ring({5, 6, 7});
    ring({8, 9});
    ring({13, 14});
    ring({15, 16});
    ring({18, 19});
    ring({20, 21});
    const int heads[9] = {0, 3, 4, 5, 6, 8, 10, 11, 12};
    for (int h = 0; h < 9; ++h)
        m.chain_heads[h] = heads[h];
    m.master_wsp = 4;
    return m;
}

// The model above as a start part file.
inline tmw_file spf_start_part_file(tmw_model m)
{
    tmw_file f;
    tmw_add_model(f, m);
    tmw_end_models(f);
    // Record 16 says the colour table is stored.
    tmw_set_model_byte(f, 0, 892, 1);
    tmw_set_model_byte(f, 0, 893, 1);
    return f;
}

inline tmw_file spf_rich_start_part(double units)
{
    return spf_start_part_file(spf_rich_start_model(units));
}

#endif
