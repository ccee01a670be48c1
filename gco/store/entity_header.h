// The entity header every live store entry carries (type code, layer, realm
// and display flags) and the table of entity type codes.
#ifndef QX_GCO_ENTITY_HEADER_H
#define QX_GCO_ENTITY_HEADER_H

#include <cstdint>

// Entity type codes. The header's entity_type decides which record kind the
// entry's `entity` pointer holds. 17 to 19 are kind codes of the record
// checks only; 43 has no name and no record.
enum gco_entity_type {
    UNKNOWN = 0,
    POINT = 1,
    CONIC = 2,
    STRING = 3,
    TEXT = 4,
    DESIGN_INSTANCE = 5,
    PCURVE = 6,
    PSURFACE = 7,
    TCYLINDER = 8,
    SREVOLUTION = 9,
    RSURFACE = 10,
    DIMENSION = 11,
    COMPLEX = 12,
    DESIGN = 13,
    DRAWING = 14,
    VIEW = 15,
    ESPACE = 16,
    ENTITY_HEADER = 17,
    RELATIONS = 18,
    ATTRIBUTES = 19,
    GENERATOR = 20,
    HENTITY = 21,
    PLANE = 22,
    VERTEX = 23,
    EDGE = 24,
    FACE = 25,
    BREPSOL = 26,
    OPENSOL = 27,
    FCETSOL = 28,
    PRIMSOL = 29,
    CSGSOL = 30,
    CYLINDER = 31,
    CONE = 32,
    SPHERE = 33,
    TORUS = 34,
    DETAIL = 35,
    DITTO = 36,
    DIMENSION2 = 37,
    X_HATCH = 38,
    CST = 39,
    CONSTRAINT = 40,
    SKETCH = 41,
    EXPRESSION = 42,
    COMP_CRV = 44,
    GROUP = 45,
    VIEW_3D = 46,
    FSOL2 = 47,
    MATERIAL = 48,
    GCO_TYPE_LIMIT = 49  // codes from here on are not entity types
};

// Names of the codes 0 to 42, indexed by the code.
extern const char *const gco_type_names[43];

// The name of a type code: the table's name for 0 to 42, the name the
// switches know for 44 to 48, null for 43 and anything outside 0..48.
const char *gco_type_name(int type);

// The wide fields first: every entry has one, and 16 bytes instead of 20
// (24 in the store's pool) count on a model of millions of entities.
struct entity_header {
    int32_t layer_number;
    int32_t realm_id;  // drawing or view id for realm 'd' and 'v', else 0
    uint8_t entity_type;
    char realm;    // 'm' model, 'd' drawing, 'v' view-dependent
    char status;   // 'y' or 'n'
    char visible;  // 'y' shown, 'n' blanked
    char usage;    // 'n' standalone, 'g' used by another entity
};

// Header constructor modes.
enum {
    HEADER_DEFAULT = -1,  // POINT on layer 0, realm 'm', 'y', 'y', 'n'
    HEADER_ZERO = 0,      // every field zero
    HEADER_FIELDS = 600,  // (600, type, layer, realm, status, visible, usage)
    HEADER_TYPE = 601     // (601, type), the rest at the defaults
};

// A new header, or null when it cannot be allocated. The mode is taken as a
// 16-bit value. A mode not listed above is reported (code 2) and gives a
// header of type ENTITY_HEADER with every other field zero.
entity_header *create_entity_header(int mode, ...);

// A copy of *address: field by field, or a zeroed header keeping realm_id
// when the type is 0. Null (code 1) for a null address or header.
entity_header *copy_entity_header(entity_header **address);

// Releases *address and sets it to null (code 1 for a null address or header).
void free_entity_header(entity_header **address);

// Debug print through the INFO level of the run log.
void print_entity_header(const entity_header *header);

#endif
