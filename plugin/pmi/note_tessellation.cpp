// The stroke engine's adapter of the note frame: plane polylines mapped into
// model space, kept in the note, and copied into a generic note record.
#include "plugin/pmi/note_tessellation.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

// Strokes a note and hands the result on as a generic record. A record is created with the
// attributes, a frame lays out the text in the plane, the points are mapped into model space and
// stored in the note, and the note's arrays are then copied into the record. The order matters,
// because the copy reads what the stroking has just put in the note. Note and record end up with
// separate heap arrays, so each is freed on its own.
static char *copy_text(const char *text)
{
    if (!text)
        return nullptr;
    size_t n = strlen(text) + 1;
    char *copy = static_cast<char *>(malloc(n));
    if (copy)
        memcpy(copy, text, n);
    return copy;
}

// The copy is bytewise, so it suits only plain element types without owned pointers. An empty or
// missing source and failed memory all give null.
template <typename T>
static T *copy_array(const T *from, int64_t n)
{
    if (!from || n <= 0)
        return nullptr;
    T *to = static_cast<T *>(malloc(sizeof(T) * static_cast<size_t>(n)));
    if (to)
        memcpy(to, from, sizeof(T) * static_cast<size_t>(n));
    return to;
}

// Flattens the linked buffer in list order into an array the caller frees; an empty buffer gives
// null.
static int16_t *short_array(const Generic_Short_Buffer &b)
{
    if (b.getCount() == 0)
        return nullptr;
    int16_t *array = static_cast<int16_t *>(malloc(sizeof(int16_t) * b.getCount()));
    if (!array)
        return nullptr;
    int i = 0;
    for (const Generic_Short_Buffer::node *n = b.head; n; n = n->next)
        array[i++] = n->value;
    return array;
}

// Indices are running point ends, so the largest one is the number of points: 0, 13, 33 means 33
// points, or 99 values at three per point. A missing array gives 0.
static int32_t largest_index(const int16_t *indices, int32_t n)
{
    int32_t largest = 0;
    for (int32_t i = 0; indices && i < n; i++)
        if (indices[i] > largest)
            largest = indices[i];
    return largest;
}

// The point is both input and output, so the sum is built in p; writing in place would spoil
// coordinates still needed. With origin (10, 0, 0), axes (0, 1, 0) and (0, 0, 1), the point (2, 3,
// 0) becomes (10, 2, 3).
void plane_point_to_model(const double origin[3], const double x_axis[3], const double y_axis[3],
                          const double normal[3], double point[3])
{
    double p[3];
    for (int i = 0; i < 3; i++)
        p[i] = origin[i] + point[0] * x_axis[i] + point[1] * y_axis[i] + point[2] * normal[i];
    memcpy(point, p, sizeof(p));
}

// Expects empty buffers, and leaves the note holding its earlier polylines followed by the new
// ones. A note that has text items is left untouched.
int tessellate_note_3d(PMITessNoteFrame_GCO *frame, PMIAttrNote *note, Generic_Short_Buffer *indices,
                       Generic_Short_Buffer *primitives, Generic_Float_Buffer *points)
{
    if (note->ntext_items != 0)
        return 0;
    // Existing polylines are loaded first so that the new indices continue from their last end
    // value.
    for (int32_t i = 0; note->indices && i < note->nindices; i++)
        indices->addTo(note->indices[i]);
    // The point array carries no length of its own; it is derived from the indices and the note's
    // current values per point, which is replaced only at the end.
    int64_t nfloats = static_cast<int64_t>(largest_index(note->indices, note->nindices)) * note->values_per_point;
    for (int64_t i = 0; note->points && i < nfloats; i++)
        points->addTo(note->points[i]);
    for (int32_t i = 0; note->primitives && i < note->nprimitives; i++)
        primitives->addTo(note->primitives[i]);

    Generic_Float_Buffer plane;
    // Indices go straight into the shared list, while the new points stay apart in plane because
    // they have two values each and still need mapping.
    frame->createPolylines(*indices, plane);

    double origin[3], X[3], Y[3];
    for (int i = 0; i < 3; i++) {
        // The axes are stored as points, so the origin is subtracted to get directions. They are
        // not normalised: an axis point two units away doubles the text along that axis.
        origin[i] = note->origin[i];
        X[i] = note->x_axis_point[i] - note->origin[i];
        Y[i] = note->y_axis_point[i] - note->origin[i];
    }
    double N[3] = {X[1] * Y[2] - X[2] * Y[1], X[2] * Y[0] - X[0] * Y[2], X[0] * Y[1] - X[1] * Y[0]};
    double len = std::sqrt(N[0] * N[0] + N[1] * N[1] + N[2] * N[2]);
    // Parallel or zero axes give a zero normal, which is left alone to avoid dividing by zero. The
    // plane points have z = 0, so the normal adds nothing to them.
    for (int i = 0; i < 3 && len > 0.0; i++)
        N[i] /= len;
    float *flat = plane.toArray();
    // Two plane values are read per step and three model values written, in step with the point
    // counts in the indices.
    for (uint32_t i = 0; flat && i + 1 < plane.getCount(); i += 2) {
        double p[3] = {flat[i], flat[i + 1], 0.0};
        plane_point_to_model(origin, X, Y, N, p);
        for (double v : p)
            points->addTo(static_cast<float>(v));
    }
    free(flat);

    // The entry pairs the total index count, including the leading 0 and any earlier polylines,
    // with the value 8.
    primitives->addTo(static_cast<int16_t>(indices->getCount()));
    primitives->addTo(8);
    // The old arrays can go only now, since their contents were read into the buffers above.
    free(note->indices);
    free(note->primitives);
    free(note->points);
    note->values_per_point = 3;
    note->nindices = indices->getCount();
    note->indices = short_array(*indices);
    note->nprimitives = primitives->getCount();
    note->primitives = short_array(*primitives);
    note->points = points->toArray();
    return 0;
}

// Pointers in the target are overwritten without being freed, so pass a fresh record. Height and
// width factor are not copied here; stroke_note_into_record sets them.
int copy_note_tessellation(const PMIAttrNote *from, PMIAttrGeneric *to)
{
    to->name = copy_text(from->name);
    to->id = from->id;
    to->kind = from->kind;
    memcpy(to->origin, from->origin, sizeof(to->origin));
    memcpy(to->x_axis_point, from->x_axis_point, sizeof(to->x_axis_point));
    memcpy(to->y_axis_point, from->y_axis_point, sizeof(to->y_axis_point));
    to->ntext_items = 0;
    to->text_items = nullptr;
    if (from->ntext_items > 0 && from->text_items) {
        // Zeroed items keep unfilled pointers null, and the count is set only once the array
        // exists, so the record can be released after a failure here.
        to->text_items = static_cast<PMIAttrTextItem *>(calloc(from->ntext_items, sizeof(PMIAttrTextItem)));
        if (!to->text_items)
            return -1;
        to->ntext_items = from->ntext_items;
        for (int32_t i = 0; i < from->ntext_items; i++) {
            const PMIAttrTextItem &f = from->text_items[i];
            PMIAttrTextItem &t = to->text_items[i];
            t.text = copy_text(f.text);
            memcpy(t.params, f.params, sizeof(t.params));
            t.nvalues = f.nvalues;
            t.nsegments = f.nsegments;
            t.nprims = f.nprims;
            t.prims = copy_array(f.prims, f.nprims);
            t.segments = copy_array(f.segments, f.nsegments);
            // The values have no stored length either: the largest segment end times the values
            // per point gives it, so 10 points with 3 values copy 30.
            t.values = copy_array(f.values, static_cast<int64_t>(largest_index(f.segments, f.nsegments)) * f.nvalues);
        }
    }
    to->values_per_point = from->values_per_point;
    to->nindices = from->nindices;
    to->nprimitives = from->nprimitives;
    to->primitives = copy_array(from->primitives, from->nprimitives);
    to->indices = copy_array(from->indices, from->nindices);
    to->points = copy_array(
        from->points, static_cast<int64_t>(largest_index(from->indices, from->nindices)) * from->values_per_point);
    return 0;
}

// The buffers are scratch space for one note; the note and the record hold arrays of their own, so
// deleting the buffers affects neither.
int stroke_note_with_frame(PMITessNoteFrame_GCO *frame, PMIAttrNote *note, PMIAttrGeneric *generic)
{
    Generic_Short_Buffer *indices = new Generic_Short_Buffer;
    Generic_Short_Buffer *primitives = new Generic_Short_Buffer;
    Generic_Float_Buffer *points = new Generic_Float_Buffer;
    tessellate_note_3d(frame, note, indices, primitives, points);
    copy_note_tessellation(note, generic);
    delete indices;
    delete primitives;
    delete points;
    return 0;
}

// The target must have room for n items. Names and values are duplicated, so the caller's list may
// be released afterwards.
static int copy_attributes(const PMIAttrItem *from, int n, PMIAttrItem *to)
{
    for (int i = 0; i < n; i++) {
        to[i].name = copy_text(from[i].name);
        to[i].value = copy_text(from[i].value);
        to[i].kind = from[i].kind;
    }
    return 0;
}

// Joins two attribute lists into one new record, which the caller owns. The output pointer stays
// null unless the record is complete.
int make_generic_note_record(const PMIAttrItem *a, int na, const PMIAttrItem *b, int nb, const char *type_name,
                             const char *category, int16_t value1, int16_t value2, const void *,
                             PMIAttrGeneric **record)
{
    *record = nullptr;
    PMIAttrGeneric *r = static_cast<PMIAttrGeneric *>(calloc(1, sizeof(PMIAttrGeneric)));
    if (!r)
        return -1;
    r->type_name = copy_text(type_name);
    r->category = copy_text(category);
    r->value1 = value1;
    r->value2 = value2;
    r->record_kind = 40;
    // A missing list counts as empty whatever its count says, and negative counts become 0, so the
    // sum can size the allocation.
    na = a ? std::max(na, 0) : 0;
    nb = b ? std::max(nb, 0) : 0;
    if (na + nb > 0) {
        r->attr_items = static_cast<PMIAttrItem *>(calloc(na + nb, sizeof(PMIAttrItem)));
        if (!r->attr_items) {
            // The contents are released first and the record itself separately, as
            // free_generic_note_record leaves the structure in place.
            free_generic_note_record(r);
            free(r);
            return -1;
        }
        copy_attributes(a, na, r->attr_items);
        // The second list starts right behind the first: with two and three attributes it fills
        // entries 2 to 4.
        copy_attributes(b, nb, r->attr_items + na);
        r->nattr_items = na + nb;
    }
    *record = r;
    return 0;
}

// Frees what the record owns but not the record, which the caller frees. Pointers and counts are
// cleared, so a second call finds nothing to release.
int free_generic_note_record(PMIAttrGeneric *record)
{
    free(record->type_name);
    free(record->category);
    for (int32_t i = 0; record->attr_items && i < record->nattr_items; i++) {
        free(record->attr_items[i].name);
        free(record->attr_items[i].value);
    }
    free(record->attr_items);
    free(record->name);
    // Each item's arrays must go before the item array that holds their pointers.
    for (int32_t i = 0; record->text_items && i < record->ntext_items; i++) {
        free(record->text_items[i].text);
        free(record->text_items[i].prims);
        free(record->text_items[i].segments);
        free(record->text_items[i].values);
    }
    free(record->text_items);
    free(record->primitives);
    free(record->indices);
    free(record->points);
    record->type_name = record->category = record->name = nullptr;
    record->attr_items = nullptr;
    record->text_items = nullptr;
    record->primitives = record->indices = nullptr;
    record->points = nullptr;
    record->nattr_items = record->ntext_items = record->nindices = record->nprimitives = 0;
    return 0;
}

// With as_generic set, the frame sees the new record and can take frame sizes from the attributes
// just copied into it; font_id is then ignored. Otherwise the frame knows only the note and uses
// the given font.
static int stroke_note_into_record(PMIAttrNote *note, const PMIAttrItem *attrs, int nattrs, PMIAttrGeneric **record,
                                   int font_id, int as_generic)
{
    int status = make_generic_note_record(attrs, nattrs, nullptr, 0, "Generic Note", "PMI", 256, 1, nullptr, record);
    if (status != 0 || !*record)
        return status;
    PMITessNoteFrame_GCO frame = as_generic ? PMITessNoteFrame_GCO(*note, *record) : PMITessNoteFrame_GCO(*note);
    if (!as_generic)
        frame.fontId = font_id;
    // The note is changed as well: it keeps the stroked arrays that the record receives copies of.
    status = stroke_note_with_frame(&frame, note, *record);
    (*record)->height = note->height;
    (*record)->width_factor = note->width_factor;
    return status;
}

// Uses the caller's font and the note's own character size for the layout; the attributes are
// still stored in the record.
int stroke_pmi_note(PMIAttrNote *note, const PMIAttrItem *attrs, int nattrs, PMIAttrGeneric **record, int font_id)
{
    return stroke_note_into_record(note, attrs, nattrs, record, font_id, 0);
}

// Lets attributes such as FRAME_WIDTH steer the layout. The 1 passed as font id has no effect on
// this path.
int stroke_pmi_note_attrs(PMIAttrNote *note, const PMIAttrItem *attrs, int nattrs, PMIAttrGeneric **record)
{
    return stroke_note_into_record(note, attrs, nattrs, record, 1, 1);
}
