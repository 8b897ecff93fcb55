#pragma once

#include "tools/writers/mission_text_writer.h"
#include "tools/writers/pack_writer.h"
#include "tools/writers/zone_writer.h"

#include <string>
#include <vector>

// The zones of the sample data, one per map of the map list, and everything
// they name: "Map\<Name>.bfd"; the zone textures "<Name>\Ground<i>Map",
// "<Name>\Sphere...", "<Name>\Sky...Layer" (the inner layer with its
// "_ALPHA" clouds), "<Name>\SideLayer<n>" and
// "<Name>\FloorAni<nn>"; the door animation "Stage\<NAME>\Door"; the sound
// "<Name>\Sound\Alarm.wav"; and the world's own effect textures
// "Texture\00".."09" and effect shapes "Effect\...". Together the zones hold
// every ground layer kind, every background kind, fog, each object
// behaviour, start and item points of every type and triggers of both
// conditions, with MESSAGE commands and their texts in both languages;
// their objects use the sample shapes BOX, TOWER and QUAD and
// the cut-scene "Intro".

enum { SAMPLE_ZONE_COUNT = 4 };

extern const char* const sampleZoneNames[SAMPLE_ZONE_COUNT];

ZoneSource makeSampleZone(int index);
// The speakers and texts of the sample missions' MESSAGE commands, in UTF-8
// (language 1 Korean, 2 English); written beside each zone as
// "Map\<Name>-messages-eng.txt" and "-kor.txt" (KS X 1001).
MissionTextsSource sampleMissionTexts(int language);
// The names a zone's ground section makes the loader look up.
std::vector<std::string> zoneTextureNames(const ZoneSource& zone);
std::vector<PackItem> makeEffectShapes();
// Adds the textures, shapes and skeletons to the sample packs and writes
// the zone files and sounds.
bool writeSampleZones();
