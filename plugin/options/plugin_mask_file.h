// The mask file of the 3D PDF and CADDS read legs: lines that switch entity
// kinds and layers of the loaded part on or off for the read.
//   ON|OFF ALL [ENT|LAY]   ON|OFF LAY list   ON|OFF POINT ... AXIS   ON|OFF NOSHOW
#ifndef QX_PLUGIN_OPTIONS_PLUGIN_MASK_FILE_H
#define QX_PLUGIN_OPTIONS_PLUGIN_MASK_FILE_H

// Sets every kind and layer on and NOSHOW off, then applies the lines of
// the file named by mask_path (empty: none). -1 after a message when the
// file cannot be opened (the masks stay all on), else 0.
int read_plugin_mask_file(const char *mask_path);

#endif
