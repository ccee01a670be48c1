// Bytes read in order: a kind (even: a rectangle swept by KF_sweep, odd: a
// tube by KF_make_tube), then sizes, each from two bytes on a scale of
// powers of ten from 1e-8 m to 10 m (the first byte the power, the second
// the digits), then the guide's form (a line, an arc, or a line and an arc
// joined) and its sizes, and a direction byte. Missing bytes read as 0.
#include "fuzz/kernel_sweeps_walk.h"

#include "platform/kernel_ki/kernel_testing.h"
#include "platform/kernel_ki/ki_features.h"
#include "platform/kernel_ki/ki_geometry.h"
#include "platform/kernel_ki/ki_session.h"
#include "platform/os/math_constants.h"

#include <cmath>
#include <vector>

namespace {

struct Bytes {
    const uint8_t *data;
    size_t size, at;
    int next() { return at < size ? data[at++] : 0; }
    // A length in metres from 1e-8 to 10.
    double length()
    {
        int power = next() % 10, digits = next();
        return (1 + 9 * digits / 256.0) * std::pow(10.0, power - 9);
    }
};

KF_curve_piece_t line_piece(const double from[3], const double to[3])
{
    KF_curve_piece_t piece{};
    double d[3] = {to[0] - from[0], to[1] - from[1], to[2] - from[2]};
    int ifail = 0;
    CRLICU(from, d, &piece.curve, &ifail);
    for (int i = 0; i < 3; i++) {
        piece.start[i] = from[i];
        piece.end[i] = to[i];
    }
    return piece;
}

// The arc about `centre` (axis y) from `from` turned by `angle` radians.
KF_curve_piece_t arc_piece(const double centre[3], const double from[3], double angle)
{
    KF_curve_piece_t piece{};
    const double axis[3] = {0, 1, 0};
    double rx = from[0] - centre[0], rz = from[2] - centre[2];
    double radius = std::sqrt(rx * rx + rz * rz);
    int ifail = 0;
    CRCICU(centre, axis, &radius, &piece.curve, &ifail);
    double c = std::cos(angle), s = std::sin(angle);
    for (int i = 0; i < 3; i++)
        piece.start[i] = from[i];
    // Anticlockwise about y: x' = x cos + z sin, z' = -x sin + z cos.
    piece.end[0] = centre[0] + rx * c + rz * s;
    piece.end[1] = from[1];
    piece.end[2] = centre[2] - rx * s + rz * c;
    return piece;
}

}  // namespace

void sweep_kernel_bytes(const uint8_t *data, size_t size)
{
    kernel_test_reset();
    Bytes b{data, size, 0};
    const int kind = b.next();
    const double width = b.length(), height = b.length();
    const int form = b.next() % 3;
    const double reach = b.length(), bend = b.length();
    const double angle = (1 + b.next()) / 256.0 * 2 * QX_PI;  // radians
    // The guide starts at the origin along z.
    std::vector<KF_curve_piece_t> guide;
    const double origin[3] = {0, 0, 0};
    if (form == 0 || form == 2) {
        const double end[3] = {0, 0, reach};
        guide.push_back(line_piece(origin, end));
    }
    if (form == 1 || form == 2) {
        const double *from = guide.empty() ? origin : guide.back().end;
        const double centre[3] = {from[0] + bend, from[1], from[2]};
        guide.push_back(arc_piece(centre, from, angle));
    }
    if (guide.empty() || guide[0].curve == 0)
        return kernel_test_reset();
    if (kind % 2 == 0) {
        std::vector<KF_curve_piece_t> rect;
        const double corners[4][3] = {{0, 0, 0}, {width, 0, 0}, {width, height, 0}, {0, height, 0}};
        for (int i = 0; i < 4; i++)
            rect.push_back(line_piece(corners[i], corners[(i + 1) % 4]));
        KF_profile_t profile{};
        profile.n_pieces = 4;
        profile.pieces = rect.data();
        int n = 0, *bodies = nullptr;
        KF_sweep(&profile, static_cast<int>(guide.size()), guide.data(), &n, &bodies);
        PK_MEMORY_free(bodies);
    } else {
        int body = 0;
        KF_make_tube(static_cast<int>(guide.size()), guide.data(), width + height, height, &body);
    }
    kernel_test_reset();
}
