#include "Form1Layout.h"

#include "FeedbackAddress.h"
#include "PixelFont.h"

#include <widgets/BitButton.h>
#include <widgets/Glyphs.h>
#include <widgets/GroupBar.h>
#include <widgets/GroupBarGroup.h>
#include <widgets/LinkLabel.h>
#include <widgets/RoleAccessible.h>
#include <widgets/WinColor.h>

#include <QVBoxLayout>
#include <QWidget>

void Form1Layout::setupUi(QWidget *Form1)
{
    Form1->setObjectName(QStringLiteral("Form1"));
    Form1->setWindowTitle(QStringLiteral("Kelvo C# 2005 (.NET 2.0)"));
    // A fixed dialog border: close box, no minimise or maximise box.
    Form1->setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint);
    Form1->setFixedSize(318, 236);
    Form1->setFont(pixelFont(QStringLiteral("MS Sans Serif"), 11));
    Form1->setWindowIcon(Glyphs::appIcon());
    // A top-level QWidget reads as a "filler" to a screen reader: it is the program's window.
    RoleAccessible::assign(Form1, QAccessible::Window);

    auto *layout = new QVBoxLayout(Form1);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    RzGroupBar1 = new GroupBar(Form1);
    RzGroupBar1->setObjectName(QStringLiteral("RzGroupBar1"));
    RzGroupBar1->setFixedHeight(191);
    RzGroupBar1->setAccessibleName(QStringLiteral("Catalogue of tests"));
    RzGroup1 = RzGroupBar1->addGroup(QStringLiteral("Available tests"));
    RzGroup1->setObjectName(QStringLiteral("RzGroup1"));
    layout->addWidget(RzGroupBar1);

    RzURLLabel1 = new LinkLabel(QStringLiteral("Send feedback about this program"), Form1);
    RzURLLabel1->setObjectName(QStringLiteral("RzURLLabel1"));
    RzURLLabel1->setFixedHeight(20);
    RzURLLabel1->setAlignment(Qt::AlignCenter);
    RzURLLabel1->setFont(pixelFont(QStringLiteral("MS Sans Serif"), 11, false, true));
    RzURLLabel1->setAutoFillBackground(true);
    QPalette linkPalette = RzURLLabel1->palette();
    linkPalette.setColor(QPalette::Window, Qt::white);
    RzURLLabel1->setPalette(linkPalette);
    RzURLLabel1->setUrl(QStringLiteral("mailto:") + QLatin1String(kFeedbackAddress)
                        + QStringLiteral("?subject=Program%20Feedback"));
    layout->addWidget(RzURLLabel1);

    RzBitBtn1 = new BitButton(QStringLiteral("Exit"), Form1);
    RzBitBtn1->setObjectName(QStringLiteral("RzBitBtn1"));
    RzBitBtn1->setFixedHeight(25);
    // The caption is our own ASCII text: the face needs no fallback faces looked up for it,
    // which the font system would otherwise do before the first frame.
    QFont exitFont = pixelFont(QStringLiteral("Times New Roman"), 16, true);
    exitFont.setStyleStrategy(QFont::NoFontMerging);
    RzBitBtn1->setFont(exitFont);
    RzBitBtn1->setColors(winColor(0xF0F4F4), winColor(0xF48D6A), winColor(0x3CC7FF));
    RzBitBtn1->setGlyph(Glyphs::doorExit());
    layout->addWidget(RzBitBtn1);

    QWidget::setTabOrder(RzGroupBar1, RzBitBtn1);
}
