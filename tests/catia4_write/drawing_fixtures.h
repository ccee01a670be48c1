// Drawings and views in a test store, as the NX reader leaves them: a
// DRAWING listing the he_ids of its VIEWs, each view with its extents,
// depth clip, scale, origin, rotation into the drawing and layer mask.
#ifndef QX_TESTS_CATIA4_WRITE_DRAWING_FIXTURES_H
#define QX_TESTS_CATIA4_WRITE_DRAWING_FIXTURES_H

#include "tests/catia4_write/write_test.h"

#include "gco/records/rec_drawing.h"
#include "gco/records/rec_view.h"
#include "gco/store/attributes_numbered.h"

#include <string>
#include <vector>

struct dwf_view {
    std::string name;
    int number = 1;
    char visible = 'y';
    double extents[4] = {0, 0, 100, 50};  // min x, min y, max x, max y
    double zmin = -1e6, zmax = 1e6;
    double scale = 1.0;
    double origin[2] = {0, 0};
    double rotation[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    double turn = 0.0;              // the view's turn on its drawing (radians); 0: no placement given
    std::vector<int> shown_layers;  // empty: no mask, every layer shown
};

// A layer mask of 256 bits, one per layer, most significant bit first in
// each 16-bit word, set for a layer shown.
inline std::vector<uint16_t> dwf_layer_mask(const std::vector<int> &shown)
{
    std::vector<uint16_t> mask(16, 0);
    for (int layer : shown)
        mask[size_t(layer / 16)] |= uint16_t(0x8000u >> (layer % 16));
    return mask;
}

// A per-view display row of an entity: view (-1 every view), the range
// from start to end (segment 0), the font (0 hides the range) and the
// thickness.
inline void dwf_display_row(test_store &s, int id, int view, double start, double end, int font, int thick = 1)
{
    const int32_t cells[8] = {view, 0, 0, 0, 0, font, thick, 0};
    ASSERT_EQ(0,
              append_attribute(&s.entries[size_t(id)].attributes, ATTR_DISPLAY_RECORD, 'k', "DISPLAY", 'i', 8, cells));
    attributes *list = s.entries[size_t(id)].attributes;
    list->items[list->count - 1].values[2].d = start;
    list->items[list->count - 1].values[4].d = end;
}

// The drawing, then its views; the gco id of the drawing (its views follow
// it).
inline int dwf_add_drawing(test_store &s, const char *name, int number, double units, const double extents[4],
                           const std::vector<dwf_view> &views)
{
    const int at = int(s.entries.size());
    std::vector<int32_t> ids;
    for (size_t k = 0; k < views.size(); ++k)
        ids.push_back(at + 1 + int(k));
    const std::vector<uint16_t> all = dwf_layer_mask({});
    drawing *d = create_drawing(1000, name, number, units, extents[0], extents[1], extents[2], extents[3], 1.0,
                                int(ids.size()), ids.data(), 0, nullptr, 0, nullptr, 0, 0);
    s.add(DRAWING, d, 0, 'y');
    for (const dwf_view &v : views) {
        std::vector<uint16_t> mask = dwf_layer_mask(v.shown_layers);
        view *r =
            create_view(1600, v.name.c_str(), v.number, at, v.extents[0], v.extents[1], v.extents[2], v.extents[3],
                        v.zmin, v.zmax, v.scale, v.scale, v.origin[0], v.origin[1], v.rotation,
                        v.shown_layers.empty() ? 0 : 256, v.shown_layers.empty() ? nullptr : mask.data(), 0, nullptr);
        if (r && v.turn != 0.0) {
            r->draw_data = 1;
            r->draw_angle = v.turn;
            r->draw_tr[0] = v.origin[0];
            r->draw_tr[1] = v.origin[1];
        }
        s.add(VIEW, r, 0, v.visible);
    }
    return at;
}

#endif
