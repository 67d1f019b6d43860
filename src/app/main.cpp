/*
 * Starts the application: names it for the settings store, installs Qt's Japanese texts, builds
 * and shows the main window, then runs the event loop.
 */
#include "app/module1.h"
#include "app/qttranslations.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Kanelogica"));
    QApplication::setApplicationName(QStringLiteral("Kanelogica"));
    QtTranslations::install();
    Module1::Main();
    return application.exec();
}
