#pragma once

class QKeyEvent;
class QScrollBar;

// The keys that scroll the map view: the arrows a block at a time, Page Up and Page Down
// a page of rows, Home and End to the first and last column, with Ctrl also to the first
// and last row. Returns false for any other key.
bool scrollByKey(const QKeyEvent& event, QScrollBar& horizontal, QScrollBar& vertical);
