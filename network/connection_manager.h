#pragma once

// The peer-session connection: what the shell calls of it.
struct SessionRecord;

int pnCloseConnection();
int pnEnumSessions();
SessionRecord* pnGetSessionBy(int index);
