#pragma once

// The editor's shared state and its frame, as every window finds them, for widget tests.
// Questions are answered by a ScriptedPrompter, and ending the program ends nothing, so
// that no test stops the test process.

#include "app/frmmain.h"
#include "document/qxrked.h"
#include "support/scriptedprompter.h"

struct EditorFixture {
    qx::Qxrked state;
    ScriptedPrompter prompter;
    frmMain main{state, prompter};

    EditorFixture() {
        main.setQuitHandler([] {});
    }
    EditorFixture(const EditorFixture&) = delete;
    EditorFixture& operator=(const EditorFixture&) = delete;
};
