#pragma once

#include <cstdint>

// The fixed pools of bullets and effects: a record takes the lowest free
// slot; `count` is one past the highest slot in use and `firstFree` the
// lowest slot not in use (the slot at `count` counts as free, so it reaches
// the capacity when every slot is taken). Which slot a record gets shows in
// the game (drawing varies with it), so the rule is kept exactly.

// The slot for a new record, marked active; -1 when the pool is full.
template <typename Record> int takeLowestSlotBy(Record* records, int capacity, int32_t& count, int32_t& firstFree)
{
    if (firstFree >= capacity)
        return -1;
    if (firstFree == count)
        count++;
    int slot = firstFree;
    records[slot].active = 1;
    int next = slot + 1;
    while (next < count && records[next].active)
        next++;
    firstFree = next;
    return slot;
}

// Frees an active slot; trailing free slots leave the count.
template <typename Record> void releaseSlotBy(Record* records, int slot, int32_t& count, int32_t& firstFree)
{
    if (!records[slot].active)
        return;
    records[slot].active = 0;
    if (slot < firstFree)
        firstFree = slot;
    if (slot == count - 1)
        while (count > 0 && !records[count - 1].active)
            count--;
}
