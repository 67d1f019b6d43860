#pragma once

// Qt's own texts (the buttons of the message boxes, the file, print and page dialogs) in
// Japanese, like every caption of the program, whatever the system's locale.
namespace QtTranslations {

// Loads Qt's Japanese translations into the application once; true when they were found.
// Call after the application object exists.
bool install();

} // namespace QtTranslations
