#pragma once

// Binding keys on the working key copy of the options' key page.

// The action of a row of a tab, -1 for none (the mouse tab has none).
int keyActionOfRow(int tab, int row);
// The rows a tab shows.
int keyRowCount(int tab);
// The message line of a row's label.
int keyRowLabelLine(int tab, int row);

void setDefaultKeysForOptions();
void unbindKeyElsewhere(int key);
void compactKeyBindings();
// Binds the key to the action of the selected row.
void assignCapturedKey(int key);
