// Reading back PDF files in tests through the poppler tools.
#include "support/pdf_probe.h"
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QXmlStreamReader>

namespace {

// Runs the poppler command line tools as child processes and parses what they print. run returns
// an empty string when a tool does not start, needs more than a minute or exits with an error
// code, and each reader turns that into its own empty result: -1 pages, an empty size, no words or
// no fonts. A failure is therefore not reported separately, so a test should ask pdfToolsPresent
// first.
QString run(const QString& tool, const QStringList& args) {
    QProcess p;
    p.start(tool, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString infoField(const QString& path, const QString& field) {
    const QString out = run(QStringLiteral("pdfinfo"), {path});
    for (const QString& line : out.split(u'\n')) {
        // The colon makes the whole field name match, and trimming removes the padding: "Pages:
        // 3" gives "3".
        if (line.startsWith(field + u':'))
            return line.mid(field.size() + 1).trimmed();
    }
    return {};
}

}  // namespace

bool pdfToolsPresent() {
    return !QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}

int pdfPageCount(const QString& path) {
    bool ok = false;
    int n = infoField(path, QStringLiteral("Pages")).toInt(&ok);
    return ok ? n : -1;
}

QString pdfPageSize(const QString& path) { return infoField(path, QStringLiteral("Page size")); }

std::vector<PdfWord> pdfWords(const QString& path) {
    std::vector<PdfWord> words;
    const QString xml = run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    QXmlStreamReader r(xml);
    int page = 0;
    // Malformed XML also ends this loop, and the words read so far are returned.
    while (!r.atEnd()) {
        r.readNext();
        if (!r.isStartElement())
            continue;
        if (r.name() == u"page") {
            // Words are nested inside their page element, so counting the start tags gives each
            // word its 1-based page.
            ++page;
        } else if (r.name() == u"word") {
            PdfWord w;
            w.page = page;
            // The attributes must be fetched before readElementText, which moves the reader on to
            // the end tag.
            const auto a = r.attributes();
            w.xMin = a.value(QStringLiteral("xMin")).toDouble();
            w.yMin = a.value(QStringLiteral("yMin")).toDouble();
            w.xMax = a.value(QStringLiteral("xMax")).toDouble();
            w.yMax = a.value(QStringLiteral("yMax")).toDouble();
            w.text = r.readElementText();
            words.push_back(w);
        }
    }
    return words;
}

QStringList pdfFonts(const QString& path) {
    QStringList names;
    const QStringList lines = run(QStringLiteral("pdffonts"), {path}).split(u'\n');
    // Starts at 2 to skip the two header lines of pdffonts.
    for (qsizetype i = 2; i < lines.size(); ++i) {
        const QString name = lines[i].section(u' ', 0, 0, QString::SectionSkipEmpty);
        if (!name.isEmpty())
            names << name;
    }
    return names;
}
