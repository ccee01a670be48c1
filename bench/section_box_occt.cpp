// Open CASCADE's peer of the box section bench: the same row of blocks
// intersected with the same box, one common per block.
#include <BRepAlgoAPI_Common.hxx>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <GProp_GProps.hxx>

double occt_box_common(int bodies)
{
    const double pitch = 30;  // mm
    const TopoDS_Shape box = BRepPrimAPI_MakeBox(gp_Pnt(5, 5, -5), gp_Pnt(pitch * (bodies - 1) + 15, 15, 10)).Shape();
    double volume = 0;  // mm^3
    for (int i = 0; i < bodies; i++) {
        BRepAlgoAPI_Common common(BRepPrimAPI_MakeBox(gp_Pnt(pitch * i, 0, 0), 20, 20, 20).Shape(), box);
        GProp_GProps props;
        BRepGProp::VolumeProperties(common.Shape(), props);
        volume += props.Mass();
    }
    return volume;
}
