/*
 * Builds the about dialog. The constructor creates the picture, labels, separator line and two
 * buttons as children, then load() fills in the title and version, and layOut() places everything.
 * The layout converts twip constants to pixels and stacks the title, version and description
 * top-down, each grown to the height its text needs. The picture and separator follow from that
 * bottom, and the buttons and disclaimer sit beneath them. The fixed size comes from whichever is
 * lower, the disclaimer or the second button. The system information button passes the stored
 * registry and launcher to SysInfo::StartSysInfo.
 */
#include "app/frmabout.h"

#include "app/appresources.h"
#include "app/appversion.h"
#include "app/etchedline.h"
#include "app/stretchedpicture.h"
#include "app/sysinfo.h"
#include "widgets/dialogs.h"
#include "widgets/twips.h"

#include <QLabel>
#include <QPushButton>

namespace {

// Positions and sizes of the box, in twips.
constexpr double margin = 240;
// The dialog's width is x(boxWidth); every other horizontal position is derived from it.
constexpr double boxWidth = 6600;
constexpr double pictureSize = 1440;
// 240 + 1440 + 240 = 1920 twips, so the text column starts 240 twips right of the picture. Its
// width is 6600 - 1920 - 240 = 4440 twips.
constexpr double textLeft = margin + pictureSize + 240;
constexpr double buttonWidth = 1560;
constexpr double buttonHeight = 420;
constexpr double gap = 120;

const QString description = QStringLiteral(
    "国内株・外国株・国内定期預金・外貨預金の損益を、手数料と税金を差し引いて試算します。");
const QString disclaimer
    = QStringLiteral("警告: 計算結果は目安です。実際の手数料、税金、レートは金融機関や税制によって"
                     "異なります。投資はご自身の判断と責任で行ってください。");

// The box's Japanese face; where it is not installed, a Japanese sans-serif stands in.
QFont gothic()
{
    QFont font;
    // Families are tried in order; the first one installed is used.
    font.setFamilies({u"MS UI Gothic"_qs, u"Noto Sans CJK JP"_qs});
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(9);
    return font;
}

} // namespace

frmAbout::frmAbout(Registry &registry, ProgramLauncher &launcher, QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint
                         | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                         | Qt::WindowCloseButtonHint)
    , m_registry(registry)
    , m_launcher(launcher)
{
    // Registers the resources before the picture's resource path is used below.
    initAppResources();
    setObjectName(u"frmAbout"_qs);
    setWindowTitle(u"Kanelogicaのﾊﾞｰｼﾞｮﾝ情報"_qs);
    setModal(true);
    // Set on the dialog so the child widgets inherit it; the title overrides it with its own font.
    setFont(gothic());

    Image1 = new StretchedPicture(u":/icons/kanelogica.svg"_qs, this);
    Image1->setObjectName(u"Image1"_qs);

    // Left empty here; load() fills it before layOut() measures it.
    lblTitle = addLabel(u"lblTitle"_qs, QString());
    QFont title;
    // Where Times New Roman is missing, a face of the same widths stands in.
    title.setFamilies(
        {u"Times New Roman"_qs, u"Liberation Serif"_qs, u"Nimbus Roman"_qs, u"Tinos"_qs});
    title.setStyleHint(QFont::Serif);
    title.setPointSizeF(27.75);
    title.setBold(true);
    lblTitle->setFont(title);

    lblVersion = addLabel(u"lblVersion"_qs, QString());
    lblDescription = addLabel(u"lblDescription"_qs, description);
    lblDescription->setWordWrap(true);

    Line1 = new EtchedLine(this);
    Line1->setObjectName(u"Line1"_qs);

    lblDisclaimer = addLabel(u"lblDisclaimer"_qs, disclaimer);
    lblDisclaimer->setWordWrap(true);

    cmdOK = new QPushButton(u"OK"_qs, this);
    cmdOK->setObjectName(u"cmdOK"_qs);
    // The default button for Enter; Esc closes the box as this button does.
    cmdOK->setDefault(true);
    cmdSysInfo = new QPushButton(u"ｼｽﾃﾑ情報(&S)..."_qs, this);
    cmdSysInfo->setObjectName(u"cmdSysInfo"_qs);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdSysInfo, &QPushButton::clicked, this, &frmAbout::StartSysInfo);

    // The order matters: layOut() sizes the labels from their text, so the title and version must
    // be set first.
    load();
    layOut();
    cmdOK->setFocus();
}

QString frmAbout::versionText(int major, int minor, int revision)
{
    return u"ﾊﾞｰｼﾞｮﾝ %1.%2.%3"_qs.arg(major).arg(minor).arg(revision);
}

void frmAbout::StartSysInfo()
{
    SysInfo::StartSysInfo(m_registry, m_launcher, this);
}

void frmAbout::load()
{
    // For example, 1, 2 and 3 give "ﾊﾞｰｼﾞｮﾝ 1.2.3".
    lblVersion->setText(versionText(AppVersion::versionMajor, AppVersion::versionMinor,
                                    AppVersion::versionRevision));
    lblTitle->setText(applicationTitle);
}

QLabel *frmAbout::addLabel(const QString &name, const QString &text)
{
    auto *label = new QLabel(text, this);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

// Lays the box out from the top down. Each text gets the height its lines need in the fonts
// that are installed, so nothing is cut off when a stand-in face runs taller.
void frmAbout::layOut()
{
    // Separate x and y conversions, since horizontal and vertical twips may map to different pixel
    // counts.
    const auto x = [this](double twips) {
        return Twips::toPixelsX(twips, this);
    };
    const auto y = [this](double twips) {
        return Twips::toPixelsY(twips, this);
    };
    // Wrapped labels are measured at the given width, others by their size hint. The given height
    // is only a minimum.
    const auto place = [](QLabel *label, int left, int top, int width, int height) {
        const int needed
            = label->wordWrap() ? label->heightForWidth(width) : label->sizeHint().height();
        label->setGeometry(left, top, width, qMax(height, needed));
        // bottom() is top + height - 1, so a label at top 10 with height 20 returns 30, the first
        // free row.
        return label->geometry().bottom() + 1;
    };

    const int textWidth = x(boxWidth - textLeft - margin);
    int bottom = place(lblTitle, x(textLeft), y(180), textWidth, y(660));
    bottom = place(lblVersion, x(textLeft), bottom + y(60), textWidth, y(300));
    bottom = place(lblDescription, x(textLeft), bottom + y(gap), textWidth, y(600));

    // The picture runs from the top down to the separator.
    const int lineTop = qMax(bottom, y(margin + pictureSize)) + y(gap);
    // Stretches the picture from the top margin to one gap above the line, so it is never shorter
    // than pictureSize.
    Image1->setGeometry(x(margin), y(margin), x(pictureSize), lineTop - y(gap) - y(margin));
    // 6600 - 2×120 = 6360 twips wide from x(120); the line keeps its own height.
    Line1->setGeometry(x(gap), lineTop, x(boxWidth - 2 * gap), Line1->height());

    // The lower part starts 120 + 60 = 180 twips below the line.
    const int lowerTop = Line1->geometry().bottom() + 1 + y(gap + 60);
    // Right-aligned: 6600 - 240 - 1560 = 4800 twips.
    const int buttonLeft = x(boxWidth - margin - buttonWidth);
    cmdOK->setGeometry(buttonLeft, lowerTop, x(buttonWidth), y(buttonHeight));
    cmdSysInfo->setGeometry(buttonLeft, cmdOK->geometry().bottom() + 1 + y(gap), x(buttonWidth),
                            y(buttonHeight));
    // Spans from the left margin to one margin before the buttons, so the text never runs under
    // them.
    bottom = place(lblDisclaimer, x(margin), lowerTop, buttonLeft - x(margin) - x(margin), y(600));

    // Takes the lower of the disclaimer and the second button; the fixed size then adds the bottom
    // margin.
    bottom = qMax(bottom, cmdSysInfo->geometry().bottom() + 1);
    setFixedSize(x(boxWidth), bottom + y(margin));
}
