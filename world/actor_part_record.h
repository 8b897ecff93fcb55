#pragma once

#include "foundation/render/unit.h"

// The first-variant model lists and name of one part record, whichever of
// the five tables it comes from.
struct PartRecord {
    const char* name;
    int partCount;
    const UnitPartInfo* parts;
    int poseCount;
    const UnitPoseInfo* poses;
};

class Stage;

// `index` must be below the loaded count of the part's table.
PartRecord partRecordOf(const Stage& stage, int part, int index);
int partRecordCountOf(const Stage& stage, int part);
