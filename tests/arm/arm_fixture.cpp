/*
 * Holds the suite's shared pointers, null until its set-up runs.
 */
#include "tests/arm/arm_fixture.h"

TempDataDir* ArmScreenTest::dir = nullptr;
WorldHarness* ArmScreenTest::harness = nullptr;
