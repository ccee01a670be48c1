// pmi_note_lines: strokes one PMI note through the plug-in library, as a
// program that loads the plug-in does. The library is loaded the way NX
// loads it (tools/nxhost: the NX and kernel stand-ins exported by this
// program); the note frame is made by the library's exported constructor
// and stroked through its virtual table, into buffers of this program's own
// (the shared layout of plugin/pmi/polyline_buffers.h).
#include "platform/os/os_libraries.h"
#include "plugin/pmi/polyline_buffers.h"
#include "plugin/pmi/tess_frame.h"
#include "tools/tool_words.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

// Fills a note record from the command line, loads the library, has it construct a note frame in
// local storage and prints the polylines the frame writes into two buffers. Arguments are checked
// before the library is touched. The note and its attribute point into strings held by main, so
// those strings must stay alive and unchanged until the frame is done.
static const char usage[] =
    "usage: pmi_note_lines LIBRARY TEXT [--height H] [--width-factor F] [--align A]\n"
    "                      [--frame-width W] [--origin X,Y,Z]\n"
    "  Strokes TEXT as a PMI note (GCO character codes) in the plane through the origin\n"
    "  with the model's x and y directions, and prints each polyline as\n"
    "  \"polyline N: FIRST..LAST\" (its point numbers) and its model points \"x y z\".\n"
    "  Exit 3 when the library cannot be loaded or lacks the note frame.\n";

// The library's constructor PMITessNoteFrame_GCO(const PMIAttrNote&,
// const PMIAttrGeneric*), called with the object's storage first.
typedef void (*note_frame_constructor)(void *self, const PMIAttrNote &note, const PMIAttrGeneric *generic);

int main(int argc, char **argv)
{
    const tool_option options[] = {{"--height", 1},      {"--width-factor", 1}, {"--align", 1},
                                   {"--frame-width", 1}, {"--origin", 1},       {nullptr, 0}};
    const int words = tool_words(argc, argv, options);
    if (words != TOOL_GO_ON) {
        fputs(usage, words == TOOL_HELP ? stdout : stderr);
        return words;
    }
    // The program, library and text make 3 words and each option adds 2, so a valid argc is odd: 5
    // carries one option, 4 is refused.
    if (argc < 3 || argc % 2 == 0) {
        fputs(usage, stderr);
        return 2;
    }
    PMIAttrNote note;
    memset(&note, 0, sizeof(note));
    note.height = 2.0f;
    note.width_factor = 1.0f;
    note.line_spacing = 1.4f;
    note.text_alignment = 2;
    std::string text = argv[2], frame_width;
    // A word that matches no branch, or an origin without three numbers, ends in the usage and
    // exit 2.
    for (int i = 3; i + 1 < argc; i += 2) {
        std::string word = argv[i];
        const char *value = argv[i + 1];
        if (word == "--height") {
            note.height = static_cast<float>(atof(value));
        } else if (word == "--width-factor") {
            note.width_factor = static_cast<float>(atof(value));
        } else if (word == "--align") {
            note.text_alignment = atoi(value);
        } else if (word == "--frame-width") {
            frame_width = value;
        } else if (word == "--origin" &&
                   sscanf(value, "%f,%f,%f", &note.origin[0], &note.origin[1], &note.origin[2]) == 3) {
        } else {
            fputs(usage, stderr);
            return 2;
        }
    }
    // The axes are given as points one unit from the origin, not as directions: origin 10,20,0
    // gives the x point 11,20,0 and the y point 10,21,0.
    for (int i = 0; i < 3; i++) {
        note.x_axis_point[i] = note.origin[i] + (i == 0 ? 1.0f : 0.0f);
        note.y_axis_point[i] = note.origin[i] + (i == 1 ? 1.0f : 0.0f);
    }
    note.note_text = &text[0];
    char frame_width_name[] = "FRAME_WIDTH";
    PMIAttrItem attr = {frame_width_name, &frame_width[0], 0};
    PMIAttrGeneric generic;
    memset(&generic, 0, sizeof(generic));
    generic.attr_items = &attr;
    // Without --frame-width the attribute is still filled in, but a count of 0 leaves it out.
    generic.nattr_items = frame_width.empty() ? 0 : 1;

    char error[512];
    void *library = os_open_library(argv[1], error, sizeof error);
    if (!library) {
        fprintf(stderr, "pmi_note_lines: cannot load %s: %s\n", argv[1], error);
        return 3;
    }
    // The constructor is found by its mangled name, which spells out the parameter types. A
    // library whose constructor takes other types exports another name, and the program ends with
    // 3.
    auto construct = reinterpret_cast<note_frame_constructor>(
        os_library_entry(library, "_ZN20PMITessNoteFrame_GCOC1ERK11PMIAttrNotePK14PMIAttrGeneric"));
    if (!construct) {
        fprintf(stderr, "pmi_note_lines: %s has no PMITessNoteFrame_GCO\n", argv[1]);
        return 3;
    }
    // Raw storage, because the constructor is called through a pointer and not by a declaration.
    // Its size and alignment come from this program's view of the class, which has to match the
    // library's.
    alignas(PMITessNoteFrame_GCO) unsigned char storage[sizeof(PMITessNoteFrame_GCO)];
    construct(storage, note, &generic);
    PMITessNoteFrame_GCO *frame = reinterpret_cast<PMITessNoteFrame_GCO *>(storage);

    Generic_Short_Buffer indices;
    Generic_Float_Buffer points;
    int status = frame->createPolylines(indices, points);
    // Nothing destroys an object built in raw storage by itself, so the destructor is called by
    // hand. The buffers belong to main and are still read below.
    frame->~PMITessNoteFrame_GCO();
    printf("createPolylines %d: %d index values, %u floats\n", status, indices.getCount(), points.getCount());
    // The index values are boundaries between polylines: 0, 4, 9 means points 0..3 and 4..8.
    // Starting at 1 makes a count of 0 or 1 print no polyline.
    for (uint32_t p = 1; p < indices.getCount(); p++) {
        int first = indices.getItem(p - 1), end = indices.getItem(p);
        printf("polyline %u: %d..%d\n", p, first, end - 1);
        for (int k = first; k < end; k++) {
            // Points are stored as x, y pairs, so point 3 is at floats 6 and 7. They are relative
            // to the note's origin, which is added when printing and supplies z.
            float x = points.getItem(2 * k), y = points.getItem(2 * k + 1);
            printf("%.4f %.4f %.4f\n", note.origin[0] + x, note.origin[1] + y, note.origin[2]);
        }
    }
    return 0;
}
