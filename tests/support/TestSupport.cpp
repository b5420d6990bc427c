/*
 * Helpers for GUI tests: reading and writing whole files, acting on a modal dialog once it is
 * really active, typing text that includes non-ASCII letters, clicking a named child, and turning
 * what a render function prints into plain text. PrintedText renders into a PDF in the given
 * folder and runs the external pdftotext program on it. The render can optionally go through a
 * printer that reports long-side duplex. Failures here end the whole run with qFatal rather than
 * failing a single check.
 */
#include "TestSupport.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <QPrintEngine>

QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened gives an empty array, which looks the same as an empty file.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write fixture %s", qPrintable(path));
    file.write(bytes);
}

// Polls every 10 ms, so it must be called before the call that opens the dialog and blocks. The
// timer has no parent: it stops and deletes itself just before running the action, so the action
// runs once.
void WhenModalShown(const std::function<void(QDialog*)>& action)
{
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, action] {
        // Shown is not enough: until the window system has activated the
        // dialog, its focus widget has no focus yet and keys go elsewhere.
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible() || QApplication::activeWindow() != dialog)
            return;
        timer->stop();
        timer->deleteLater();
        action(dialog);
    });
    timer->start();
}

void TypeText(QWidget* widget, const QString& text)
{
    for (const QChar c : text) {
        // ASCII characters go through keyClick as real keys. Other characters, such as Polish
        // letters, are sent as a Key_unknown event carrying only the text.
        if (c.unicode() < 0x80)
            QTest::keyClick(widget, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

void ClickChild(QWidget* root, const char* objectName)
{
    auto* child = root->findChild<QWidget*>(QLatin1String(objectName));
    if (!child)
        qFatal("no widget named %s", objectName);
    QTest::mouseClick(child, Qt::LeftButton);
}

namespace {

// A printer that prints on both sides, as one chosen in the print dialog
// does, into a PDF file: a PDF printer's engines, save that it answers
// "long side" when asked for its sides (a PDF file itself has none).
class TwoSidedEngine : public QPrintEngine
{
public:
    explicit TwoSidedEngine(QPrintEngine* pdf) : m_pdf(pdf) {}
    void setProperty(PrintEnginePropertyKey key, const QVariant& value) override { m_pdf->setProperty(key, value); }
    QVariant property(PrintEnginePropertyKey key) const override
    {
        // Only the duplex property is faked, as long side. Every other property, and all page and
        // metric calls, go to the wrapped PDF engine.
        return key == PPK_Duplex ? QVariant(int(QPrinter::DuplexLongSide)) : m_pdf->property(key);
    }
    bool newPage() override { return m_pdf->newPage(); }
    bool abort() override { return m_pdf->abort(); }
    int metric(QPaintDevice::PaintDeviceMetric metric) const override { return m_pdf->metric(metric); }
    QPrinter::PrinterState printerState() const override { return m_pdf->printerState(); }

private:
    QPrintEngine* m_pdf;
};

class TwoSidedPrinter : public QPrinter
{
public:
    // m_pdf is declared before m_engine, so it is built first and PdfPrinter can set it up inside
    // m_engine's initialiser. Swapping the two declarations would use m_pdf before it is
    // constructed.
    explicit TwoSidedPrinter(const QString& pdf) : QPrinter(QPrinter::HighResolution), m_engine(PdfPrinter(pdf))
    {
        // The printer prints through the wrapper engine but paints with the PDF printer's own
        // paint engine.
        setEngines(&m_engine, m_pdf.paintEngine());
    }

private:
    QPrintEngine* PdfPrinter(const QString& pdf)
    {
        m_pdf.setOutputFormat(QPrinter::PdfFormat);
        m_pdf.setOutputFileName(pdf);
        return m_pdf.printEngine();
    }

    QPrinter m_pdf{QPrinter::HighResolution};
    TwoSidedEngine m_engine;
};

} // namespace

QString PrintedText(const std::function<void(QPrinter*)>& render, const QString& folder,
                    QPageSize::PageSizeId paper, bool twoSided)
{
    const QString pdf = QDir(folder).filePath(QStringLiteral("wydruk.pdf"));
    // Removing an earlier output keeps a stale PDF from being read if the render writes nothing.
    QFile::remove(pdf);
    if (twoSided) {
        TwoSidedPrinter printer(pdf);
        printer.setPageSize(QPageSize(paper));
        render(&printer);
    } else {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setPageSize(QPageSize(paper));
        render(&printer);
    }
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                                                  pdf, QStringLiteral("-")});
    // A pdftotext that fails to start, times out under the default wait, or exits non-zero stops
    // the run with its stderr.
    if (!pdftotext.waitForFinished() || pdftotext.exitCode() != 0)
        qFatal("pdftotext failed: %s", pdftotext.readAllStandardError().constData());
    return QString::fromUtf8(pdftotext.readAllStandardOutput());
}
