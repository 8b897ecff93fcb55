#pragma once

#include <string>
#include <vector>

enum { ITEM_SNAPSHOT_WIDTH = 128, ITEM_SNAPSHOT_HEIGHT = 64 };

// The picture of an item the design screen and the status panel show: the
// weapon's outline by its class over a dark plate, its short name below.
std::vector<unsigned char> drawItemSnapshot(const char* shortName, int itemClass, int ammoKind);
// Where the picture of the item record named `recordName` ("ITEM\\MG-10")
// is found: "Actor\\ITEM\\MG-10\\SnapShot".
std::string itemSnapshotName(const char* recordName);
