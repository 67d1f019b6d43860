// Renders the program's SVG icon into the PNG sizes of the desktop's icon theme.
// Usage: rendericon ICON.svg OUTPUT_FOLDER SIZE...; writes OUTPUT_FOLDER/SIZExSIZE/kanelogica.png.

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char *argv[])
{
    QGuiApplication application(argc, argv);
    const QStringList arguments = QGuiApplication::arguments();
    // Usage errors and bad sizes exit with 2; an unreadable SVG or unwritable output exits with 1.
    if (arguments.size() < 4) {
        std::fputs("usage: rendericon ICON.svg OUTPUT_FOLDER SIZE...\n", stderr);
        return 2;
    }
    QSvgRenderer renderer(arguments.at(1));
    if (!renderer.isValid()) {
        std::fprintf(stderr, "rendericon: cannot read %s\n", qPrintable(arguments.at(1)));
        return 1;
    }
    const QDir output(arguments.at(2));
    for (qsizetype i = 3; i < arguments.size(); ++i) {
        bool ok = false;
        const int size = arguments.at(i).toInt(&ok);
        if (!ok || size <= 0) {
            std::fprintf(stderr, "rendericon: bad size %s\n", qPrintable(arguments.at(i)));
            return 2;
        }
        // Each size is drawn afresh on a transparent square; render() without a rectangle scales
        // the whole SVG to the image.
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer.render(&painter);
        painter.end();
        const QString folder = u"%1x%1"_qs.arg(size);
        const QString file = output.filePath(folder + u"/kanelogica.png"_qs);
        // mkpath creates the size folder, 48x48 for size 48, and succeeds if it exists; sizes
        // earlier in the list stay written when a later one fails.
        if (!output.mkpath(folder) || !image.save(file, "PNG")) {
            std::fprintf(stderr, "rendericon: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
