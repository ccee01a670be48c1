// The tessellation frames the plug-in exports: PMITessFrame_GCO, the
// abstract base whose glyph operations append the polylines of one
// character, and PMITessNoteFrame_GCO, which strokes the text of one PMI
// note. Programs that load the plug-in fill the two PMI records below and
// hand them to the frames; the member order of the records and the frames
// is the layout both sides agree on (checked below on 64-bit Linux).
#ifndef QX_PLUGIN_PMI_TESS_FRAME_H
#define QX_PLUGIN_PMI_TESS_FRAME_H

#include "plugin/pmi/polyline_buffers.h"

#include <cstdint>

// One name/value attribute of a generic record.
struct PMIAttrItem {
    char *name;
    char *value;  // null: the attribute is ignored
    int32_t kind;
};

// One text item of a PMI record.
struct PMIAttrTextItem {
    char *text;
    int32_t params[9];
    int32_t scratch;    // not copied
    int32_t nvalues;    // values per segment entry
    int32_t nsegments;  // entries of segments
    int32_t nprims;     // entries of prims
    int16_t *prims;
    int16_t *segments;
    int32_t *values;  // (largest entry of segments) x nvalues
};

// The members both PMI records begin with. The heap arrays (name,
// text_items, primitives, indices, points) belong to the record.
#define QX_PMI_ATTR_HEAD                                                                  \
    char *name;                                                                           \
    int32_t id;                                                                           \
    int32_t unread[3]; /* set to 0, never read */                                         \
    int32_t kind;      /* 1 in notes made by the stroke engine */                         \
    float origin[3];                                                                      \
    float x_axis_point[3]; /* origin plus the direction of the plane's x axis */          \
    float y_axis_point[3]; /* origin plus the direction of its y axis */                  \
    int32_t ntext_items;                                                                  \
    PMIAttrTextItem *text_items;                                                          \
    int32_t values_per_point; /* 2 for plane points, 3 after the tessellation */          \
    int32_t nindices;                                                                     \
    int32_t nprimitives;                                                                  \
    int16_t *primitives;                                                                  \
    int16_t *indices;   /* 0, then the running point count at the end of each polyline */ \
    float *points;      /* values_per_point floats a point */                             \
    int32_t reserved[9] /* not read; the stroke engine sets the second to 5 in its notes */

struct PMIAttrGeneric {
    QX_PMI_ATTR_HEAD;
    float height;  // copied from the note by the stroke engine
    float width_factor;
    int32_t unread2[5];
    char *type_name;  // "Generic Note" from the stroke engine
    char *category;   // "PMI"
    int16_t value1;   // 256 and 1 from the stroke engine
    int16_t value2;
    int32_t record_kind;  // 40 when the stroke engine makes the record
    PMIAttrItem *attr_items;
    int32_t nattr_items;
    int16_t flags;
};

struct PMIAttrNote {
    QX_PMI_ATTR_HEAD;
    float height;        // character height in model units
    float width_factor;  // character width / height
    float line_spacing;  // space between lines / height; not above 0: 0.5
    int32_t unread2[4];
    int32_t text_alignment;  // below 0 none, 1 right, 3 left, other centred
    int32_t unread3;
    int32_t circular_frame;  // non-zero: the frame is a circle
    int32_t unread4[3];
    char *note_text;  // UTF-8 or GCO character codes; null: nothing to stroke
};

#undef QX_PMI_ATTR_HEAD

class PMITessFrame_GCO {
public:
    PMITessFrame_GCO();
    explicit PMITessFrame_GCO(const PMIAttrGeneric *generic);
    PMITessFrame_GCO(const PMITessFrame_GCO &other);
    PMITessFrame_GCO &operator=(const PMITessFrame_GCO &other);
    virtual ~PMITessFrame_GCO();
    // Appends the frame's polylines to the caller's buffers: 1.
    virtual int createPolylines(Generic_Short_Buffer &indices, Generic_Float_Buffer &points) = 0;

    const PMIAttrGeneric *generic;  // null when none was given; not owned
    int32_t fontId;                 // 1 after construction

protected:
    // Each draws one character at pen x (character widths, moved on
    // return) on the baseline (character heights), scaled by scale, into
    // the buffers: 1 a glyph appended, 0 only the pen moved, -1 failed
    // (nothing appended).
    int _getPolylineForGcoChar(int code, int fontId, float &x, float height, float width, Generic_Short_Buffer &indices,
                               Generic_Float_Buffer &points, float baseline, float scale);
    int _getPolylineForSymbol2(int code, int fontId, float &x, float height, float width, Generic_Short_Buffer &indices,
                               Generic_Float_Buffer &points, float baseline, float scale);
    // The first character of the UTF-8 text only.
    int _getPolylineForUTF8(char *text, int fontId, float &x, float height, float width, Generic_Short_Buffer &indices,
                            Generic_Float_Buffer &points, float baseline, float scale);
};

class PMITessNoteFrame_GCO : public PMITessFrame_GCO {
public:
    explicit PMITessNoteFrame_GCO(const PMIAttrNote &note);
    PMITessNoteFrame_GCO(const PMIAttrNote &note, const PMIAttrGeneric *generic);
    PMITessNoteFrame_GCO(const PMITessNoteFrame_GCO &other);
    PMITessNoteFrame_GCO &operator=(const PMITessNoteFrame_GCO &other);
    ~PMITessNoteFrame_GCO() override;
    // Appends the note's polylines in its plane (model units from the
    // plane's origin, x then y a point): 1, also for a note without text.
    int createPolylines(Generic_Short_Buffer &indices, Generic_Float_Buffer &points) override;

    const PMIAttrNote *note;  // not owned
};

#endif
