#pragma once

// Truncation toward zero into the int range. Times, speeds and angles come
// from files, peers and long frames and may be NaN, infinite or huge, where
// a plain cast is undefined: those saturate to INT_MIN or INT_MAX, and NaN
// gives 0. A float converts to double exactly, so one function serves both.
int truncateToInt(double value);
