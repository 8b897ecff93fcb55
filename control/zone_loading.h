#pragma once

class Stage;

// The world's part of a zone's loading steps 2 to 6, each posting its
// progress line first: the loading mode runs one per frame, a harness may
// run them in a row. Returns the next step (7 ends the load), or -1 for a
// step the play kind does not have.
int loadZoneStepBy(Stage& stage, int playKind, int step, const char* file);
