#pragma once

#include "foundation/math/real_color.h"
#include "foundation/text2d/interface_primitives.h"

// The machine design screen (interface mode 700): the five parts, the six
// weapon and item slots and the paint, on working copies that only an accept
// stores.

enum {
    ARM_PART_KINDS = 5,
    ARM_SUMMARY_KIND = 5,
    ARM_SLOTS = 6,
    ARM_PAINT_LAYERS = 6,
    ARM_PAINT_VALUES = 6,
    ARM_ALL_LAYER = 5,
    ARM_CANDIDATE_CAPACITY = 64,
    ARM_TAB_RECTS = 18
};

enum { ARM_FLYING_BACK = 0, ARM_FLYING_IN = 1, ARM_OPEN = 2 };
enum { ARM_TAB_PARTS = 1, ARM_TAB_WEAPONS = 2, ARM_TAB_PAINT = 3 };

// Hue in degrees, two values in -1..1, then the second colour alike.
typedef float PaintLayer[ARM_PAINT_VALUES];

extern int armEntryMode; // 1 main menu, 2 player set-up, 3 online lobby; 0 once returned
extern int armTab, armPhase;
extern int armParts[ARM_PART_KINDS];
extern int armWeapons[ARM_SLOTS]; // [0], [1] shoulders, [2..5] hands 1..4
extern PaintLayer armColors[ARM_PAINT_LAYERS];
extern int armPartKind, armWeaponSlot, armCandidateIndex, armPaintLayer;
extern int handCandidates[ARM_CANDIDATE_CAPACITY], handCandidateCount;
extern int shoulderCandidates[ARM_CANDIDATE_CAPACITY], shoulderCandidateCount;
extern int armPartMax;
extern int armModelReady[2];
extern int armLoadNoticeShown, armShowTunnel, armLeaving, armAutoRotate;
extern float armPreviewAngle;
extern int armPartsChanged, armPaintChanged, armApplyAllPaint;
extern ScreenRect armPanelRect;
extern RealColor armSelectedColor, armNormalColor;
extern ScreenRect partsPanelRects[ARM_TAB_RECTS], weaponPanelRects[ARM_TAB_RECTS], paintPanelRects[ARM_TAB_RECTS];

// Flow (entry, leaving, the model build).
void loadDesignCandidates();
void applyOnlineDesign();
void loadArmDesign();
void buildDesignModel();
void restoreFlightStart();
void leaveArmScreen(int accept);
void saveArmDesign();
void sendOnlineDesign();
void updateArmCamera();
// An item index the item table does not hold is an empty slot.
int checkedItemIndex(int item);
void pushArmDesign();

// The three tabs.
void layoutPartsPanel();
void layoutWeaponPanel();
void layoutPaintPanel();
int hitTestPartsPanel(int x, int y);
int hitTestWeaponPanel(int x, int y);
int hitTestPaintPanel(int x, int y);
void handlePartsMouse();
void handleWeaponMouse();
void handlePaintMouse();
void handlePartsKeys();
void handleWeaponKeys();
void handlePaintKeys();
void openPartsTab();
void openWeaponTab();
void openPaintTab();
void cyclePartBy(int kind, int direction); // direction 1 previous, 2 next
void selectWeaponSlot(int slot);
void showCandidate();
void equipCandidate();
void setPaintValueBy(int value);
void copyChestPaintToAll();
void copyPaintAllToLayers();
void drawArmTabs();
void drawArmPanel();
void drawArmLoadNotice();
void toggleArmTurntable();
void finishArmDesign(int accept, int sound); // the sound, then leaveArmScreen

// One key action a frame: the first pressed key of the table in its order.
struct ArmKeyAction {
    const int* key;
    void (*action)();
};
void runArmKeyTable(const ArmKeyAction* table, int count);

// The preview and the statistics it feeds.
int armWeaponIndex(int slot); // screen slot -> armWeapons element
int weaponHighlight();
void applyPaintLayer();
void applyAllPaint();
void drawPartsPreview();
void drawWeaponPreview();
void drawArmPreview();

// The open screen's camera, its floor and the corridor of the flights.
enum { SPIRAL_FLOOR_RECORDS = 6 };
struct TunnelFrame;
extern TunnelFrame spiralFloor[SPIRAL_FLOOR_RECORDS]; // records 1..5 are drawn
void tweenArmCamera();
void applyArmPerspective();
void initSpiralFloor();
void drawSpiralFloor();
void drawArmBackdrop();
void drawArmBackdropOnline();
struct Actor;
struct ActorType;
Actor* previewActor(); // the player's actor of the Console, the preview
ActorType* previewActorType();
void loadSelectedPartStats();
void loadUnitTotals();
float armTotalWeight();
void drawWeightLine();

enum { ARM_NAME_SIZE = 64 };

// The five parts of the preview actor as the statistics box shows them.
struct ArmPartStats {
    char names[ARM_PART_KINDS][ARM_NAME_SIZE] = {};
    float weights[ARM_PART_KINDS] = {};
    float head[4] = {}; // radar range, lock angle, lock time, hold time
    int headRating = 0;
    float chestCapacity = 0;
    int chestArmor = 0, chestShield = 0;
    int armRating = 0;
    int armAmmo[4] = {};
    float leg[6] = {}; // throttle, acceleration, then four bonuses in percent
    int boosterRating = 0;
    float booster[7] = {}; // three times, then speed, forward, backward, strafe in km/h
};

// The assembled machine, the pilot's percents already applied.
struct ArmUnitTotals {
    float radarRange = 0;
    int headRating = 0, maxArmor = 0, maxShield = 0, armRating = 0;
    int maxAmmo[4] = {};
    float throttleRate = 0, speed = 0;
    float boostForward = 0, boostLeft = 0, boostBackward = 0;
    float boostDuration = 0, boostRechargeTime = 0;
    float maxLoad = 0;
};

extern ArmPartStats armPartStats;
extern ArmUnitTotals armUnitTotals;
extern float armPreviousWeight; // the total of the last weight line

// Texts of the panels.
const char* armMessageLine(int line);
void drawLocalText(int x, int y, const char* text);
void drawLocalTextRight(int x, int y, const char* text);
void drawPartStatsPanel();
void drawWeaponPanel();
void drawPaintPanel();

// An item as the weapons tab shows it: value 0 is -1 for an empty slot.
enum { ITEM_SUMMARY_VALUES = 16, ITEM_SUMMARY_COUNT = 7, ITEM_CANDIDATE = 6 };
struct ItemSummary {
    char name[ARM_NAME_SIZE] = {};
    float values[ITEM_SUMMARY_VALUES] = {};
};
struct ActorItemInfo;
extern ItemSummary itemSummaries[ITEM_SUMMARY_COUNT]; // screen slots 0..5, then the candidate
extern TextureId itemSnapshots[ITEM_SUMMARY_COUNT];
extern int armSnapshotReload; // the selected slot's snapshot is reloaded on the next draw
void fillItemSummary(ItemSummary& summary, const ActorItemInfo* item);
void loadWeaponSlotInfo(int slot, int item);
void loadSelectedWeaponInfo(int item);
void loadItemSnapshot(int index);
void loadSlotSummaries();
int pilotBonus(const ItemSummary& summary);
void formatSummaryValue(const ItemSummary& summary, int row, char* out, int size);

// A row of the statistics box; the booster's boost row puts its bonus on a
// line of its own.
enum { STAT_TEXT_SIZE = 192, STAT_ROW_CAPACITY = 10 };
struct StatRow {
    int label = 0;
    char value[STAT_TEXT_SIZE] = {};
    char bonus[STAT_TEXT_SIZE] = {};
    int bonusLine = 0;
};
struct StatRows {
    StatRow rows[STAT_ROW_CAPACITY];
    int count = 0;
};
void buildStatRows(int kind, bool english, StatRows& rows);
