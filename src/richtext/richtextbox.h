#pragma once

#include <QColor>
#include <QString>
#include <QTextEdit>

#include <functional>
#include <optional>

class QMimeData;
class QPagedPaintDevice;

// The rich-text box of a document window: a text editor whose files, clipboard and selection
// are Rich Text Format, with the selection's attributes as the toolbar and font boxes read
// them. An attribute has one value when the whole selection (or the insertion point) shares
// it, and no value when the selection mixes several. Setters apply to the selection, or to the
// text typed next when nothing is selected.
class RichTextBox : public QTextEdit
{
    Q_OBJECT

public:
    // Paragraph alignment codes.
    enum Alignment { AlignLeft = 0, AlignRight = 1, AlignCentre = 2 };

    explicit RichTextBox(QWidget *parent = nullptr);

    std::optional<bool> selBold() const;
    std::optional<bool> selItalic() const;
    std::optional<bool> selUnderline() const;
    std::optional<bool> selStrikeOut() const;
    std::optional<int> selAlignment() const;
    std::optional<QString> selFontName() const;
    std::optional<double> selFontSize() const; // points
    std::optional<QColor> selColor() const;    // invalid colour: the automatic colour

    void setSelBold(bool bold);
    void setSelItalic(bool italic);
    void setSelUnderline(bool underline);
    void setSelStrikeOut(bool strikeOut);
    // 0 left, 1 right, 2 centre; any other code leaves the paragraphs as they are.
    void setSelAlignment(int code);
    void setSelFontName(const QString &name);
    void setSelFontSize(double points);
    void setSelColor(const QColor &colour);

    int selLength() const;
    // The selected text, paragraphs and line breaks as "\n".
    QString selText() const;
    QByteArray selRtf() const;
    // Replaces the selection with the RTF text; false, with nothing changed, when it is not RTF.
    bool setSelRtf(const QByteArray &rtf);

    QByteArray textRtf() const;
    bool setTextRtf(const QByteArray &rtf);

    // The line length at which text wraps, in pixels; 0 wraps at the box's edge.
    void setRightMargin(int pixels);
    int rightMargin() const { return m_rightMargin; }

    // Both report failure through their result and errorString(); a failed save leaves the
    // file as it was.
    bool loadFile(const QString &path);
    // Called now and then while a long text is read in (RtfReader::setProgressHandler).
    void setLoadProgressHandler(std::function<void()> handler)
    {
        m_loadProgress = std::move(handler);
    }
    bool saveFile(const QString &path);
    QString errorString() const { return m_errorString; }
    // Whether the last failure of loadFile() or saveFile() was the file's (not the text's), and
    // the system's error number then (0 when not known).
    bool fileFailed() const { return m_fileFailed; }
    int systemError() const { return m_systemError; }

    // Prints the selection when there is one, otherwise the whole text.
    void printText(QPagedPaintDevice *device) const;

    static QString rtfMimeType() { return QStringLiteral("text/rtf"); }
    // The rich text that clipboard data holds as "text/rtf", "text/richtext" or
    // "application/rtf" (the names other programs use); empty when it holds none.
    static QByteArray richTextOf(const QMimeData *data);

signals:
    // Every change of the selection or of the insertion point that the user or the program
    // makes; replacing the whole text (setTextRtf, loadFile) is no selection change.
    void selChange();

protected:
    bool canInsertFromMimeData(const QMimeData *source) const override;
    QMimeData *createMimeDataFromSelection() const override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    template<typename Value, typename Get>
    std::optional<Value> selectionValue(Get get) const;
    void mergeFormat(const QTextCharFormat &format);
    void noteCursor();

    int m_rightMargin = 0;
    QString m_errorString;
    bool m_fileFailed = false;
    int m_systemError = 0;
    std::function<void()> m_loadProgress;
    int m_lastAnchor = -1;
    int m_lastPosition = -1;
    bool m_replacingText = false;
};
