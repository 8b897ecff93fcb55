#pragma once

// The two-line message box over the interface: its first line is the status
// line, its second message-table line 0.

enum { STATUS_LINE_SIZE = 80 };

extern int messageBoxShown;
extern char statusLine[STATUS_LINE_SIZE];

// Shows the box with message-table line n as its first line.
void showStatusMessage(int line);
void drawMessageBox();
