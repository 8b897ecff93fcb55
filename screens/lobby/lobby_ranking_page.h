#pragma once

#include "foundation/text2d/interface_primitives.h"

#include <cstdint>

// The online ranking, ten places a page, pages 0..99, in four kinds.

enum { RANKING_ROWS = 10, RANKING_PAGES = 100, RANKING_KINDS = 4, RANKING_RECTS = 9,
       RANKING_PREVIOUS_PAGE = 0, RANKING_NEXT_PAGE = 1, RANKING_NEXT_KIND = 2, RANKING_STOP_BUTTON = 3,
       RANKING_BACK_BUTTON = 4, RANKING_FIRST_HEADING = 5 };

struct RankingRow {
    int32_t position = 0;
    char name[30] = {};
    int32_t values[4] = {};
    float value = 0;
    int32_t rankClass = 1;
};

extern int rankingPage, rankingKind, previousRankingPage, previousRankingKind;
extern int rankingRequestDue, rankingWaiting, rankingShown;
extern RankingRow rankingRows[RANKING_ROWS];
extern ScreenRect rankingRects[RANKING_RECTS];

// The server's code of a ranking kind (request 21).
int rankingKindCode(int kind);
void updateRankingPage(); // a frame's logic, without the drawing
void fillRankingRows();
