// The graphism numbers of CATIA fonts, as the run's font map lists them.
#ifndef QX_CATIA4_WRITE_ELEMENTS_FONT_MAP_H
#define QX_CATIA4_WRITE_ELEMENTS_FONT_MAP_H

// The graphism number of the font name; 1 when the map does not list it.
int get_font_map_id(const char *name);

#endif
