#pragma once

class frmMain;

// The program's entry and its one main window.
namespace Module1 {

// Shows the splash window, creates and loads the main window while the splash window is up,
// closes the splash window and shows the main window. The event loop runs after it returns.
void Main();

// The main window for the whole run, reachable program-wide; nullptr before Main and after
// the window has closed.
frmMain *mainWindow();

} // namespace Module1
