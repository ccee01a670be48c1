// When the faces and edges of a written solid are matched back to the
// store, so that store entries learn the NX objects they became.
#ifndef QX_NX_WRITE_SOLID_IDENTITIES_H
#define QX_NX_WRITE_SOLID_IDENTITIES_H

struct gco_data;

// True when a DIMENSION2 of the store (he_id >= 0, not rendered) relates
// by 1022 (toleranced geometry) or 1026 (directed geometry) to a FACE or an
// EDGE: its GD&T can reach that geometry only through the NX tag the
// matching gives the entry.
bool store_has_gdt_on_topology(const gco_data *entries, int num_ents);

// Whether the converter attaches the store identities ("assoc") and the
// written bodies are matched to the store: the surface check, associative
// output, write_names, or GD&T of the store on the solids' faces
// (`nx_writer.gdt_on_faces`).
bool solid_identities_wanted(void);

#endif
