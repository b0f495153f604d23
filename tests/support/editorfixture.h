#pragma once

// The editor's document and its frame, as every window finds them, for widget tests.
// Questions are answered by a ScriptedPrompter, and ending the program ends nothing, so
// that no test stops the test process. Tests read the state through `state` and set it
// up by hand through setUp() (see TestState).

#include "app/frmmain.h"
#include "document/qxrked.h"
#include "support/scriptedprompter.h"
#include "support/teststate.h"

struct EditorFixture {
    ScriptedPrompter prompter;
    frmMain main{prompter};
    const qx::Qxrked& state = main.state();

    EditorFixture() {
        main.setQuitHandler([] {});
    }
    EditorFixture(const EditorFixture&) = delete;
    EditorFixture& operator=(const EditorFixture&) = delete;

    qx::Qxrked& setUp() { return TestState::of(main.document()); }
};
