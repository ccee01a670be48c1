// Leaders of PMI annotations read through NX Open (an arrow point, jogs, a
// stub and a terminator) as graphics of their DIMENSION2 record, and the
// text box of a record whose box NX does not report, from its rendered
// text.
#ifndef QX_NX_READ_STROKING_PMI_LEADERS_H
#define QX_NX_READ_STROKING_PMI_LEADERS_H

struct dimension2;
struct gco_block;
struct gco_data;

// Adds one leader to the record, in the plane of its first text block:
// the line from the arrow point (model) to the first jog (model points,
// from the arrow side) or to the stub, the jog lines, the stub on
// stub_side (0 left, 1 right) when stub_size is above 0.001 (2.5 times as
// long for a turned text; never for leader types 4 and 5), for leader
// type 1 the all-around circle at the attach point (plane coordinates),
// and, when symbol_type is not 0, a terminator of that type and sub-type
// at the arrow, of symbol_size (half the first sub-text's height when not
// above 0). A datum target's leader (type 4) ends on its largest full
// circle. An arrow more than 0.1 off the plane is built, while the option
// pmi_pcurves is on, as pcurve entries of the store (the leader on layer
// 0, its terminator's strokes on layer 1) at the running index *last_id
// (moved on past entries in use; the store grows as needed; the caller
// counts them). 0 with the record stored as the entity of entry gco_id;
// -1, nothing changed, when the record has no text block or sub-text.
int add_pmi_leader_to_dim2(dimension2 *dim2, const double arrow_point[3], const double attach_point[2], int njogs,
                           const double *jogs, int leader_type, double stub_size, int stub_side, int symbol_type,
                           int symbol_sub_type, double symbol_size, gco_block *store, int gco_id, int *last_id);

// The box of the record's rendered text (its lines and arcs of graphics
// type 12) as the entry's QX_ATTR_DIM_EXTENTS: the result of storing it;
// -1 and nothing stored when the entry holds no DIMENSION2 with a text
// block, no graphics (with an error line) or no rendered text.
int calc_dim2_sim_extents(gco_data *entries, int gco_id);

#endif
