// A bicubic patch over 0.2 x 0.1 m on non-uniform knots, its middle raised:
// the free-form surface the point searches' tests ask feet of.
#ifndef QX_TESTS_PLATFORM_WAVY_PATCH_FIXTURE_H
#define QX_TESTS_PLATFORM_WAVY_PATCH_FIXTURE_H

#include <Geom_BSplineSurface.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array2OfPnt.hxx>

inline Handle(Geom_Surface) wavy_bicubic_patch()
{
    TColgp_Array2OfPnt poles(1, 5, 1, 4);
    for (int i = 1; i <= 5; i++)
        for (int j = 1; j <= 4; j++) {
            const double z = (i > 1 && i < 5 && j > 1 && j < 4) ? 0.02 * (1 + 0.3 * i - 0.2 * j) : 0;
            poles(i, j) = gp_Pnt(0.05 * (i - 1), 0.1 * (j - 1) / 3, z);
        }
    TColStd_Array1OfReal uk(1, 3), vk(1, 2);
    uk(1) = 0, uk(2) = 0.3, uk(3) = 1;
    vk(1) = 0, vk(2) = 1;
    TColStd_Array1OfInteger um(1, 3), vm(1, 2);
    um(1) = 4, um(2) = 1, um(3) = 4;
    vm(1) = 4, vm(2) = 4;
    return new Geom_BSplineSurface(poles, uk, vk, um, vm, 3, 3);
}

#endif
