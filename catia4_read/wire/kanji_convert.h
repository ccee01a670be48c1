// Kanji-font texts of CATIA V4 models: host (IBM mainframe) double-byte
// Japanese codes converted in place into PC double-byte codes (Shift JIS),
// for the 3D text reader and the drafting text readers.
#ifndef QX_CATIA4_READ_KANJI_CONVERT_H
#define QX_CATIA4_READ_KANJI_CONVERT_H

// A buffer whose first byte is above 0x80 holds PC codes already and stays
// as it is. Else each pair of bytes is a host code: one from 0x4040 to
// 0x6885 becomes its PC code, high byte first, any other the PC
// double-byte space 0x81 0x40; a last single byte 0x40 (the host space) of
// an odd length becomes 0x14.
void util_kanji_host_to_pc(char *text, int count);

// The PC code of a host code from 0x4040 to 0x6885 (0x8140 where the host
// code has no character), or -1 outside that range. The table is built once
// a run from the C library's converter of the host double-byte code set.
int kanji_host_to_pc_code(int host);

#endif
