#pragma once

#include "foundation/math/matrix.h"
#include "foundation/math/packed_color.h"

class Light;
class Shape;
struct ShapeElement;

// Per-vertex software shading of shape elements by the factors of a light.
// Mode 1 sets the colours; any other mode adds to them. The matrix (or none)
// carries factor positions and directions into the element's coordinates.
enum { SHADING_ADD = 0, SHADING_SET = 1 };

void getShapeRenderingInfoShadingColorBufferBy(PackedColor* buffer, int mode, const ShapeElement* element,
                                               const Light* light, const Matrix4* matrix);
void fillShadingColorBufferBy(PackedColor* buffer, int mode, const ShapeElement* element, PackedColor color);

// The same over a shape-wide buffer: each element from its first vertex on.
void computeShapeShadingColorsBy(PackedColor* buffer, int mode, const Shape* shape, const Light* light,
                                 const Matrix4* matrix);
void fillShapeColorsBy(PackedColor* buffer, int mode, const Shape* shape, PackedColor color);
