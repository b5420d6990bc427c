// Lets a window's own undo and redo keys win over those of its text fields.
#pragma once

class QWidget;

// From now on Ctrl+Z, Ctrl+Y and Ctrl+Shift+Z pressed anywhere in `window`
// reach the window's shortcuts instead of the text field that has the
// keyboard focus, whose own undo would know only its own typing.
void KeepUndoKeysForWindow(QWidget* window);
