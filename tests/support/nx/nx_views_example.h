// The example NX parts of views and drawing views a new user starts from
// (make_example_part --views and --drawing-views), made through the NX
// stand-in's own calls.
//
// --views: bolt.prt (mm: a line 20 mm up z, a point at (0,0,25)) and the part (mm): a line on
// layer 12, the bolt as BOLT_A at (50,0,0) and BOLT_B at (-50,0,0), and
// the model view MyView beside Top and Front, looking down z at the
// origin: its own layers (all but 12), Z clip front 2 back -2, perspective
// at 500 mm, camera CAM1 100 mm in front of its target (the origin) along
// the view's Z, a point at (5,5,0) dependent in it, BOLT_A hidden in it
// and the explosion "Exploded 1" (BOLT_B moved to (-50,0,40) turned 90
// degrees about z) shown in it; the logical attribute "NX_Disclosure" true
// on MyView and false on Front.
//
// --drawing-views: bolt.prt as a pattern part (holding an A4 drawing
// BOLT_SHEET of its own) beside the part (mm): a
// line and an arc in the model, the A3 drawing SHT1 with the member view
// FRONT@1 (of FRONT, a copy of Front, at (150,150), turned 30 degrees, its manual boundary
// (100,100)-(200,200)), the line erased and a stretch 0.25-0.75 of the arc
// dashed (font 2) in FRONT@1, the member view SX@2 (of SX, a copy of
// Right, at (320,150)) named by a simple section line in FRONT@1 of four
// segments (arrow (175,185)-(190,185), cut to (190,150), cut to
// (190,115), arrow to (175,115): lines on the sheet, drawing mm, dependent
// in FRONT@1; arrow direction +x and step direction -y on the drawing;
// arrowheads 5 mm, 30 degrees, style 1 closed), a pattern of bolt.prt at
// (300,60) scale 2 on the sheet, a second one at (20,0,-20) scale 2
// dependent in FRONT@1, and a Kanji note of two lines, the codes 1601 and
// 1701, at (40,250).
#ifndef QX_TESTS_SUPPORT_NX_VIEWS_EXAMPLE_H
#define QX_TESTS_SUPPORT_NX_VIEWS_EXAMPLE_H

#include "platform/nx_ugopen/uf_defs.h"

// Tags while the part is still loaded.
struct nxb_views_example {
    tag_t part = NULL_TAG, my_view = NULL_TAG, point = NULL_TAG, camera = NULL_TAG;
    tag_t bolt_a = NULL_TAG, bolt_b = NULL_TAG, explosion = NULL_TAG, layer12_line = NULL_TAG;
};
struct nxb_drawing_views_example {
    tag_t part = NULL_TAG, drawing = NULL_TAG, front = NULL_TAG;
    tag_t line = NULL_TAG, arc = NULL_TAG, pattern = NULL_TAG, view_pattern = NULL_TAG, kanji = NULL_TAG;
    tag_t sxline = NULL_TAG, section_view = NULL_TAG;
};

// Write the parts into the folder of `path` and save the part; it stays
// loaded as display part when `out` is not null (else the session is
// closed). 0, or the failing call's status.
int nxb_build_views_example(const char *path, nxb_views_example *out);
int nxb_build_drawing_views_example(const char *path, nxb_drawing_views_example *out);

#endif
